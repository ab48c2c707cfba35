// The draw pass's shortcuts leave out only work that cannot change a pixel:
// korvella-render with each of them turned off gives the same frames, byte
// for byte, as with all of them on, at MAXIMUM with the landscape on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gl/render_tool.h"

namespace {

constexpr int kWidth = 256, kHeight = 192, kFrames = 250;
constexpr std::size_t kFrameBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;

class IdenticalPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kRender) GTEST_SKIP() << "korvella-render was not built";
    char pattern[] = "/tmp/korvella-identical-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ + "/Kvconfig.ini") << "[param]\ndetail=4\nland=1\ngamma=10\n";
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // Frames of 40 simulated ms: a dozen seconds of a busy display, the camera
  // turning and rising, bursts near and far, in and out of the view and fog.
  std::FILE* Start(const char* shortcuts) {
    const std::string command = std::string(kRender) + " --size " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + " --frames " + std::to_string(kFrames) +
                                " --work-ms 40 --config '" + dir_ + "' --raw-frames - " + shortcuts;
    return popen(command.c_str(), "r");
  }

  std::string dir_;
};

TEST_F(IdenticalPictures, ShortcutsChangeNoPixelAtMaximumWithTheLandscape) {
  struct Run {
    const char* shortcuts = "";
    std::FILE* out = nullptr;
    std::vector<unsigned char> frame;
    int differing = 0, firstDiffering = 0;
  };
  // The first sends everything: the reference.
  const char* const variants[] = {"--without-skipping --without-early-flush --without-dark-lights",
                                  "--without-early-flush --without-dark-lights",
                                  "--without-skipping --without-dark-lights",
                                  "--without-skipping --without-early-flush", ""};
  std::vector<Run> runs(std::size(variants));
  for (std::size_t k = 0; k < runs.size(); ++k) {
    Run& r = runs[k];
    r.shortcuts = variants[k];
    r.out = Start(r.shortcuts);
    ASSERT_NE(r.out, nullptr) << r.shortcuts;
    r.frame.resize(kFrameBytes);
  }
  int frames = 0, busyFrames = 0;
  for (; frames < kFrames; ++frames) {
    bool complete = true;
    for (Run& r : runs) complete = std::fread(r.frame.data(), 1, kFrameBytes, r.out) == kFrameBytes && complete;
    if (!complete) break;
    const std::vector<unsigned char>& reference = runs[0].frame;
    int lit = 0;
    for (std::size_t i = 0; i < kFrameBytes; i += 3) lit += reference[i] + reference[i + 1] + reference[i + 2] > 60;
    busyFrames += lit > kWidth * kHeight / 50;
    for (Run& r : runs)
      if (std::memcmp(r.frame.data(), reference.data(), kFrameBytes) != 0 && r.differing++ == 0)
        r.firstDiffering = frames + 1;
  }
  for (Run& r : runs) EXPECT_EQ(pclose(r.out), 0) << r.shortcuts;
  ASSERT_EQ(frames, kFrames);
  // The comparison means something only for a display in full swing.
  EXPECT_GT(busyFrames, kFrames / 2);
  for (const Run& r : runs)
    EXPECT_EQ(r.differing, 0) << "with '" << r.shortcuts << "' from frame " << r.firstDiffering;
}

}  // namespace
