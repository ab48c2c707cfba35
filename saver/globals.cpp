// The long-lived objects whose construction or destruction does work, defined
// in one place so that they are constructed in this order and destroyed in the
// reverse one: the textures delete their names while the Renderer's context
// still exists, the Renderer deletes the context last of all, and the meshes
// allocate their whole capacity once, here.
//
// Every other long-lived object is a plain record (constant default values, no
// constructor code, nothing to destroy), defined in the .cpp of the module
// whose header declares it: the camera in frame/camera.cpp, the particle pool
// in fireworks/pool.cpp, the landscape's poses in landscape/terrain.cpp, the
// settings in saver/settings.cpp and so on. Such a record is filled in by
// constant initialisation before any constructor runs and needs no
// destruction, so its file and its order are free (sprite_batch.cpp's own
// index table is built by a constructor, from constants alone). An object that
// comes to own something moves here.
#include "landscape/mesh_builder.h"
#include "render/renderer.h"
#include "render/texture.h"

Renderer renderer;

Texture glowTexture;
Texture bigGlowTexture;
Texture ringTexture;
Texture groundTexture;

Mesh terrainMesh(22000);
Mesh glowMesh;
Mesh objectMesh(10000);
