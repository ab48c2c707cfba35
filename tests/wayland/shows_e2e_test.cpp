// korvella-wayland on several outputs: a show of its own on each (a child
// process per output), all ended together by one key, by the pointer going
// to another output, by SIGTERM, and by the parent's death; under --idle
// every run covers every output.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "wayland_harness.h"

namespace {

// Three outputs of three sizes in a row, the last of scale 2 (512 x 384
// points, 1024 x 768 pixels: as many as the first has).
const char* const kOutputs[] = {"HEADLESS-1", "HEADLESS-2", "HEADLESS-3"};
const int kWidths[] = {1024, 800, 1024};
const int kHeights[] = {768, 600, 768};

class WaylandShows : public WaylandTest {
 protected:
  int Outputs() const override { return 3; }
  int LayoutWidth() const override { return 1024 + 800 + 512; }
  std::string OutputConfig() const override {
    return "output HEADLESS-1 resolution 1024x768 position 0 0\n"
           "output HEADLESS-2 resolution 800x600 position 1024 0\n"
           "output HEADLESS-3 resolution 1024x768 position 1824 0 scale 2\n";
  }

  // Fireworks that change on every output, at its real pixels.
  void ExpectFireworksEverywhere() {
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(ShowsFireworks(kOutputs[i]));
      const Screenshot shot = compositor.Grab(kOutputs[i]);
      EXPECT_EQ(shot.width, kWidths[i]) << kOutputs[i];
      EXPECT_EQ(shot.height, kHeights[i]) << kOutputs[i];
    }
  }

  // The program with EGL failing in the shows of `outputs` (names, or `*`).
  bool LaunchRefusing(const std::string& outputs) {
    std::map<std::string, std::string> env = compositor.ClientEnvironment();
    env["LD_PRELOAD"] = EGL_REFUSAL_LIBRARY;
    env["EGL_REFUSE_OUTPUTS"] = outputs;
    return korvella.Start({KorvellaWayland(), "/s"}, compositor.folder, env);
  }

  // All black, the desktop's grey and the cursor nowhere.
  ::testing::AssertionResult TurnsBlack(const std::string& output) {
    Screenshot shot;
    if (PollUntil([&] { return (shot = compositor.Grab(output)).width > 0 && shot.CountNotBlack() == 0; }, kStartMs))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << output << ": " << shot.CountNotBlack() << " pixels not black";
  }

  bool DesktopEverywhere() {
    for (const char* output : kOutputs)
      if (compositor.Grab(output).CountColoured() != 0) return false;
    return true;
  }
};

TEST_F(WaylandShows, EachOutputHasItsOwnShowAndOneKeyEndsThemAll) {
  ASSERT_TRUE(Launch({"/s"}));
  const std::vector<pid_t> shows = Shows(3);
  ASSERT_EQ(shows.size(), 3u) << korvella.Stderr();
  ExpectFireworksEverywhere();
  // Drawn at real pixels on the scale-2 output: aligned 2 x 2 blocks differ
  // within, where a half-size picture scaled up would give one colour each.
  // Polled: between bursts a sky may be nearly dark, while a half-size
  // picture never has such a block.
  int mixed = 0;
  EXPECT_TRUE(PollUntil(
      [&] { return (mixed = compositor.Grab("HEADLESS-3").CountMixedBlocks(kTextBottom)) > kFireworks; }, kStartMs))
      << mixed << " mixed blocks on the scaled output";
  // Each its own scene: the landscape and sky come from the seed, so the
  // brightness grids of HEADLESS-1 and HEADLESS-3 (the same pixels) are
  // alike only when the seeds are. The fireworks move between two grabs,
  // so pixels differ even when one scene is drawn on both.
  std::vector<double> likeness;
  for (int i = 0; i < 12; ++i)
    likeness.push_back(SkyLikeness(compositor.Grab("HEADLESS-1"), compositor.Grab("HEADLESS-3")));
  std::sort(likeness.begin(), likeness.end());
  // One scene gave a median of 0.96 to 0.999, two scenes -0.1 to 0.64 (the
  // bursts gather in the middle of every sky, so two lean above 0).
  EXPECT_LT((likeness[5] + likeness[6]) / 2, 0.85)
      << "one scene on two outputs; likeness from " << likeness.front() << " to " << likeness.back();

  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs + 5000)) << "the key did not end the group";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  EXPECT_EQ(korvella.Stderr(), "");
  EXPECT_TRUE(AllEnded(shows));
  EXPECT_TRUE(PollUntil([&] { return DesktopEverywhere(); }, 5000)) << "a show's surface stayed";
}

