// korvella-wayland against KWin, KDE Plasma's compositor, on its virtual
// backend: closing on input (through KWin's fake input protocol) but not on
// a jiggle, and --idle through ext_idle_notifier_v1, which KWin offers
// besides the older KDE idle protocol and the saver takes first. That the
// saver draws is seen by its swap count.
#include <signal.h>

#include <string>

#include "two_shows.h"
#include "wayland_harness.h"

namespace {

class KwinE2E : public WaylandTest {
 protected:
  CompositorKind Kind() const override { return CompositorKind::Kwin; }
};

// Two outputs, Virtual-1 of scale 2: the saver on the output named, in that
// output's own pixels, the other all black, the cursor over it hidden too.
// KWin's own desktop is black here, but its cursor is not.
struct NamedOutput {
  const char* saver;
  const char* black;
  const char* place;  // the pointer over the black one
};

class KwinOutputs : public KwinE2E, public ::testing::WithParamInterface<NamedOutput> {
 protected:
  int Outputs() const override { return 2; }
};

TEST_P(KwinOutputs, TheSaverOnTheOutputNamedTheOtherBlack) {
  const NamedOutput& c = GetParam();
  ASSERT_TRUE(input.Send(c.place));
  const Screenshot desktop = compositor.Grab(c.black);
  ASSERT_GT(desktop.width, 0);
  ASSERT_GT(desktop.CountNotBlack(), 0) << "the cursor never shows in a screenshot, so its hiding cannot be seen";
  ASSERT_TRUE(Launch({"/s", "--output", c.saver}));
  EXPECT_TRUE(ShowsFireworks(c.saver));
  const Screenshot shot = compositor.Grab(c.saver);
  EXPECT_EQ(shot.width, 1024);
  EXPECT_EQ(shot.height, 768);
  EXPECT_GT(shot.CountThinDetail(), kThinStrokes) << "drawn at half the pixels and doubled";
  Screenshot black;
  EXPECT_TRUE(
      PollUntil([&] { return (black = compositor.Grab(c.black)).width > 0 && black.CountNotBlack() == 0; }, 5000))
      << black.CountNotBlack() << " pixels not black on " << c.black << " (the cursor, or the desktop)";
  EXPECT_EQ(korvella.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Choices, KwinOutputs,
                         ::testing::Values(NamedOutput{"Virtual-0", "Virtual-1", "place 1300 200 1536 768"},
                                           NamedOutput{"Virtual-1", "Virtual-0", "place 500 300 1536 768"}),
                         [](const auto& info) { return std::string(info.index == 0 ? "first" : "scaled"); });

// /s: a show on each output, Virtual-1's drawn at its real pixels.
class KwinShows : public TwoShowsTest {};

TEST_P(KwinShows, OneOnEachOutputEndedTogether) {
  ExpectShowsEndedTogether({{"Virtual-0", 1024, 768, false}, {"Virtual-1", 1024, 768, true}});
}

INSTANTIATE_TEST_SUITE_P(Endings, KwinShows,
                         ::testing::Values(TwoShowsCase{CompositorKind::Kwin, Ending::Key},
                                           TwoShowsCase{CompositorKind::Kwin, Ending::Motion},
                                           TwoShowsCase{CompositorKind::Kwin, Ending::Sigterm},
                                           TwoShowsCase{CompositorKind::Kwin, Ending::Sigkill}),
                         [](const auto& info) { return CaseName(info.param); });

class KwinCloses : public KwinE2E, public ::testing::WithParamInterface<const char*> {};

TEST_P(KwinCloses, OnInputButNotOnAJiggle) {
  ASSERT_TRUE(LaunchCounted({"/s"}));
  ASSERT_TRUE(PollUntil([&] { return Swaps() >= 20 || !korvella.Running(); }, kStartMs));
  ASSERT_TRUE(korvella.Running()) << korvella.Stderr();
  ASSERT_TRUE(input.Send("move 2 1"));
  ASSERT_TRUE(input.Send("move -2 2"));
  EXPECT_FALSE(korvella.WaitExit(1000)) << "closed on a 2-pixel move; " << korvella.Stderr();
  ASSERT_TRUE(input.Send(GetParam()));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << GetParam() << " did not close the saver in time";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Inputs, KwinCloses, ::testing::Values("key", "click", "move 60 40"), [](const auto& info) {
  return std::string(info.index == 0 ? "key" : info.index == 1 ? "button" : "motion");
});

// --idle 2: nothing for 1.6 s, a run after 2 s; a key ends it while the
// program waits on, and the next idle period starts the next run.
TEST_F(KwinE2E, IdleStartsARunAfterTheIdlePeriodAndWaitsAgainAfterAKey) {
  ExpectIdleRunsAndWaitsAgain(20);
  EXPECT_EQ(korvella.Stderr(), "");
}

}  // namespace
