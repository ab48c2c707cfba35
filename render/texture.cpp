#include "render/texture.h"

#include <cmath>

#include "platform/host.h"
#include "render/gl.h"

Texture::~Texture() {
  delete[] pixels;
  // Without an upload there is no GL name to delete.
  if (uploaded) glDeleteTextures(1, &glName);
}

namespace {

void findRadii(Texture& texture) {
  for (float& r : texture.radius) r = -1.0f;
  const float cx = 0.5f * static_cast<float>(texture.width), cy = 0.5f * static_cast<float>(texture.height);
  for (int y = 0; y < texture.height; ++y) {
    for (int x = 0; x < texture.width; ++x) {
      const std::uint8_t* p = texture.pixels + (static_cast<std::size_t>(y) * texture.width + x) * 4;
      int v = p[0] > p[1] ? p[0] : p[1];
      v = v > p[2] ? v : p[2];
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      const float round = std::sqrt(dx * dx + dy * dy);
      if (round > texture.radius[v]) texture.radius[v] = round;
    }
  }
  // At least v: the farthest of v and everything brighter.
  for (int v = 254; v >= 0; --v)
    if (texture.radius[v + 1] > texture.radius[v]) texture.radius[v] = texture.radius[v + 1];
  texture.radiiFound = true;
}

// The dimmest texel value that may add light under the colour; 256 when none.
int dimmestLit(float brightest) {
  if (brightest <= 0.0f) return 256;
  const float c = brightest < 1.0f ? brightest : 1.0f;  // the fixed pipeline clamps colours
  const float dark = 63.75f / (c * 255.0f + 1.0f);
  return dark >= 255.0f ? 256 : static_cast<int>(dark) + 1;
}

}  // namespace

float LitRadius(const Texture& texture, float brightest) {
  if (!texture.radiiFound || !(brightest < 1e30f)) return 1.0f;
  const int hot = dimmestLit(brightest);
  if (hot > 255 || texture.radius[hot] < 0.0f) return 0.0f;
  // The shorter side: a texel there is the longer step of texture coordinates.
  const int side = texture.width < texture.height ? texture.width : texture.height;
  return (texture.radius[hot] + 1.5f) / static_cast<float>(side);
}

int TextureSide(int bitmapSide) {
  // Largest power of two that fits: 100 gives 64, 64 stays 64, 1500 gives 1024, and anything under
  // 16 gives 8.
  for (int side = 1024; side >= 16; side /= 2)
    if (bitmapSide >= side) return side;
  return 8;
}

void LoadFromBitmap(Texture& texture, void* /*instance*/, int bitmapId) {
  HostBitmap* bitmap = Res_LoadBitmap(bitmapId);
  if (!bitmap) return;
  HDC memory = Dc_CreateMemory();
  Dc_SelectBitmap(memory, bitmap);
  int bitmapWidth = 0, bitmapHeight = 0;
  Dc_GetBitmapSize(memory, &bitmapWidth, &bitmapHeight);

  const int width = TextureSide(bitmapWidth);
  const int height = TextureSide(bitmapHeight);
  delete[] texture.pixels;  // a second load replaces the first copy
  texture.pixels = new std::uint8_t[static_cast<std::size_t>(width) * height * 4];
  texture.width = width;
  texture.height = height;
  texture.loaded = true;

  // GL's first row is the bottom of the image, the bitmap's is the top.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t colour = Dc_GetPixel(memory, x, height - 1 - y);
      std::uint8_t* p = texture.pixels + (static_cast<std::size_t>(y) * width + x) * 4;
      p[0] = static_cast<std::uint8_t>(colour & 0xFF);
      p[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
      p[2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
      p[3] = 255;
    }
  }

  Dc_DeleteMemory(memory);
  Res_DeleteBitmap(bitmap);
  findRadii(texture);
}

int BindTexture(Texture* texture, bool enable) {
  if (!enable) {
    glDisable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return 1;
  }
  if (!texture->uploaded) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels);
    texture->uploaded = true;
    texture->glName = name;
  } else {
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    glEnable(GL_TEXTURE_2D);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  return 1;
}

// The position is passed apart from the record because the callers use different spaces:
// DrawMeshStrips gives world coordinates, DrawMeshTriangles camera ones. Slots 8 and 9 and unused
// records are passed over and still answer 1.
int ApplyLight(int index, const LightRecord& record, Vec3 position) {
  if (!record.inUse || index < 0 || index >= kOpenGLLights) return 1;
  const GLenum light = GL_LIGHT0 + index;
  const Color4& c = record.colour;
  const float f = record.ambientFactor;
  // A fourth component of 1 makes this a point light; with 0 it would be directional and GL would
  // ignore the attenuation.
  const GLfloat where[4] = {position.x, position.y, position.z, 1.0f};
  // A red of 0.5 with factor 0.2 gives an ambient red of 0.1.
  const GLfloat ambient[4] = {f * c.r, f * c.g, f * c.b, 1.0f};
  const GLfloat colour[4] = {c.r, c.g, c.b, 1.0f};
  glLightfv(light, GL_POSITION, where);
  glLightfv(light, GL_AMBIENT, ambient);
  glLightfv(light, GL_DIFFUSE, colour);
  glLightfv(light, GL_SPECULAR, colour);
  // GL divides the light by constant + linear * d + quadratic * d * d: with 1, 0 and 0.01 it is
  // halved at distance 10.
  glLightf(light, GL_CONSTANT_ATTENUATION, record.constantAttenuation);
  glLightf(light, GL_LINEAR_ATTENUATION, record.linearAttenuation);
  glLightf(light, GL_QUADRATIC_ATTENUATION, record.quadraticAttenuation);
  glEnable(light);
  return 1;
}

// Ambient is the diffuse colour scaled by the factor. The scaled alpha has no effect on the
// picture, because GL takes a lit vertex's alpha from the diffuse material.
int ApplyMaterial(const Material& material) {
  const Color4& d = material.diffuse;
  const Color4& s = material.specular;
  const float f = material.ambientFactor;
  const GLfloat ambient[4] = {f * d.r, f * d.g, f * d.b, f * d.a};
  const GLfloat diffuse[4] = {d.r, d.g, d.b, d.a};
  const GLfloat specular[4] = {s.r, s.g, s.b, s.a};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
  return 1;
}
