#include <gtest/gtest.h>

#include <cmath>

#include "gl/saver_fixture.h"
#include "render/draw_switches.h"

namespace {

// A Renderer of its own on a plain window of the headless host.
class SaverRenderer : public SaverWindowTest {
 protected:
  // Release has already nulled window_ when the base class runs, so the base passes null to its
  // own destroy call and not a stale handle.
  void TearDown() override {
    Release();
    SaverWindowTest::TearDown();
  }
  // Also called between rounds of a loop: with window_ null again, the next Make opens a fresh
  // window at the new depth. It is harmless after a test has deleted the Renderer itself and
  // nulled local_, since deleting null does nothing.
  void Release() {
    delete local_;  // no context current, then its context deleted
    local_ = nullptr;
    Headless_DestroyWindow(window_);
    window_ = nullptr;
    Headless_ResetSession();
  }
  HWND Window(int colorBits = 32, int width = 320, int height = 240) {
    HeadlessScreen screen;
    screen.width = width;
    screen.height = height;
    screen.bits = colorBits;
    window_ = Headless_CreateWindow(screen);
    return window_;
  }
  // An already open window is kept, and then the arguments reach Init alone. Call Release before a
  // second Make, because local_ is overwritten.
  Renderer& Make(int colorBits = 32, int width = 320, int height = 240) {
    if (!window_) Window(colorBits, width, height);
    local_ = new Renderer;
    // Init must answer 1 even when no pixel format can be chosen or set; the two failure tests
    // below come through here as well.
    EXPECT_EQ(Init(*local_, Win_GetDC(window_), width, height, colorBits), 1);
    return *local_;
  }
  Renderer* local_ = nullptr;
};

TEST_F(SaverRenderer, InitialStateAndProjection) {
  Renderer& r = Make(32, 320, 240);
  ASSERT_NE(r.context.rc, nullptr);
  EXPECT_EQ(r.context.width, 320);
  EXPECT_EQ(r.context.height, 240);
  EXPECT_EQ(r.context.colorBits, 32);

  EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_SMOOTH);
  EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(GetInt(GL_UNPACK_ALIGNMENT), 1);
  const GLenum parameters[][2] = {{GL_TEXTURE_WRAP_S, GL_REPEAT},
                                  {GL_TEXTURE_WRAP_T, GL_REPEAT},
                                  {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                                  {GL_TEXTURE_MIN_FILTER, GL_NEAREST}};
  for (const auto& p : parameters) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, p[0], &value);
    EXPECT_EQ(value, static_cast<GLint>(p[1])) << p[0];
  }
  GLint envMode = -1;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  EXPECT_EQ(envMode, GL_MODULATE);
  ExpectColour(GL_COLOR_CLEAR_VALUE, 0.3f, 0, 0.8f, 1);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_EQ(GetInt(GL_FOG_MODE), GL_LINEAR);
  ExpectColour(GL_FOG_COLOR, 0.3f, 0, 0.8f, 1);
  GLfloat start = 0, end = 0;
  glGetFloatv(GL_FOG_START, &start);
  glGetFloatv(GL_FOG_END, &end);
  EXPECT_EQ(start, 20);
  EXPECT_EQ(end, 200);

  EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 320);
  EXPECT_EQ(viewport[3], 240);
  EXPECT_EQ(viewport[0] + viewport[1], 0);

  // glFrustum of the widened float sides, near 1, far 400.
  const double l = -0.4f, rt = 0.4f, b = -0.3f, t = 0.3f, n = 1, f = 400;
  double expected[16] = {};
  expected[0] = 2 * n / (rt - l);
  expected[5] = 2 * n / (t - b);
  expected[8] = (rt + l) / (rt - l);
  expected[9] = (t + b) / (t - b);
  expected[10] = -(f + n) / (f - n);
  expected[11] = -1;
  expected[14] = -2 * f * n / (f - n);
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(projection[k], expected[k], 1e-6) << k;
}

TEST_F(SaverRenderer, PixelFormatRequestFollowsTheColourDepthAndIsBuiltOnce) {
  for (int bits : {16, 24, 32}) {
    Renderer& r = Make(bits);
    EXPECT_TRUE(r.request.drawToWindow && r.request.supportOpenGL);
    EXPECT_TRUE(r.request.doubleBuffer && r.request.rgba);
    EXPECT_EQ(r.request.colorBits, bits);
    EXPECT_EQ(r.request.depthBits, bits);
    EXPECT_EQ(r.request.alphaBits + r.request.accumBits + r.request.stencilBits + r.request.auxBuffers, 0);
    EXPECT_EQ(Headless_MessageBoxCount(), 0);

    // A second Init keeps the first request.
    HostGLContext* first = r.context.rc;
    Init(r, Win_GetDC(window_), 320, 240, 8);
    EXPECT_EQ(r.request.colorBits, bits);
    EXPECT_EQ(r.context.colorBits, 8);
    GLimp_MakeCurrent(nullptr, nullptr);
    GLimp_DeleteContext(first);
    Release();
  }
}

