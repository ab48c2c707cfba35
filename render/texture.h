// Textures made from bitmap resources, and the conversion of lights and
// materials into fixed-function GL state.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "render/renderer.h"

struct Texture {
  bool loaded = false;
  bool uploaded = false;
  unsigned glName = 0;
  int width = 0, height = 0;       // powers of two, 8..1024
  std::uint8_t* pixels = nullptr;  // RGBA, row 0 is the bottom of the image
  // radius[v]: the farthest that a texel whose brightest channel is at least
  // v lies from the texture's centre, in texels from the centre to the
  // texel's centre; -1 when there is none. Found when loaded from a bitmap.
  bool radiiFound = false;
  float radius[256] = {};

  Texture() = default;
  ~Texture();  // frees pixels, deletes glName if uploaded (needs the context)
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
};

void LoadFromBitmap(Texture& texture, void* instance, int bitmapId);
// The power of two, 8..1024, that a bitmap side is cut down to.
int TextureSide(int bitmapSide);
int BindTexture(Texture* texture, bool enable = true);

// A sprite of this texture, modulated by a colour whose brightest channel is
// `brightest` and added to the picture unlit and unfogged, adds nothing
// outside the disc about the texture's centre whose radius, in texture
// coordinates, this answers; 0 when it adds nothing anywhere, 1 (the whole
// square) when the radii are unknown. A texel so dim that colour times
// texel is under a quarter of the framebuffer's last step, even with the
// colour rounded up a step, rounds to zero; linear filtering mixes texels
// within 1.42 texels of the point, wrapping at the edges.
float LitRadius(const Texture& texture, float brightest);

struct Material {
  Color4 diffuse{0, 0, 0, 0};
  Color4 specular{0, 0, 0, 0};
  float shininess = 1.0f;
  float ambientFactor = 0.0f;
  Material() = default;
  explicit Material(Color4 colour) : diffuse(colour) {}
};

int ApplyLight(int index, const LightRecord& record, Vec3 position);
int ApplyMaterial(const Material& material);

extern Texture glowTexture;     // bitmap 116
extern Texture bigGlowTexture;  // bitmap 125
extern Texture ringTexture;     // bitmap 127
extern Texture groundTexture;   // bitmap 123
