// korvella-wayland against KWin, KDE Plasma's compositor, on its virtual
// backend: closing on input (through KWin's fake input protocol) but not on
// a jiggle, and --idle through ext_idle_notifier_v1, which KWin offers
// besides the older KDE idle protocol and the saver takes first. That the
// saver draws is seen by its swap count.
#include <signal.h>

#include <string>

#include "wayland_harness.h"

namespace {

class KwinE2E : public WaylandTest {
 protected:
  CompositorKind Kind() const override { return CompositorKind::Kwin; }
};

class KwinOutputs : public KwinE2E {
 protected:
  int Outputs() const override { return 2; }
};

// Two outputs, --output the first: fireworks that change there, the second all black,
// the cursor over it hidden too. KWin's own desktop is black here, but its
// cursor is not.
TEST_F(KwinOutputs, FireworksOnOneBlackOnTheOther) {
  ASSERT_TRUE(input.Send("place 1400 300 2048 768"));
  const Screenshot desktop = compositor.Grab("Virtual-1");
  ASSERT_GT(desktop.width, 0);
  ASSERT_GT(desktop.CountNotBlack(), 0) << "the cursor never shows in a screenshot, so its hiding cannot be seen";
  ASSERT_TRUE(Launch({"/s", "--output", "Virtual-0"}));
  EXPECT_TRUE(ShowsFireworks("Virtual-0"));
  Screenshot black;
  EXPECT_TRUE(PollUntil([&] { return (black = compositor.Grab("Virtual-1")).width > 0 && black.CountNotBlack() == 0; },
                        5000))
      << black.CountNotBlack() << " pixels not black on the second output (the cursor, or the desktop)";
  EXPECT_EQ(korvella.Stderr(), "");
}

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

INSTANTIATE_TEST_SUITE_P(Inputs, KwinCloses, ::testing::Values("key", "click", "move 60 40"),
                         [](const auto& info) { return std::string(info.index == 0 ? "key" : info.index == 1 ? "button" : "motion"); });

// --idle 2: nothing for 1.6 s, a run after 2 s; a key ends it while the
// program waits on, and the next idle period starts the next run.
TEST_F(KwinE2E, IdleStartsARunAfterTheIdlePeriodAndWaitsAgainAfterAKey) {
  ExpectIdleRunsAndWaitsAgain(20);
  EXPECT_EQ(korvella.Stderr(), "");
}

}  // namespace
