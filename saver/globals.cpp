// Every long-lived object of the saver, defined in one place so that they are
// constructed in this order and destroyed in the reverse one: the textures
// delete their names while the Renderer's context still exists, and the
// Renderer deletes the context last of all.
#include "fireworks/pool.h"
#include "frame/frame_meter.h"
#include "landscape/mesh_builder.h"
#include "landscape/terrain.h"
#include "math/pose.h"
#include "render/renderer.h"
#include "render/texture.h"

FrameMeter frameMeter;

Renderer renderer;

Texture glowTexture;
Texture bigGlowTexture;
Texture ringTexture;
Texture groundTexture;

Pose landscapePose;
Pose placements[kPlacements];

Mesh terrainMesh(22000);
Mesh glowMesh;
Mesh objectMesh(10000);

ParticlePool particlePool;