TEST_F(SaverRenderer, NoPixelFormatIsShownOnceAndStartUpGoesOn) {
  Headless_SetNoPixelFormats(true);
  Make();
  EXPECT_EQ(Headless_MessageBoxCount(), 1);
  EXPECT_STREQ(Headless_LastMessageBox(), "ERROR: ChoosePixelFormat sippai");
}

TEST_F(SaverRenderer, RefusedPixelFormatIsShownOnceAndStartUpGoesOn) {
  // A window keeps the first format set on it; give it one the request
  // does not choose.
  HDC dc = Win_GetDC(Window(32));
  PixelFormatRequest shallow{true, true, true, true, 16, 16, 0, 0, 0, 0};
  PixelFormatRequest deep{true, true, true, true, 32, 32, 0, 0, 0, 0};
  const int other = GLimp_ChoosePixelFormat(dc, &shallow);
  if (other == 0 || other == GLimp_ChoosePixelFormat(dc, &deep)) GTEST_SKIP() << "the host offers no second format";
  ASSERT_TRUE(GLimp_SetPixelFormat(dc, other, &shallow));
  Renderer& r = Make(32);
  EXPECT_EQ(Headless_MessageBoxCount(), 1);
  EXPECT_STREQ(Headless_LastMessageBox(), "ERROR: SetPixelFormat sippai");
  // The context is made on the window's format all the same.
  ASSERT_NE(r.context.rc, nullptr);
  EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
}

TEST_F(SaverRenderer, BeginFrameClearsToTheBackgroundAndFogsWithIt) {
  Renderer& r = Make(32, 64, 48);
  glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
  const Color4 backgrounds[] = {{0, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 1}};
  for (const Color4& bg : backgrounds) {
    EXPECT_EQ(SetBackground(r, bg), 1);
    EXPECT_EQ(BeginFrame(r), 1);
    ExpectColour(GL_COLOR_CLEAR_VALUE, bg.r, bg.g, bg.b, bg.a);
    ExpectColour(GL_FOG_COLOR, bg.r, bg.g, bg.b, bg.a);
    ExpectColour(GL_CURRENT_COLOR, 1, 1, 1, 1);
    GLubyte pixel[4] = {1, 1, 1, 1};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], bg.r * 255, 1);
    EXPECT_NEAR(pixel[1], bg.g * 255, 1);
    EXPECT_NEAR(pixel[2], bg.b * 255, 1);
    GLfloat depth = 0;
    glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
    EXPECT_EQ(EndFrame(r), 1);
  }
  EXPECT_EQ(Headless_SwapCount(), 2u);
}

// The context is let go before it is deleted: nothing stays current.
TEST_F(SaverRenderer, DestructionLeavesNoContextCurrent) {
  Make();
  EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
  delete local_;
  local_ = nullptr;
  EXPECT_EQ(GetInt(GL_DEPTH_FUNC), -1);  // without a context the query writes nothing
}

// Removing a light turns off that GL light and no other: disabled, or left
// enabled in black, so that the set of enabled lights stops changing.
TEST_F(SaverRenderer, RemoveLightTurnsOffTheSameGlLight) {
  const DrawShortcuts saved = drawShortcuts;
  Renderer& r = Make();
  const GLfloat lit[4] = {0.5f, 0.25f, 0.75f, 1};
  for (bool darken : {false, true}) {
    drawShortcuts.darkenRemovedLights = darken;
    for (int i = 0; i < 8; ++i) RemoveLight(r, i);
    for (int i = 0; i < 8; ++i) {
      ASSERT_EQ(AddLight(r, LightRecord{}), i);
      glEnable(GL_LIGHT0 + i);
      for (GLenum part : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) glLightfv(GL_LIGHT0 + i, part, lit);
    }
    EXPECT_EQ(RemoveLight(r, 3), 1);
    for (int i = 0; i < 8; ++i) {
      const bool off = i == 3;
      EXPECT_EQ(glIsEnabled(GL_LIGHT0 + i), !off || darken) << "darken " << darken << ", light " << i;
      for (GLenum part : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) {
        GLfloat c[4];
        glGetLightfv(GL_LIGHT0 + i, part, c);
        const bool dark = off && darken;
        EXPECT_EQ(c[0], dark ? 0.0f : lit[0]) << "darken " << darken << ", light " << i << ", part " << part;
        EXPECT_EQ(c[1], dark ? 0.0f : lit[1]) << "darken " << darken << ", light " << i << ", part " << part;
        EXPECT_EQ(c[2], dark ? 0.0f : lit[2]) << "darken " << darken << ", light " << i << ", part " << part;
      }
    }
  }
  drawShortcuts = saved;
}

}  // namespace
