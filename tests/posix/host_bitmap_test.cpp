// The embedded bitmaps as the saver reads them: through a memory context,
// pixel by pixel, row 0 at the top; and the clipped copy into a window.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/posix/dc.h"
#include "resources/resource_ids.h"

namespace {

// The channels are unpacked with red in the low byte. A colour that is not grey records a failure
// but does not stop the test, and its red value is still returned.
int Grey(std::uint32_t colour) {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  EXPECT_TRUE(r == g && g == b) << std::hex << colour;
  return r;
}

// Owns one decoded bitmap and the memory context it is selected into, for the length of a scope.
// The members are initialised in declaration order, so the bitmap exists before the constructor
// body selects it. The destructor deletes the context first, so that no context still has the
// bitmap selected when it goes.
struct Loaded {
  HostBitmap* bitmap;
  HDC dc;
  explicit Loaded(int id) : bitmap(Res_LoadBitmap(id)), dc(Dc_CreateMemory()) { Dc_SelectBitmap(dc, bitmap); }
  ~Loaded() {
    Dc_DeleteMemory(dc);
    Res_DeleteBitmap(bitmap);
  }
};

TEST(HostBitmap, EveryResourceDecodesAtItsSize) {
  const struct {
    int id, width, height;
  } cases[] = {{IDB_PREVIEW, 100, 100}, {IDB_TITLE, 192, 96}, {IDB_GLOW, 64, 64},    {IDB_BIG_GLOW, 128, 128},
               {IDB_RING, 128, 128},    {IDB_GROUND, 64, 64}, {IDB_GRADIENT, 64, 64}};
  for (const auto& c : cases) {
    Loaded b(c.id);
    ASSERT_NE(b.bitmap, nullptr) << c.id;
    int w = 0, h = 0;
    Dc_GetBitmapSize(b.dc, &w, &h);
    EXPECT_EQ(w, c.width) << c.id;
    EXPECT_EQ(h, c.height) << c.id;
  }
  EXPECT_EQ(Res_LoadBitmap(4242), nullptr);

  // The palettised preview the right way up: the flower's heart above, its stem below.
  Loaded flower(IDB_PREVIEW);
  const std::uint32_t heart = Dc_GetPixel(flower.dc, 50, 40), stem = Dc_GetPixel(flower.dc, 55, 90);
  EXPECT_GT(heart & 0xFF, 200u);
  EXPECT_GT((heart >> 8) & 0xFF, 120u);
  EXPECT_LT((heart >> 16) & 0xFF, 100u);
  EXPECT_GT((stem >> 8) & 0xFF, 2 * (stem & 0xFF));
  EXPECT_EQ(Dc_GetPixel(flower.dc, 0, 0), 0u);
}

TEST(HostBitmap, TexturesHaveTheirShapes) {
  {
    Loaded glow(IDB_GLOW);
    EXPECT_GE(Grey(Dc_GetPixel(glow.dc, 32, 32)), 245);
    // 16 pixels right of the centre is half the 32-pixel radius, where the glow has fallen to
    // about half of 255.
    EXPECT_NEAR(Grey(Dc_GetPixel(glow.dc, 48, 32)), 128, 10);
    EXPECT_LE(Grey(Dc_GetPixel(glow.dc, 63, 32)), 8);
    EXPECT_EQ(Grey(Dc_GetPixel(glow.dc, 0, 0)), 0);
  }
  {
    Loaded big(IDB_BIG_GLOW);
    // Each pair is a distance from the centre at 64 and the grey expected there.
    const int expected[][2] = {{0, 255}, {16, 157}, {32, 78}, {48, 28}, {63, 0}};
    for (const auto& e : expected) EXPECT_NEAR(Grey(Dc_GetPixel(big.dc, 64 + e[0], 64)), e[1], 6) << e[0];
  }
  {
    Loaded ring(IDB_RING);
    // The same pairs, measured downwards here: dark at the centre, bright around 40, dark again by
    // 58.
    const int expected[][2] = {{0, 0}, {20, 0}, {40, 129}, {58, 0}};
    for (const auto& e : expected) EXPECT_NEAR(Grey(Dc_GetPixel(ring.dc, 64, 64 + e[0])), e[1], 4) << e[0];
  }
  {
    Loaded ground(IDB_GROUND);
    // Starting from the opposite extremes lets the first pixel set both bounds.
    int low = 255, high = 0;
    long sum = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const int v = Grey(Dc_GetPixel(ground.dc, x, y));
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
      }
    EXPECT_EQ(low, 76);
    EXPECT_EQ(high, 253);
    EXPECT_NEAR(sum / 4096.0, 180, 5);
  }
}

TEST(HostBitmap, RowZeroIsTheTopAndRedIsTheLowByte) {
  Loaded gradient(IDB_GRADIENT);  // purple at the top, black at the bottom
  const std::uint32_t top = Dc_GetPixel(gradient.dc, 10, 0);
  EXPECT_GT(top & 0xFF, 100u);
  EXPECT_GT((top >> 16) & 0xFF, 100u);
  EXPECT_LT((top >> 8) & 0xFF, 40u);
  EXPECT_EQ(Dc_GetPixel(gradient.dc, 10, 63), 0u);
  // The image is 64 wide, so x = 64 is the first column past the right edge. The result there
  // differs from the 0 that a black pixel gives.
  EXPECT_EQ(Dc_GetPixel(gradient.dc, 64, 0), 0xFFFFFFFFu);  // outside
  EXPECT_EQ(Dc_GetPixel(gradient.dc, -1, 0), 0xFFFFFFFFu);
}

TEST(HostBitmap, CopyIsClippedByBothBitmaps) {
  HostBitmap* source = CreateSurfaceBitmap(4, 3);
  // Red holds 1 to 12 in row order, three bytes to a pixel, which leaves 0 to mean that nothing
  // was copied.
  for (int i = 0; i < 4 * 3; ++i) source->pixels[i * 3] = static_cast<std::uint8_t>(i + 1);
  const struct {
    int x, y, w, h, sx, sy;
    const char* expected;  // the target's red channel, row by row, '.' for 0
  } cases[] = {
      {0, 0, 4, 3, 0, 0, "1234.|5678.|9abc."},
      {2, 1, 4, 3, 0, 0, ".....|..123|..567"},  // right and bottom clipped by the target
      {-1, -1, 4, 3, 0, 0, "678..|abc..|....."},
      {0, 0, 5, 5, 2, 1, "78...|bc...|....."},  // clipped by the source
      {0, 0, 2, 2, -1, 0, ".1...|.5...|....."},
      {5, 0, 2, 2, 0, 0, ".....|.....|....."},
  };
  // In the third case the target's (0, 0) takes the source's (1, 1), which is pixel 1 * 4 + 1 = 5
  // and holds 6, so the first row reads "678..".
  for (const auto& c : cases) {
    // A new target for each case keeps pixels of an earlier copy out of the result.
    HostBitmap* target = CreateSurfaceBitmap(5, 3);
    BlitBitmap(*target, c.x, c.y, c.w, c.h, *source, c.sx, c.sy);
    std::string got;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const int v = target->pixels[(y * 5 + x) * 3];
        got += v == 0 ? '.' : "0123456789abc"[v];
      }
      if (y < 2) got += '|';
    }
    EXPECT_EQ(got, c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.sx << "," << c.sy;
    Res_DeleteBitmap(target);
  }
  Res_DeleteBitmap(source);
}

}  // namespace