// Resting 1 pixel from HEADLESS-1's right edge, a 2-pixel jiggle keeps
// every show; 3 pixels to the right cross to HEADLESS-2, a move too short
// for the close rule on either output, and end them all.
TEST_F(WaylandShows, ThePointerGoingToAnotherOutputEndsThemAll) {
  ASSERT_TRUE(input.Send("place 1022 300 " + std::to_string(LayoutWidth()) + " 768"));
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_EQ(Shows(3).size(), 3u) << korvella.Stderr();
  ASSERT_TRUE(ShowsFireworks("HEADLESS-1"));
  ASSERT_TRUE(ShowsFireworks("HEADLESS-2"));
  ASSERT_TRUE(input.Send("move -1 1"));
  ASSERT_TRUE(input.Send("move 1 -1"));
  EXPECT_FALSE(korvella.WaitExit(1500)) << "a jiggle ended it; " << korvella.Stderr();
  ASSERT_TRUE(input.Send("move 3 0"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs + 5000)) << "the pointer went to another output and nothing ended";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

// The settings file is read once, by the parent (its one warning), and
// written by nobody.
TEST_F(WaylandShows, SigtermEndsEveryShowAndAKilledParentLeavesNone) {
  const std::string settings = "[param]\ndetail=9\n";
  for (const std::string& folder : {compositor.folder.path + "/config", compositor.folder.path + "/config/korvella"}) {
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chown(folder.c_str(), Account().uid, Account().gid), 0);
  }
  std::ofstream(compositor.SettingsFile()) << settings;
  ASSERT_TRUE(Launch({"/s"}));
  std::vector<pid_t> shows = Shows(3);
  ASSERT_EQ(shows.size(), 3u) << korvella.Stderr();
  ASSERT_TRUE(ShowsFireworks("HEADLESS-2"));
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs + 5000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
  const std::string said = korvella.Stderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find("detail=9"), std::string::npos) << said;
  std::stringstream kept;
  kept << std::ifstream(compositor.SettingsFile()).rdbuf();
  EXPECT_EQ(kept.str(), settings);
  EXPECT_TRUE(AllEnded(shows));

  ASSERT_TRUE(Launch({"/s"}));
  shows = Shows(3);
  ASSERT_EQ(shows.size(), 3u) << korvella.Stderr();
  ASSERT_TRUE(ShowsFireworks("HEADLESS-3"));
  korvella.Signal(SIGKILL);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs));
  EXPECT_TRUE(AllEnded(shows));
  EXPECT_TRUE(PollUntil([&] { return DesktopEverywhere(); }, 5000)) << "a show's surface stayed";
}

// Each idle period's run covers every output, and ends on every one.
TEST_F(WaylandShows, IdleRunsCoverEveryOutput) {
  ASSERT_TRUE(Launch({"--idle", "2"}));
  ExpectFireworksEverywhere();
  ASSERT_TRUE(input.Send("key"));
  EXPECT_TRUE(PollUntil([&] { return DesktopEverywhere(); }, kInputCloseMs + 5000)) << "the key left a show";
  ExpectFireworksEverywhere();
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs + 5000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
  EXPECT_TRUE(PollUntil([&] { return DesktopEverywhere(); }, 5000)) << "a show outlived it";
}

// A show that cannot start (EGL fails in it) leaves its output black, under
// a black surface of the parent's (no cursor), with one line; the others go
// on, an output added whose show cannot start is black too, and the pointer
// going off the black surface to the next output (4 pixels, too short for
// the close rule there) ends the group, as it does off a show's.
TEST_F(WaylandShows, AnOutputWhoseShowCannotStartIsBlackAndTheOthersGoOn) {
  // The pointer 2 pixels into HEADLESS-2: its cursor is hidden there too.
  ASSERT_TRUE(input.Send("place 1026 300 " + std::to_string(LayoutWidth()) + " 768"));
  ASSERT_TRUE(LaunchRefusing("HEADLESS-2 HEADLESS-4"));
  ASSERT_TRUE(ShowsFireworks("HEADLESS-1")) << korvella.Stderr();
  ASSERT_TRUE(ShowsFireworks("HEADLESS-3")) << korvella.Stderr();
  EXPECT_TRUE(TurnsBlack("HEADLESS-2"));
  EXPECT_EQ(ChildrenOf(korvella.pid).size(), 2u);
  const std::string said = korvella.Stderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find("'HEADLESS-2'"), std::string::npos) << said;
  EXPECT_NE(said.find("EGL"), std::string::npos) << said;

  ASSERT_TRUE(compositor.Swaymsg({"create_output"}));
  EXPECT_TRUE(TurnsBlack("HEADLESS-4"));
  EXPECT_TRUE(PollUntil([&] { return LineCount(korvella.Stderr()) == 2; }, kStartMs)) << korvella.Stderr();
  EXPECT_NE(korvella.Stderr().find("'HEADLESS-4'"), std::string::npos) << korvella.Stderr();
  EXPECT_TRUE(ShowsFireworks("HEADLESS-1"));
  ASSERT_TRUE(korvella.Running()) << korvella.Stderr();

  const std::vector<pid_t> shows = ChildrenOf(korvella.pid);
  ASSERT_TRUE(input.Send("move -4 0"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs + 5000)) << "the pointer left the black output and nothing ended";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  EXPECT_TRUE(AllEnded(shows));
  EXPECT_TRUE(PollUntil([&] { return DesktopEverywhere(); }, 5000)) << "a surface stayed";
}

// No show can start anywhere (no EGL in any): one line and status 2, at
// once, not a run of black outputs.
TEST_F(WaylandShows, NoShowStartingAnywhereEndsTheRunWithOneLine) {
  ASSERT_TRUE(LaunchRefusing("*"));
  ASSERT_TRUE(korvella.WaitExit(kStartMs)) << "it sat on, black";
  EXPECT_TRUE(ExitedWith(korvella.status, 2)) << korvella.Stderr();
  const std::string said = korvella.Stderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find("EGL"), std::string::npos) << said;
  EXPECT_TRUE(DesktopEverywhere());
}

}  // namespace
