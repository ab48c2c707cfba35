// The headless host's GL side on real Mesa: the pixel format it picks for a
// request, the offscreen buffer's size and depth, the text overlay, and the
// order of work in a buffer swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "platform/common/text_overlay.h"
#include "platform/headless/headless.h"
#include "render/gl.h"

namespace {

// Uses one number for both colour and depth bits, so Request(16) asks for 16-bit colour with a
// 16-bit depth buffer. The braces zero the fields that are not set here.
PixelFormatRequest Request(int bits) {
  PixelFormatRequest r{};
  r.drawToWindow = r.supportOpenGL = r.doubleBuffer = r.rgba = true;
  r.colorBits = r.depthBits = bits;
  return r;
}

// A query that GL rejects leaves v alone, so it reads as 0 and fails a comparison with a real bit
// count.
GLint Get(GLenum name) {
  GLint v = 0;
  glGetIntegerv(name, &v);
  return v;
}

TEST(HeadlessContext, FormatAndBufferFollowTheRequest) {
  const struct {
    // 16 splits as 5 + 6 + 5. 24 and 32 both give 8 bits a channel and differ only in the depth
    // that comes with them.
    int bits, red, green, blue, depth;
  } cases[] = {{16, 5, 6, 5, 16}, {24, 8, 8, 8, 24}, {32, 8, 8, 8, 32}};
  for (const auto& c : cases) {
    const PixelFormatRequest request = Request(c.bits);
    HeadlessFormat f{};
    ASSERT_TRUE(Headless_DescribeFormat(GLimp_ChoosePixelFormat(nullptr, &request), &f)) << c.bits;
    EXPECT_EQ(f.red, c.red) << c.bits;
    EXPECT_EQ(f.green, c.green) << c.bits;
    EXPECT_EQ(f.blue, c.blue) << c.bits;
    EXPECT_EQ(f.depth, c.depth) << c.bits;
    EXPECT_EQ(f.alpha, 0) << c.bits;
    EXPECT_EQ(f.stencil, 0) << c.bits;

    // The description above is only what the host says of the format. A real context is now made
    // from the same bit count, and GL itself is asked for the sizes.
    HWND window = Headless_CreateGL(160, 90, c.bits);
    ASSERT_NE(window, nullptr) << c.bits;
    EXPECT_EQ(Get(GL_RED_BITS), c.red) << c.bits;
    EXPECT_EQ(Get(GL_GREEN_BITS), c.green) << c.bits;
    EXPECT_EQ(Get(GL_DEPTH_BITS), c.depth) << c.bits;
    EXPECT_EQ(Get(GL_DRAW_BUFFER), GL_BACK) << c.bits;  // the frame is drawn unseen, then shown
    // Immediate mode works: the context is desktop GL, not GL ES.
    glBegin(GL_POINTS);
    glEnd();
    // GL keeps an error until it is read, so this also covers the queries above. It has to come
    // after glEnd, because glGetError is not allowed between glBegin and glEnd.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    Headless_DestroyGL(window);
  }
}

TEST(HeadlessContext, NoFormatForWhatCannotBeGiven) {
  PixelFormatRequest indexed = Request(32);
  indexed.rgba = false;
  EXPECT_EQ(GLimp_ChoosePixelFormat(nullptr, &indexed), 0);
  const PixelFormatRequest request = Request(32);
  // The switch belongs to the host, not to a request, so it is turned off again below. The last
  // check shows that the same request then finds a format.
  Headless_SetNoPixelFormats(true);
  EXPECT_EQ(GLimp_ChoosePixelFormat(nullptr, &request), 0);
  Headless_SetNoPixelFormats(false);
  EXPECT_NE(GLimp_ChoosePixelFormat(nullptr, &request), 0);
}

TEST(HeadlessContext, BufferIsTheWindowsSize) {
  const int sizes[][2] = {{1, 1}, {100, 37}, {1024, 768}};
  for (const auto& s : sizes) {
    HWND window = Headless_CreateGL(s[0], s[1], 32);
    ASSERT_NE(window, nullptr);
    // A fresh context's scissor box is its drawable.
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2], s[0]);
    EXPECT_EQ(box[3], s[1]);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The far corner is the pixel that a buffer smaller than the window would lack. For the 1 x 1
    // window it is pixel (0, 0).
    EXPECT_EQ(Headless_ReadPixel(window, s[0] - 1, s[1] - 1), 0xFFFFFFu);
    Headless_DestroyGL(window);
  }
}

