// The draw pass's shortcuts leave out only work that cannot change a pixel:
// korvella-render with each of them turned off gives the same frames, byte
// for byte, as with all of them on, at MAXIMUM with the landscape on; and,
// all on against all off, over long runs at every detail from several
// starts, where a slip in a rare case (a spark at the fog's edge) shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gl/render_tool.h"

namespace {

constexpr int kWidth = 256, kHeight = 192, kFrames = 250;
constexpr std::size_t kFrameBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;

class IdenticalPictures : public RenderToolFixture {
 protected:
  void SetUp() override {
    RenderToolFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::ofstream(dir_ + "/Kvconfig.ini") << "[param]\ndetail=4\nland=1\ngamma=10\n";
  }

  // Frames of 40 simulated ms: a dozen seconds of a busy display, the camera
  // turning and rising, bursts near and far, in and out of the view and fog.
  std::FILE* Start(const char* shortcuts) {
    const std::string command = std::string(kRender) + " --size " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + " --frames " + std::to_string(kFrames) +
                                " --work-ms 40 --config '" + dir_ + "' --raw-frames - " + shortcuts;
    return popen(command.c_str(), "r");
  }
};

TEST_F(IdenticalPictures, ShortcutsChangeNoPixelAtMaximumWithTheLandscape) {
  struct Run {
    std::string shortcuts;
    std::FILE* out = nullptr;
    std::vector<unsigned char> frame;
    int differing = 0, firstDiffering = 0;
  };
  // The first sends everything: the reference; then each shortcut alone
  // (the flare limits with the sorting they work in), then all of them.
  const char* const switches[] = {"--without-skipping",       "--without-early-flush",   "--without-dark-lights",
                                  "--without-flare-grouping", "--without-state-sorting", "--without-flare-limits"};
  constexpr int kSorting = 4, kLimits = 5;
  std::vector<std::string> variants;
  for (int alone = -1; alone < static_cast<int>(std::size(switches)); ++alone) {
    std::string v;
    for (int k = 0; k < static_cast<int>(std::size(switches)); ++k)
      if (k != alone && !(alone == kLimits && k == kSorting)) v += std::string(switches[k]) + " ";
    variants.push_back(v);
  }
  variants.push_back("");
  std::vector<Run> runs(std::size(variants));
  for (std::size_t k = 0; k < runs.size(); ++k) {
    Run& r = runs[k];
    r.shortcuts = variants[k];
    r.out = Start(r.shortcuts.c_str());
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
  for (const Run& r : runs) EXPECT_EQ(r.differing, 0) << "with '" << r.shortcuts << "' from frame " << r.firstDiffering;
}

// Thousands of frames at a size where they are cheap: a display whose
// bursts reach the fog's edge, the view's edges and the near plane in every
// way they can. All the shortcuts on against all of them off, two runs in
// step at a time; llvmpipe on one thread, as frames this small gain nothing
// from more. One test per detail, so that ctest can run them side by side;
// the fewer frames the dearer the detail (MAXIMUM costs five times LOW).
struct LongRun {
  int detail, frames;
};

class IdenticalPicturesLong : public IdenticalPictures, public ::testing::WithParamInterface<LongRun> {};

TEST_P(IdenticalPicturesLong, ShortcutsChangeNoPixelInLongRuns) {
  constexpr int kSmallWidth = 160, kSmallHeight = 120;
  constexpr std::size_t kSmallBytes = static_cast<std::size_t>(kSmallWidth) * kSmallHeight * 3;
  const int detail = GetParam().detail, kLongFrames = GetParam().frames;
  const auto start = [&](const char* tick, const char* shortcuts) {
    const std::string command = "LP_NUM_THREADS=0 " + std::string(kRender) + " --size " + std::to_string(kSmallWidth) +
                                "x" + std::to_string(kSmallHeight) + " --frames " + std::to_string(kLongFrames) +
                                " --work-ms 40 --config '" + dir_ + "' --detail " + std::to_string(detail) +
                                " --start-tick " + tick + " --raw-frames - " + shortcuts;
    return popen(command.c_str(), "r");
  };
  std::vector<unsigned char> reference(kSmallBytes), frame(kSmallBytes);
  for (const char* tick : {"33333", "250000", "6000000"}) {
    SCOPED_TRACE(std::string("start tick ") + tick);
    std::FILE* all = start(tick,
                           "--without-skipping --without-early-flush --without-dark-lights --without-flare-grouping "
                           "--without-state-sorting --without-flare-limits");
    std::FILE* none = start(tick, "");
    ASSERT_TRUE(all && none);
    int frames = 0, differing = 0, firstDiffering = 0;
    for (; frames < kLongFrames; ++frames) {
      if (std::fread(reference.data(), 1, kSmallBytes, all) != kSmallBytes ||
          std::fread(frame.data(), 1, kSmallBytes, none) != kSmallBytes)
        break;
      if (std::memcmp(frame.data(), reference.data(), kSmallBytes) != 0 && differing++ == 0)
        firstDiffering = frames + 1;
    }
    EXPECT_EQ(pclose(all), 0);
    EXPECT_EQ(pclose(none), 0);
    EXPECT_EQ(frames, kLongFrames);
    EXPECT_EQ(differing, 0) << "frames differ from frame " << firstDiffering;
  }
}

INSTANTIATE_TEST_SUITE_P(Details, IdenticalPicturesLong,
                         ::testing::Values(LongRun{1, 1500}, LongRun{2, 1200}, LongRun{3, 1000}, LongRun{4, 600}),
                         [](const ::testing::TestParamInfo<LongRun>& info) {
                           return "detail" + std::to_string(info.param.detail);
                         });

}  // namespace
