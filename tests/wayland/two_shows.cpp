#include "two_shows.h"

#include <signal.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t kSkyPairs = 12;
// The median likeness of one sky drawn on two outputs of the same pixels
// was 0.96 to 0.999, of two skies -0.1 to 0.64 (the bursts gather in the
// middle of every sky, so the likeness of two leans above 0). On outputs of
// two sizes one sky gave only 0.76, too near the two skies' tail to tell
// them apart: the skies are compared only where the sizes are the same.
constexpr double kOneSky = 0.85;

}  // namespace

std::string CaseName(const TwoShowsCase& c) {
  const char* desktop = c.kind == CompositorKind::Kwin     ? "kwin"
                        : c.kind == CompositorKind::Mutter ? "mutter"
                                                           : "gnome_shell";
  const char* ending = c.ending == Ending::Key       ? "key"
                       : c.ending == Ending::Motion  ? "motion"
                       : c.ending == Ending::Window  ? "window"
                       : c.ending == Ending::Sigterm ? "sigterm"
                                                     : "sigkill";
  return std::string(desktop) + "_" + ending;
}

void TwoShowsTest::SetUp() {
  WaylandTest::SetUp();
  if (compositor.Gnome()) {
    ASSERT_TRUE(compositor.StartPipeWire()) << compositor.pipewire.Stderr();
  }
}

void TwoShowsTest::ExpectTwoSkies(const std::string& first, const std::string& second) {
  // Pairs of pictures in which both outputs have fireworks: by chance two
  // skies may have their brightest bursts in the same place for a second,
  // so the median decides.
  std::vector<double> likeness;
  PollUntil(
      [&] {
        const Screenshot a = compositor.Grab(first), b = compositor.Grab(second);
        if (a.CountColoured(kTextBottom) > kFireworks && b.CountColoured(kTextBottom) > kFireworks)
          likeness.push_back(SkyLikeness(a, b));
        return likeness.size() == kSkyPairs;
      },
      2 * kStartMs);
  ASSERT_EQ(likeness.size(), kSkyPairs) << "fireworks stopped on an output";
  std::sort(likeness.begin(), likeness.end());
  EXPECT_LT(likeness[kSkyPairs / 2], kOneSky) << "the two outputs show one sky";
}

void TwoShowsTest::ExpectShowsEndedTogether(const ShownOutput (&outputs)[2]) {
  const std::string quiet = outputs[1].name;
  Screenshot before;
  ASSERT_TRUE(PollUntil([&] { return (before = compositor.Grab(quiet)).width > 0; }, kStartMs))
      << "no picture of " << quiet << "; " << compositor.wireplumber.Stderr();
  ASSERT_TRUE(Launch({"/s"}));
  const std::vector<pid_t> shows = Shows(2);
  ASSERT_EQ(shows.size(), 2u) << korvella.Stderr();
  for (const ShownOutput& o : outputs) {
    ASSERT_TRUE(ShowsFireworks(o.name));
    const Screenshot shot = compositor.Grab(o.name);
    EXPECT_EQ(shot.width, o.width) << o.name;
    EXPECT_EQ(shot.height, o.height) << o.name;
    if (o.scaled) {
      EXPECT_GT(shot.CountThinDetail(), kThinStrokes) << o.name << " drawn at half its pixels and doubled";
    }
  }
  const Ending ending = GetParam().ending;
  // Once per desktop: its cost is many pictures.
  const bool sameSize = outputs[0].width == outputs[1].width && outputs[0].height == outputs[1].height;
  if (ending == Ending::Key && sameSize) ExpectTwoSkies(outputs[0].name, quiet);
  if (HasFatalFailure()) return;
  // mutter gives the keyboard to the window mapped last: the first show's
  // leave must not end the group.
  EXPECT_FALSE(korvella.WaitExit(1000)) << "the shows ended by themselves; " << korvella.Stderr();
  ASSERT_EQ(ChildrenOf(korvella.pid).size(), 2u) << "a show ended by itself; " << korvella.Stderr();

  ChildProcess dialog;
  if (ending == Ending::Key || ending == Ending::Motion) {
    ASSERT_TRUE(input.Send(ending == Ending::Key ? "key" : "move 60 40"));
    ASSERT_TRUE(korvella.WaitExit(kInputCloseMs + 5000)) << "the input did not end the group";
    EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  } else if (ending == Ending::Window) {
    ASSERT_TRUE(dialog.Start({KorvellaWayland(), "/c"}, compositor.folder, compositor.ClientEnvironment()));
    ASSERT_TRUE(korvella.WaitExit(kStartMs)) << "the shows stayed while another window had the keys";
    EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
    EXPECT_TRUE(dialog.Running()) << dialog.Stderr();
    dialog.Signal(SIGTERM);
    EXPECT_TRUE(dialog.WaitExit(5000));
  } else {
    const int signal = ending == Ending::Sigterm ? SIGTERM : SIGKILL;
    korvella.Signal(signal);
    ASSERT_TRUE(korvella.WaitExit(kSignalMs + 5000));
    EXPECT_TRUE(EndedBySignal(korvella.status, signal)) << korvella.Stderr();
  }
  if (ending != Ending::Sigkill) {
    // Without the layer shell, one line that other windows may stay above,
    // said once for all the shows.
    const std::string said = korvella.Stderr();
    EXPECT_EQ(LineCount(said), compositor.Gnome() ? 1 : 0) << said;
  }
  EXPECT_TRUE(AllEnded(shows));
  Screenshot after;
  EXPECT_TRUE(PollUntil([&] { return (after = compositor.Grab(quiet)).CountDifferent(before) == 0; }, 5000))
      << after.CountDifferent(before) << " pixels of " << quiet << " are not what it showed before";
}
