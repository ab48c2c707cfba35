// Textures, lights and materials as GL state, read back from real Mesa.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/host.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "resources/resource_ids.h"

namespace {

// One GL context serves the whole suite, so state set by one test is still there in the next. Each
// test therefore sets up or resets the state its checks depend on.
class TextureGl : public testing::Test {
 protected:
  // A null window is not a failure at this point; SetUp turns it into a skip for each test.
  static void SetUpTestSuite() { window = Headless_CreateGL(64, 48, 32); }
  static void TearDownTestSuite() {
    if (window) Headless_DestroyGL(window);
    window = nullptr;
  }
  void SetUp() override {
    // The skip returns from SetUp, so no GL call runs without a context. The suite teardown still
    // runs, which is why it checks the window for null.
    if (!window) GTEST_SKIP() << "no OpenGL context";
    glMatrixMode(GL_MODELVIEW);
    // GL multiplies a light's position by the current model-view matrix when it is set. With the
    // identity, the position read back equals the one passed in.
    glLoadIdentity();
  }
  static HWND window;
};

HWND TextureGl::window = nullptr;

TEST_F(TextureGl, FirstBindUploadsLaterBindsOnlyBind) {
  Texture texture;
  LoadFromBitmap(texture, nullptr, IDB_GLOW);
  ASSERT_TRUE(texture.loaded);
  // GL_MODULATE is the GL default, so without another mode here the check below would pass even if
  // the upload never set it.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);  // the upload sets it back
  EXPECT_EQ(BindTexture(&texture), 1);
  ASSERT_TRUE(texture.uploaded);
  const GLuint name = texture.glName;
  EXPECT_TRUE(glIsTexture(name));
  GLint bound = 0, width = 0, height = 0, mag = 0, min = 0, wrapS = 0, wrapT = 0, env = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  EXPECT_EQ(static_cast<GLuint>(bound), name);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64);
  EXPECT_EQ(mag, GL_LINEAR);
  EXPECT_EQ(min, GL_LINEAR);
  EXPECT_EQ(wrapS, GL_REPEAT);
  EXPECT_EQ(wrapT, GL_REPEAT);
  EXPECT_EQ(env, GL_MODULATE);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

  // Rows are 64 * 4 = 256 bytes, a multiple of the default pack alignment of 4, so GL writes
  // exactly 16384 bytes without padding.
  std::vector<std::uint8_t> uploaded(64 * 64 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
  EXPECT_EQ(std::memcmp(uploaded.data(), texture.pixels, uploaded.size()), 0);

  // A second bind must not upload again: a changed copy stays unseen.
  std::memset(texture.pixels, 0x5A, 64 * 64 * 4);
  // Binding and enable are both undone first, so the second call has to restore each of them
  // itself.
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  EXPECT_EQ(BindTexture(&texture), 1);
  EXPECT_EQ(texture.glName, name);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), name);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  std::vector<std::uint8_t> again(64 * 64 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, again.data());
  // The comparison is with the first readback, because texture.pixels now holds only 0x5A bytes.
  EXPECT_EQ(again, uploaded);
}

