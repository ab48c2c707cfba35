// Textures made from bitmap resources: the power-of-two cut, the row order
// and the channel order, checked against the decoded bitmap itself.
#include <gtest/gtest.h>

#include "platform/common/dc.h"
#include "platform/host.h"
#include "render/texture.h"
#include "resources/resource_ids.h"

namespace {

TEST(TextureSide, CutsDownToAPowerOfTwo) {
  const struct {
    int bitmap, texture;
  } cases[] = {
      {1500, 1024}, {1024, 1024}, {1023, 512}, {512, 512}, {300, 256}, {128, 128},
      {100, 64},    {64, 64},     {63, 32},    {20, 16},   {16, 16},   {15, 8},
      {1, 8},       {0, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(TextureSide(c.bitmap), c.texture) << c.bitmap;
}

TEST(LoadFromBitmap, CopiesTheTopLeftPartUpsideDown) {
  HostBitmap* bitmap = Res_LoadBitmap(IDB_PREVIEW);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->width, 100);
  ASSERT_EQ(bitmap->height, 100);

  Texture texture;
  LoadFromBitmap(texture, nullptr, IDB_PREVIEW);
  ASSERT_TRUE(texture.loaded);
  EXPECT_FALSE(texture.uploaded);
  ASSERT_EQ(texture.width, 64);
  ASSERT_EQ(texture.height, 64);

  int coloured = 0;  // pixels whose channels differ, so a swap would show
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Texture row 0 is the lowest row of the bitmap's top-left 64 x 64.
      const std::uint8_t* want = bitmap->pixels + ((63 - y) * bitmap->width + x) * 3;
      const std::uint8_t* got = texture.pixels + (y * 64 + x) * 4;
      ASSERT_EQ(got[0], want[0]) << x << "," << y;
      ASSERT_EQ(got[1], want[1]) << x << "," << y;
      ASSERT_EQ(got[2], want[2]) << x << "," << y;
      ASSERT_EQ(got[3], 255);
      coloured += want[0] != want[1] || want[1] != want[2];
    }
  }
  EXPECT_GT(coloured, 0);
  Res_DeleteBitmap(bitmap);
}

TEST(LoadFromBitmap, MissingResourceLeavesTheTextureEmpty) {
  Texture texture;
  LoadFromBitmap(texture, nullptr, 9999);
  EXPECT_FALSE(texture.loaded);
  EXPECT_EQ(texture.pixels, nullptr);
}

TEST(LoadFromBitmap, DisplayTexturesHaveTheirSizes) {
  const struct {
    int id, side;
  } cases[] = {{IDB_GLOW, 64}, {IDB_BIG_GLOW, 128}, {IDB_RING, 128}, {IDB_GROUND, 64}};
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
