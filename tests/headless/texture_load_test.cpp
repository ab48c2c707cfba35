// Textures made from bitmap resources: the power-of-two cut, the row order
// and the channel order, checked against the decoded bitmap itself.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/posix/dc.h"
#include "render/texture.h"
#include "resources/resource_ids.h"

namespace {

TEST(TextureSide, CutsDownToAPowerOfTwo) {
  const struct {
    int bitmap, texture;
  } cases[] = {
      {1500, 1024}, {1024, 1024}, {1023, 512}, {512, 512}, {300, 256}, {128, 128}, {100, 64},
      {64, 64},     {63, 32},     {20, 16},    {16, 16},   {15, 8},    {1, 8},     {0, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(TextureSide(c.bitmap), c.texture) << c.bitmap;
}

TEST(LoadFromBitmap, CopiesTheTopLeftPartUpsideDown) {
  const struct {
    int id, bitmapWidth, bitmapHeight, width, height;
  } cases[] = {{IDB_PREVIEW, 100, 100, 64, 64}, {IDB_TITLE, 192, 96, 128, 64}};
  for (const auto& c : cases) {
    HostBitmap* bitmap = Res_LoadBitmap(c.id);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->width, c.bitmapWidth);
    ASSERT_EQ(bitmap->height, c.bitmapHeight);

    Texture texture;
    LoadFromBitmap(texture, nullptr, c.id);
    ASSERT_TRUE(texture.loaded);
    EXPECT_FALSE(texture.uploaded);
    ASSERT_EQ(texture.width, c.width) << c.id;
    ASSERT_EQ(texture.height, c.height) << c.id;

    int coloured = 0;  // pixels whose channels differ, so a swap would show
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // Texture row 0 is the lowest row of the bitmap's top-left width x height.
        const std::uint8_t* want = bitmap->pixels + ((c.height - 1 - y) * bitmap->width + x) * 3;
        const std::uint8_t* got = texture.pixels + (y * c.width + x) * 4;
        ASSERT_EQ(got[0], want[0]) << c.id << " " << x << "," << y;
        ASSERT_EQ(got[1], want[1]) << c.id << " " << x << "," << y;
        ASSERT_EQ(got[2], want[2]) << c.id << " " << x << "," << y;
        ASSERT_EQ(got[3], 255);
        coloured += want[0] != want[1] || want[1] != want[2];
      }
    }
    EXPECT_GT(coloured, 0) << c.id;
    Res_DeleteBitmap(bitmap);
  }
}

TEST(LoadFromBitmap, MissingResourceLeavesTheTextureEmpty) {
  Texture texture;
  LoadFromBitmap(texture, nullptr, 9999);
  EXPECT_FALSE(texture.loaded);
  EXPECT_EQ(texture.pixels, nullptr);
}

TEST(LoadFromBitmap, DisplayTexturesHaveTheirSizes) {
  const struct { int id, side; } cases[] = {{IDB_GLOW, 64}, {IDB_BIG_GLOW, 128}, {IDB_RING, 128}, {IDB_GROUND, 64}};
  for (const auto& c : cases) {
    Texture texture;
    LoadFromBitmap(texture, nullptr, c.id);
    LoadFromBitmap(texture, nullptr, c.id);  // a reload replaces the copy
    EXPECT_TRUE(texture.loaded) << c.id;
    EXPECT_EQ(texture.width, c.side) << c.id;
    EXPECT_EQ(texture.height, c.side) << c.id;
  }
}

}  // namespace
