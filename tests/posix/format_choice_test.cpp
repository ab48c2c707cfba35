#include "platform/posix/format_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

FormatInfo Format(int rgb, int alpha, int depth, int stencil = 0, bool doubleBuffer = true) {
  FormatInfo f = {};
  f.redBits = f.greenBits = f.blueBits = rgb / 3;
  f.alphaBits = alpha;
  f.bufferBits = rgb + alpha;
  f.depthBits = depth;
  f.stencilBits = stencil;
  f.doubleBuffer = doubleBuffer;
  f.rgba = true;
  f.window = true;
  f.screenDepth = true;
  f.trueColor = true;
  return f;
}

PixelFormatRequest Request(int colorBits) {
  PixelFormatRequest r = {};
  r.drawToWindow = r.supportOpenGL = r.doubleBuffer = r.rgba = true;
  r.colorBits = r.depthBits = colorBits;
  return r;
}

// The candidates a 24-bit Xvfb offers, in its own order: the deepest depth
// buffer is not first, the alpha and stencil variants come early.
std::vector<FormatInfo> XvfbLike() {
  std::vector<FormatInfo> list = {
      Format(24, 8, 24, 8),         // 1: the default visual's configuration
      Format(24, 0, 24, 0, false),  // 2: single-buffered
      Format(24, 8, 16),            // 3
      Format(24, 0, 0),             // 4
      Format(24, 0, 16),            // 5
      Format(24, 0, 24),            // 6: what a 24-bit request wants
      Format(24, 0, 24, 8),         // 7
      Format(24, 0, 32),            // 8: what glXChooseVisual would hand out
      Format(24, 8, 32),            // 9
  };
  list.push_back(Format(24, 8, 24));
  list.back().screenDepth = false;  // 10: a 32-bit ARGB visual
  return list;
}

TEST(FormatChoice, TakesTheClosestDoubleBufferedFormat) {
  std::vector<FormatInfo> list = XvfbLike();
  EXPECT_EQ(ChooseFormat(list.data(), int(list.size()), Request(24)), 6);
  EXPECT_EQ(ChooseFormat(list.data(), int(list.size()), Request(32)), 9);  // 8-8-8-8 and a 32-bit depth buffer
  EXPECT_EQ(ChooseFormat(list.data(), int(list.size()), Request(16)), 5);  // the colour bits cannot be had: closest
}

TEST(FormatChoice, AMissingDepthGetsTheDeepestBelow) {
  std::vector<FormatInfo> list = {Format(24, 0, 16), Format(24, 0, 24), Format(24, 0, 0)};
  PixelFormatRequest r = Request(24);
  r.depthBits = 32;
  EXPECT_EQ(ChooseFormat(list.data(), int(list.size()), r), 2);
  r.depthBits = 20;  // as far from 16 as from 24: the deeper wins
  EXPECT_EQ(ChooseFormat(list.data(), int(list.size()), r), 2);
}

TEST(FormatChoice, PrefersTheScreensDepthOverAnExactBufferOfAnotherVisual) {
  std::vector<FormatInfo> list = {Format(24, 8, 24), Format(24, 0, 16)};
  list[0].screenDepth = false;
  EXPECT_EQ(ChooseFormat(list.data(), 2, Request(24)), 2);
}

TEST(FormatChoice, FailsOnlyWithoutADoubleBufferedRGBAWindowFormat) {
  std::vector<FormatInfo> list = {Format(24, 0, 24, 0, false), Format(24, 0, 24), Format(24, 0, 24)};
  list[1].window = false;  // a pbuffer-only configuration
  list[2].rgba = false;
  EXPECT_EQ(ChooseFormat(list.data(), 3, Request(24)), 0);
  EXPECT_EQ(ChooseFormat(list.data(), 0, Request(24)), 0);
  list.push_back(Format(15, 1, 16));  // poor, but it qualifies
  EXPECT_EQ(ChooseFormat(list.data(), 4, Request(24)), 4);
}

// Two candidates alike in all but one property: the one nearer the request
// wins in either order. The request wants no multisampling, alpha, stencil,
// accumulation or auxiliary buffers.
TEST(FormatChoice, OfTwoThatDifferInOnePropertyTheNearerWins) {
  const struct {
    const char* what;
    void (*worsen)(FormatInfo& f);
  } cases[] = {
      {"multisampled", [](FormatInfo& f) { f.samples = 4; }},
      {"slow", [](FormatInfo& f) { f.slow = true; }},
      {"DirectColor", [](FormatInfo& f) { f.trueColor = false; }},
      {"an accumulation buffer", [](FormatInfo& f) { f.accumBits = 64; }},
      {"auxiliary buffers", [](FormatInfo& f) { f.auxBuffers = 2; }},
      {"a stencil buffer", [](FormatInfo& f) { f.stencilBits = 8; }},
      {"another visual's depth", [](FormatInfo& f) { f.screenDepth = false; }},
  };
  for (const auto& c : cases) {
    const FormatInfo good = Format(24, 0, 24);
    FormatInfo worse = good;
    c.worsen(worse);
    const FormatInfo worseFirst[] = {worse, good}, goodFirst[] = {good, worse};
    EXPECT_EQ(ChooseFormat(worseFirst, 2, Request(24)), 2) << c.what;
    EXPECT_EQ(ChooseFormat(goodFirst, 2, Request(24)), 1) << c.what;
  }
}

}  // namespace
