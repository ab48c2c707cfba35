// The draw pass's shortcuts change no pixel at any detail: korvella-render
// gives the same frames, byte for byte, with all of them as with none, at
// every detail level, with and without the landscape.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gl/render_tool.h"

namespace {

constexpr int kWidth = 320, kHeight = 240, kFrames = 160;
constexpr std::size_t kFrameBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;

class EveryDetail : public RenderToolFixture {
 protected:
  // Frames of 50 simulated ms: eight seconds, the display in full swing.
  std::FILE* Start(const std::string& config, const char* extra) {
    const std::string command = std::string(kRender) + " --size " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + " --frames " + std::to_string(kFrames) +
                                " --work-ms 50 --config '" + config + "' --raw-frames - " + extra;
    return popen(command.c_str(), "r");
  }
};

TEST_F(EveryDetail, ShortcutsChangeNoPixelWithOrWithoutTheLandscape) {
  for (int land = 0; land <= 1; ++land) {
    for (int detail = 1; detail <= 4; ++detail) {
      const std::string setting = "detail " + std::to_string(detail) + (land ? ", landscape" : "");
      SCOPED_TRACE(setting);
      const std::string config = dir_ + "/" + std::to_string(detail) + std::to_string(land);
      std::filesystem::create_directories(config);
      std::ofstream(config + "/Kvconfig.ini") << "[param]\ndetail=" << detail << "\nland=" << land << "\ngamma=10\n";
      std::FILE* shortcuts = Start(config, "");
      std::FILE* everything = Start(
          config, "--without-skipping --without-early-flush --without-dark-lights --without-flare-grouping "
                  "--without-state-sorting --without-flare-limits");
      ASSERT_NE(shortcuts, nullptr);
      ASSERT_NE(everything, nullptr);
      std::vector<unsigned char> a(kFrameBytes), b(kFrameBytes);
      int frames = 0, differing = 0, first = 0, lit = 0;
      for (; frames < kFrames; ++frames) {
        const bool gotShortcuts = std::fread(a.data(), 1, kFrameBytes, shortcuts) == kFrameBytes;
        const bool gotEverything = std::fread(b.data(), 1, kFrameBytes, everything) == kFrameBytes;
        if (!gotShortcuts || !gotEverything) break;
        for (std::size_t i = 0; i < kFrameBytes; i += 3 * 97) lit += a[i] + a[i + 1] + a[i + 2] > 60;
        if (std::memcmp(a.data(), b.data(), kFrameBytes) != 0 && differing++ == 0) first = frames + 1;
      }
      EXPECT_EQ(pclose(shortcuts), 0);
      EXPECT_EQ(pclose(everything), 0);
      EXPECT_EQ(frames, kFrames);
      // Something was drawn to compare.
      EXPECT_GT(lit, kFrames);
      EXPECT_EQ(differing, 0) << "from frame " << first;
    }
  }
}

}  // namespace