// Levels of red and green along a smooth 256-pixel ramp.
void CountLevels(int bits, std::size_t* reds, std::size_t* greens) {
  HWND window = Headless_CreateGL(256, 4, bits);
  // On failure this returns from the helper only and leaves both outputs as the caller had them.
  ASSERT_NE(window, nullptr);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel, so the quad fills the buffer. Colour runs from 0 at x = 0 to 1 at x =
  // 256, which puts the centre of column x at (x + 0.5) / 256, a different shade for each column.
  glOrtho(0, 256, 0, 4, -1, 1);
  glShadeModel(GL_SMOOTH);
  glBegin(GL_QUADS);
  glColor3f(0, 0, 0);
  glVertex2f(0, 0);
  glColor3f(1, 1, 1);
  glVertex2f(256, 0);
  glVertex2f(256, 4);
  glColor3f(0, 0, 0);
  glVertex2f(0, 4);
  glEnd();
  std::vector<std::uint8_t> rgb(256 * 4 * 3);
  Headless_ReadPixels(0, 0, 256, 4, rgb.data());
  std::set<int> r, g;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    r.insert(rgb[i]);
    g.insert(rgb[i + 1]);
  }
  *reds = r.size();
  *greens = g.size();
  Headless_DestroyGL(window);
}

TEST(HeadlessContext, SixteenBitScreensHaveSixteenBitPixels) {
  std::size_t reds = 0, greens = 0;
  CountLevels(16, &reds, &greens);
  // Five bits of red give at most 2^5 = 32 levels and six bits of green at most 2^6 = 64, so the
  // same ramp must show more greens than reds.
  EXPECT_LE(reds, 32u);
  EXPECT_LE(greens, 64u);
  EXPECT_GT(greens, reds);
  CountLevels(32, &reds, &greens);
  EXPECT_GE(reds, 200u);
}

// Everything the overlay might disturb, compared whole.
struct GlSnapshot {
  GLint matrixMode, viewport[4], texture, blendSrc, blendDst, depthFunc, shadeModel, polygonMode[2];
  GLfloat projection[16], modelview[16], colour[4];
  GLboolean lighting, depthTest, blend, fog, cull, texture2d, vertexArray, colourMask[4];

  static GlSnapshot Take() {
    GlSnapshot s{};
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    glGetFloatv(GL_CURRENT_COLOR, s.colour);
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.blend = glIsEnabled(GL_BLEND);
    s.fog = glIsEnabled(GL_FOG);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.texture2d = glIsEnabled(GL_TEXTURE_2D);
    s.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
    return s;
  }
  bool operator==(const GlSnapshot& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// A saver-like state: a perspective projection, a moved camera, a centred
// viewport, lighting, fog, additive blending and a texture.
void MessUpState(GLuint texture) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.4, 0.4, -0.3, 0.3, 1, 400);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, -5);
  glViewport(30, 20, 100, 50);
  for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_BLEND, GL_FOG, GL_CULL_FACE, GL_TEXTURE_2D}) glEnable(cap);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDepthFunc(GL_LEQUAL);
  glShadeModel(GL_SMOOTH);
  glPolygonMode(GL_FRONT, GL_LINE);  // the text fills both faces
  glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glMatrixMode(GL_TEXTURE);
}