// A wide picture stays wide: 192 x 96 is uploaded as 128 x 64, row for row.
TEST_F(TextureGl, WideTextureIsUploadedAtItsOwnShape) {
  Texture texture;
  LoadFromBitmap(texture, nullptr, IDB_TITLE);
  ASSERT_TRUE(texture.loaded);
  EXPECT_EQ(BindTexture(&texture), 1);
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  EXPECT_EQ(width, 128);
  EXPECT_EQ(height, 64);
  // A 64 x 128 image would need the same 32768 bytes, so the width and height checks above are
  // what pin the shape.
  std::vector<std::uint8_t> uploaded(128 * 64 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
  EXPECT_EQ(std::memcmp(uploaded.data(), texture.pixels, uploaded.size()), 0);
}

TEST_F(TextureGl, DisablingNeverTouchesTheTexture) {
  Texture texture;
  LoadFromBitmap(texture, nullptr, IDB_GROUND);
  // Texturing is switched on first, so that finding it off after the call shows the call did it.
  glEnable(GL_TEXTURE_2D);
  EXPECT_EQ(BindTexture(&texture, false), 1);
  EXPECT_FALSE(texture.uploaded);
  EXPECT_EQ(texture.glName, 0u);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  // When disabling, a null texture is accepted and also returns 1.
  EXPECT_EQ(BindTexture(nullptr, false), 1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  // It still sets linear filtering on whatever texture is bound.
  EXPECT_EQ(BindTexture(&texture), 1);
  // The upload left both filters linear, so they are changed here or the check would prove
  // nothing. Filters belong to the texture object, so a call with a null texture still alters the
  // one left bound.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  EXPECT_EQ(BindTexture(nullptr, false), 1);
  GLint mag = 0, min = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
  EXPECT_EQ(mag, GL_LINEAR);
  EXPECT_EQ(min, GL_LINEAR);
}

// A sprite added to black lights no pixel outside the disc LitRadius gives
// for its colour, large or small on the screen, and the disc is no loose
// bound: lit pixels come near its edge. Black adds nothing anywhere.
TEST_F(TextureGl, SpriteAddsNothingOutsideItsLitRadius) {
  struct Case {
    int bitmap;
    float colour;
    float centre, side;  // window pixels: a small sprite in full, and the edge of a large one
  };
  const Case cases[] = {
      {IDB_RING, 1.0f, 32, 44},       {IDB_RING, 0.1f, 32, 44},       {IDB_RING, 0.02f, 32, 44},
      {IDB_RING, 1.0f, -50, 300},     {IDB_RING, 0.02f, -50, 300},    {IDB_BIG_GLOW, 1.0f, -50, 300},
      {IDB_BIG_GLOW, 0.1f, -30, 300}, {IDB_BIG_GLOW, 0.01f, 20, 160}, {IDB_GLOW, 0.05f, 32, 44},
  };
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 64, 0, 48, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bitmap) + " in " + std::to_string(c.colour) + ", side " + std::to_string(c.side));
    Texture texture;
    LoadFromBitmap(texture, nullptr, c.bitmap);
    BindTexture(&texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    EXPECT_EQ(LitRadius(texture, 0.0f), 0.0f);
    const float radius = LitRadius(texture, c.colour) * c.side;  // in pixels
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const float h = c.side / 2;
    glColor3f(c.colour, c.colour, c.colour);
    glBegin(GL_POLYGON);
    glTexCoord2f(0, 0);
    glVertex2f(c.centre - h, c.centre + h);
    glTexCoord2f(1, 0);
    glVertex2f(c.centre + h, c.centre + h);
    glTexCoord2f(1, 1);
    glVertex2f(c.centre + h, c.centre - h);
    glTexCoord2f(0, 1);
    glVertex2f(c.centre - h, c.centre - h);
    glEnd();
    std::vector<unsigned char> pixels(64 * 48 * 3);
    glReadPixels(0, 0, 64, 48, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    float farthest = 0;
    int outside = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const unsigned char* p = &pixels[3 * (y * 64 + x)];
        if (!(p[0] | p[1] | p[2])) continue;
        const float d = std::hypot(x + 0.5f - c.centre, y + 0.5f - c.centre);
        farthest = std::fmax(farthest, d);
        outside += d > radius;
      }
    EXPECT_EQ(outside, 0) << "the farthest lit pixel " << farthest << " beyond " << radius;
    EXPECT_GT(farthest, radius - 0.15f * c.side) << "a bound of " << radius;
  }
  glDisable(GL_BLEND);
}

// The inner block ends the texture's life while the context is still current. The name is copied
// out because the object is gone by the time it is checked.
TEST_F(TextureGl, DestroyedTextureDeletesItsName) {
  GLuint name = 0;
  {
    Texture texture;
    LoadFromBitmap(texture, nullptr, IDB_RING);
    BindTexture(&texture);
    name = texture.glName;
    // This must hold first: glIsTexture is also false for name 0 or a name never bound, and the
    // last check would then pass for the wrong reason.
    ASSERT_TRUE(glIsTexture(name));
  }
  EXPECT_FALSE(glIsTexture(name));
}

// A snapshot meant for memcmp. The eight one-byte flags fill offsets 0 to 7 and the floats start
// at 8, so there is no padding to differ.
struct LightState {
  GLboolean enabled[8];
  GLfloat diffuse[8][4];
  GLfloat position[8][4];
};

// Relies on GL_LIGHT0 + i naming light i, which GL guarantees. Positions come back in eye space,
// as GL stores them.
LightState ReadLights() {
  LightState s{};
  for (int i = 0; i < 8; ++i) {
    s.enabled[i] = glIsEnabled(GL_LIGHT0 + i);
    glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, s.diffuse[i]);
    glGetLightfv(GL_LIGHT0 + i, GL_POSITION, s.position[i]);
  }
  return s;
}

