// The module's bitmap resources through host.h on Win32: each is found by
// its number, loaded as a device-independent section at its own size, and
// read pixel by pixel, row 0 at the top, exactly as the BMP file holds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include <stb_image.h>

#include "platform/host.h"
#include "resources/resource_ids.h"

namespace {

struct BitmapCase {
  int id, width, height;
};

class ModuleBitmap : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(ModuleBitmap, ReadsAsTheFileDoes) {
  const BitmapCase& c = GetParam();
  const std::string file = std::string(KORVELLA_RESOURCES) + "/" + std::to_string(c.id) + ".bmp";
  int w = 0, h = 0, channels = 0;
  stbi_uc* expected = stbi_load(file.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(expected, nullptr) << file;
  ASSERT_EQ(w, c.width);
  ASSERT_EQ(h, c.height);

  HostBitmap* bitmap = Res_LoadBitmap(c.id);
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section))
      << "not a device-independent section";
  HDC memory = Dc_CreateMemory();
  Dc_SelectBitmap(memory, bitmap);
  int width = 0, height = 0;
  Dc_GetBitmapSize(memory, &width, &height);
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const stbi_uc* p = expected + (y * w + x) * 3;
      const std::uint32_t want = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
      if (Dc_GetPixel(memory, x, y) != want && wrong++ < 3)
        ADD_FAILURE() << c.id << " at " << x << "," << y << ": " << std::hex << Dc_GetPixel(memory, x, y)
                      << " instead of " << want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Dc_GetPixel(memory, -1, 0), CLR_INVALID);
  EXPECT_EQ(Dc_GetPixel(memory, c.width, 0), CLR_INVALID);
  Dc_DeleteMemory(memory);
  Res_DeleteBitmap(bitmap);
  stbi_image_free(expected);
}

INSTANTIATE_TEST_SUITE_P(Resources, ModuleBitmap,
                         ::testing::Values(BitmapCase{IDB_PREVIEW, 100, 100}, BitmapCase{IDB_TITLE, 192, 96},
                                           BitmapCase{IDB_GLOW, 64, 64}, BitmapCase{IDB_BIG_GLOW, 128, 128},
                                           BitmapCase{IDB_RING, 128, 128}, BitmapCase{IDB_GROUND, 64, 64},
                                           BitmapCase{IDB_GRADIENT, 64, 64}));

TEST(ModuleResources, NamesTheSaverAndHasNoBitmapByAnyOtherNumber) {
  char name[64] = {};
  // String 1 is the name Windows shows for a screen saver in its list.
  ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), 1, name, sizeof name), 0);
  EXPECT_STREQ(name, "Korvella");
  EXPECT_EQ(Res_LoadBitmap(106), nullptr);
  // By number, never under a string name.
  EXPECT_EQ(FindResourceA(nullptr, "IDB_PREVIEW", MAKEINTRESOURCEA(2)), nullptr);
  // Resource type 2 is a bitmap and type 5 a dialog.
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(IDB_PREVIEW), MAKEINTRESOURCEA(2)), nullptr);
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_CONFIG), MAKEINTRESOURCEA(5)), nullptr);
}

}  // namespace