TEST(HeadlessContext, OverlayDrawsTheTextAndRestoresTheState) {
  const int W = 200, H = 60;
  HWND window = Headless_CreateGL(W, H, 32);
  ASSERT_NE(window, nullptr);
  HDC dc = Win_GetDC(window);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  const struct {
    std::uint8_t r, g, b;
    int x, y;
  } cases[] = {{255, 255, 255, 70, 20}, {255, 128, 0, 3, 41}};
  // The second colour has three different channels, so swapped channels would show. Its position
  // also differs, so a fixed place for the text would fail.
  for (const auto& c : cases) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    MessUpState(texture);
    const GlSnapshot before = GlSnapshot::Take();
    Dc_SetTextColor(dc, c.r, c.g, c.b);
    Dc_SetBkModeTransparent(dc);
    Dc_TextOut(dc, c.x, c.y, "88(fps)", 7);
    DrawTextOverlay(dc, W, H);
    EXPECT_TRUE(GlSnapshot::Take() == before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    int textW = 0, textH = 0;
    MeasureText("88(fps)", &textW, &textH);
    // Red sits in the low byte, as in the pixels read back: 255, 128, 0 becomes 0x0080FF.
    const std::uint32_t ink = c.r | (c.g << 8) | (c.b << 16);
    // The minimums start just outside the buffer, so if nothing is drawn they stay there and the
    // position check fails too.
    int minX = W, minY = H, inked = 0, stray = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const std::uint32_t p = Headless_ReadPixel(window, x, y);
        // The buffer was cleared to black, so a pixel that is not 0 was drawn by the overlay.
        if (p == 0) continue;
        const bool inside = x >= c.x && x < c.x + textW && y >= c.y && y < c.y + textH;
        if (p != ink || !inside) ++stray;
        ++inked;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
      }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(stray, 0) << "pixels outside the text box or not in the text colour";
    EXPECT_EQ(minY, c.y);  // the position is the text's top-left corner
    // The first glyph may start a little right of its origin. Ink to the left of c.x has already
    // been counted as stray.
    EXPECT_LE(minX - c.x, 2);

    // Drawn once: the queue is empty afterwards.
    glClear(GL_COLOR_BUFFER_BIT);
    DrawTextOverlay(dc, W, H);
    EXPECT_EQ(Headless_ReadPixel(window, minX, minY), 0u);
  }
  glDeleteTextures(1, &texture);
  Headless_DestroyGL(window);
}

struct SwapSeen {
  std::uint32_t textPixel = 0;
  std::uint32_t tick = 0;
  HWND window = nullptr;
};

TEST(HeadlessContext, SwapDrawsTheTextThenShowsTheFrameThenAdvancesTheClock) {
  HWND window = Headless_CreateGL(120, 40, 32);
  ASSERT_NE(window, nullptr);
  HDC dc = Win_GetDC(window);
  SwapSeen seen;
  seen.window = window;
  Headless_SetSwapHook(
      [](HDC, void* user) {
        SwapSeen& s = *static_cast<SwapSeen*>(user);
        s.tick = Sys_Milliseconds();
        // The top stroke of the first '8' starts a unit or two right of x.
        for (int x = 10; x < 14; ++x) s.textPixel |= Headless_ReadPixel(s.window, x, 10);
      },
      &seen);
  Headless_SetClock(5000);
  Headless_SetWorkMs(7);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  Dc_SetTextColor(dc, 255, 255, 255);
  Dc_SetBkModeTransparent(dc);
  Dc_TextOut(dc, 10, 10, "8", 1);
  const std::uint32_t swaps = Headless_SwapCount();
  GLimp_SwapBuffers(dc);
  Headless_SetSwapHook(nullptr, nullptr);
  EXPECT_EQ(seen.textPixel, 0xFFFFFFu);
  EXPECT_EQ(seen.tick, 5000u);
  EXPECT_EQ(Sys_Milliseconds(), 5007u);
  EXPECT_EQ(Headless_SwapCount(), swaps + 1);
  Headless_DestroyGL(window);
  Headless_ResetSession();
}

}  // namespace