TEST_F(TextureGl, ApplyLightIgnoresFreeRecordsAndSlotsPastSeven) {
  // With all lights off, an enable by mistake shows up in the second snapshot.
  for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
  LightRecord record;
  record.inUse = true;
  record.colour = Color4(0.5f, 0.25f, 0.125f, 0.5f);
  const LightState before = ReadLights();
  // The record is in use for these three calls, so only the slot number can make them do nothing.
  // 8 is the first slot past the end.
  EXPECT_EQ(ApplyLight(8, record, Vec3(1, 2, 3)), 1);
  EXPECT_EQ(ApplyLight(9, record, Vec3(1, 2, 3)), 1);
  EXPECT_EQ(ApplyLight(-1, record, Vec3(1, 2, 3)), 1);
  // Slot 3 is valid, so here only the cleared flag can stop the call.
  record.inUse = false;
  EXPECT_EQ(ApplyLight(3, record, Vec3(1, 2, 3)), 1);
  const LightState after = ReadLights();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  // GL rejects a bad light number without changing state but records an error. This check tells a
  // call that was never made from one that GL refused.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureGl, ApplyLightMakesAPointLight) {
  LightRecord record;
  record.inUse = true;
  record.colour = Color4(0.5f, 0.25f, 1.0f, 0.0f);
  record.ambientFactor = 0.5f;
  record.constantAttenuation = 1.0f;
  record.linearAttenuation = 0.25f;
  record.quadraticAttenuation = 0.2f;
  EXPECT_EQ(ApplyLight(5, record, Vec3(1, 2, 3)), 1);  // identity model-view
  EXPECT_TRUE(glIsEnabled(GL_LIGHT5));
  // Ambient is the colour times the factor 0.5: 0.5, 0.25, 1.0 give 0.25, 0.125, 0.5, with alpha
  // fixed at 1. A position w of 1 makes a point light; 0 would make it directional.
  const struct {
    GLenum parameter;
    GLfloat want[4];
  } cases[] = {
      {GL_POSITION, {1, 2, 3, 1}},
      {GL_AMBIENT, {0.25f, 0.125f, 0.5f, 1}},
      {GL_DIFFUSE, {0.5f, 0.25f, 1.0f, 1}},  // the record's alpha is not used
      {GL_SPECULAR, {0.5f, 0.25f, 1.0f, 1}},
  };
  for (const auto& c : cases) {
    GLfloat v[4];
    glGetLightfv(GL_LIGHT5, c.parameter, v);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(v[k], c.want[k]) << c.parameter << " " << k;
  }
  GLfloat v[4];
  glGetLightfv(GL_LIGHT5, GL_CONSTANT_ATTENUATION, v);
  EXPECT_FLOAT_EQ(v[0], 1.0f);
  glGetLightfv(GL_LIGHT5, GL_LINEAR_ATTENUATION, v);
  EXPECT_FLOAT_EQ(v[0], 0.25f);
  glGetLightfv(GL_LIGHT5, GL_QUADRATIC_ATTENUATION, v);
  EXPECT_FLOAT_EQ(v[0], 0.2f);
  // The context outlives this test, so the light is not left on for the next one.
  glDisable(GL_LIGHT5);
}

// The ambient factor scales alpha as well, unlike for lights: 0.3 times (0.7, 1, 0.7, 1) gives
// (0.21, 0.3, 0.21, 0.3).
TEST_F(TextureGl, MaterialAmbientIsTheScaledDiffuseOnBothFaces) {
  Material material(Color4(0.7f, 1.0f, 0.7f, 1.0f));
  material.ambientFactor = 0.3f;
  material.specular = Color4(0.1f, 0.2f, 0.3f, 0.4f);
  material.shininess = 20.0f;
  EXPECT_EQ(ApplyMaterial(material), 1);
  // glGetMaterialfv takes one face at a time, so front and back are read separately.
  for (GLenum face : {GL_FRONT, GL_BACK}) {
    GLfloat v[4];
    glGetMaterialfv(face, GL_AMBIENT, v);
    EXPECT_NEAR(v[0], 0.21f, 1e-6);
    EXPECT_NEAR(v[1], 0.3f, 1e-6);
    EXPECT_NEAR(v[2], 0.21f, 1e-6);
    EXPECT_NEAR(v[3], 0.3f, 1e-6);
    glGetMaterialfv(face, GL_DIFFUSE, v);
    EXPECT_FLOAT_EQ(v[0], 0.7f);
    EXPECT_FLOAT_EQ(v[1], 1.0f);
    glGetMaterialfv(face, GL_SPECULAR, v);
    const GLfloat specular[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(v[k], specular[k]) << k;
    glGetMaterialfv(face, GL_SHININESS, v);
    EXPECT_FLOAT_EQ(v[0], 20.0f);
  }

  // A colour alone keeps the other defaults: black specular, exponent 1, no ambient.
  EXPECT_EQ(ApplyMaterial(Material(Color4(0.5f, 0.25f, 1.0f, 0.5f))), 1);
  // GL still holds the specular and shininess of the first material, so these values appear only
  // if ApplyMaterial writes the defaults out too.
  const struct {
    GLenum parameter;
    GLfloat want[4];
  } defaults[] = {{GL_AMBIENT, {0, 0, 0, 0}},
                  {GL_DIFFUSE, {0.5f, 0.25f, 1.0f, 0.5f}},
                  {GL_SPECULAR, {0, 0, 0, 0}},
                  {GL_SHININESS, {1.0f}}};
  for (const auto& d : defaults) {
    GLfloat v[4] = {};
    glGetMaterialfv(GL_BACK, d.parameter, v);
    // Shininess is a single float; GL writes only v[0] for it.
    const int n = d.parameter == GL_SHININESS ? 1 : 4;
    for (int k = 0; k < n; ++k) EXPECT_FLOAT_EQ(v[k], d.want[k]) << d.parameter << " " << k;
  }
}

}  // namespace
