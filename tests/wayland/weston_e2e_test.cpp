// korvella-wayland against weston, as a window on an Xvfb of its own: no
// layer shell, so a full-screen toplevel that covers the output (weston's
// panel included), closes on input, and ends when a new window takes the
// keyboard.
#include <signal.h>

#include <string>

#include "wayland_harness.h"

namespace {

class WestonE2E : public WaylandTest {
 protected:
  CompositorKind Kind() const override { return CompositorKind::Weston; }
  // Its shell (the panel, the focus) is up once the desktop is drawn.
  void SetUp() override {
    WaylandTest::SetUp();
    ASSERT_TRUE(PollUntil([&] { return compositor.Grab().CountNotBlack() > 1024 * 768 / 2; }, kStartMs))
        << "weston's desktop stays black";
  }
};

// weston's desktop (its background and the panel along the top) is not
// black; over the saver's sky, which is, only fireworks are not.
TEST_F(WestonE2E, CoversTheOutputAndClosesOnInput) {
  const int pixels = 1024 * 768;
  const Screenshot desktop = compositor.Grab();
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_TRUE(ShowsFireworks());
  const Screenshot shot = compositor.Grab();
  EXPECT_EQ(shot.width, 1024);
  EXPECT_EQ(shot.height, 768);
  EXPECT_LT(shot.CountNotBlack(), pixels / 4) << "the desktop shows beside the saver";
  ASSERT_TRUE(input.Send("move 2 1"));
  ASSERT_TRUE(input.Send("move -2 2"));
  EXPECT_FALSE(korvella.WaitExit(1000)) << "closed on a 2-pixel move; " << korvella.Stderr();
  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << "a key did not close the saver in time";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

TEST_F(WestonE2E, AWindowThatTakesTheFocusEndsTheRun) {
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_TRUE(ShowsFireworks());
  ChildProcess dialog;
  ASSERT_TRUE(dialog.Start({KorvellaWayland(), "/c"}, compositor.folder, compositor.ClientEnvironment()));
  EXPECT_TRUE(korvella.WaitExit(kStartMs)) << "the saver stayed while another window had the keys";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  dialog.Signal(SIGTERM);
  EXPECT_TRUE(dialog.WaitExit(5000));
}

// Two outputs: a full-screen window on each, each taking the keyboard from
// the other as it maps; neither ends for that, and one key ends both.
class WestonOutputs : public WestonE2E {
 protected:
  int Outputs() const override { return 2; }
};

TEST_F(WestonOutputs, AShowOnEachAndAKeyEndsBoth) {
  ASSERT_TRUE(Launch({"/s"}));
  // weston's screenshot holds both outputs side by side.
  const auto half = [](const Screenshot& shot, int which) {
    Screenshot part;
    part.width = shot.width / 2;
    part.height = shot.height;
    for (int y = 0; y < shot.height; ++y) {
      const auto row = shot.rgb.begin() + static_cast<std::ptrdiff_t>(y) * shot.width + which * part.width;
      part.rgb.insert(part.rgb.end(), row, row + part.width);
    }
    return part;
  };
  Screenshot first;
  ASSERT_TRUE(PollUntil(
      [&] {
        first = compositor.Grab();
        return first.width == 2048 && half(first, 0).CountColoured(kTextBottom) > kFireworks &&
               half(first, 1).CountColoured(kTextBottom) > kFireworks &&
               half(first, 0).CountNotBlack() < 1024 * 768 / 4 && half(first, 1).CountNotBlack() < 1024 * 768 / 4;
      },
      kStartMs))
      << "no fireworks on both outputs (" << first.width << " x " << first.height << ", "
      << (first.width ? half(first, 0).CountColoured(kTextBottom) : 0) << " and "
      << (first.width ? half(first, 1).CountColoured(kTextBottom) : 0) << " coloured, "
      << ChildrenOf(korvella.pid).size() << " shows, " << (korvella.Running() ? "running" : "ended") << " "
      << korvella.status << "); " << korvella.Stderr();
  EXPECT_TRUE(PollUntil(
      [&] {
        const Screenshot next = compositor.Grab();
        return half(next, 0).CountDifferent(half(first, 0)) > kFireworks &&
               half(next, 1).CountDifferent(half(first, 1)) > kFireworks;
      },
      5000));
  EXPECT_EQ(ChildrenOf(korvella.pid).size(), 2u)
      << "a show ended as the other took the keyboard; " << korvella.Stderr();
  ASSERT_TRUE(korvella.Running()) << korvella.Stderr();
  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs + 5000)) << "a key did not end the shows";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

}  // namespace
