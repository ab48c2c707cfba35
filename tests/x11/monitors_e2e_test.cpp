// The daemon's windows on an X screen of two monitors: each window is the
// saver's whole screen, whether it covers a monitor, both, or a pane on one.
#include "xvfb_harness.h"  // first: gtest before Xlib

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "platform/host.h"

namespace {

constexpr int kStartMs = 60000;
constexpr int kTextBottom = 60;  // below the rate text
constexpr int kMonitorWidth = 1024, kHeight = 768;

std::string Id(Window window) {
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  return id;
}

class TwoMonitors : public KorvellaTest {
 protected:
  void SetUp() override {
    x.screen = "2048x768x24";
    KorvellaTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SetMonitor("left", 0) && SetMonitor("right", kMonitorWidth));
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(x.display, DefaultRootWindow(x.display), True, &count);
    XRRFreeMonitors(monitors);
    ASSERT_GE(count, 2) << "the server took no monitors";
  }

  bool SetMonitor(const char* name, int left) {
    XRRMonitorInfo* monitor = XRRAllocateMonitor(x.display, 0);
    if (!monitor) return false;
    monitor->name = XInternAtom(x.display, name, False);
    monitor->x = left;
    monitor->y = 0;
    monitor->width = kMonitorWidth;
    monitor->height = kHeight;
    monitor->mwidth = 270;  // about 96 dpi
    monitor->mheight = 203;
    XRRSetMonitor(x.display, DefaultRootWindow(x.display), monitor);
    XRRFreeMonitors(monitor);
    XSync(x.display, False);
    return true;
  }

  // Runs korvella in `target` and waits until it has cleared the window
  // black (the window's own grey or the root's weave gone) and drawn below
  // the rate text in each half of it: the picture is not confined to one.
  ::testing::AssertionResult DrawsInBothHalves(Window target, const std::vector<std::string>& args) {
    if (!Launch(args)) return ::testing::AssertionFailure() << "korvella did not start";
    bool left = false, right = false;
    PollUntil(
        [&] {
          Screenshot shot = x.Grab(target);
          if (!shot.Mostly(0)) return false;
          left = left || shot.CountLit(0, kTextBottom, shot.width / 2, shot.height) > 50;
          right = right || shot.CountLit(shot.width / 2, kTextBottom, shot.width, shot.height) > 50;
          return left && right;
        },
        kStartMs);
    korvella.Signal(SIGTERM);
    bool ended = korvella.WaitExit(5000);
    if (!left || !right)
      return ::testing::AssertionFailure()
             << "nothing drawn in the " << (left ? "right" : "left") << " half; " << korvella.Stderr();
    if (!ended) return ::testing::AssertionFailure() << "SIGTERM did not stop the run";
    return EndedBySignal(korvella.status, SIGTERM);
  }
};

// Half size makes the picture's place visible: 724x543 centred on the
// monitor, black margins around it. A picture sized or centred by the whole
// X screen lands off centre in the left monitor's window and runs over the
// right edge of the right one's.
TEST_F(TwoMonitors, EachMonitorsWindowGetsThePictureCentredOnIt) {
  ASSERT_TRUE(Prof_WriteString("param", "half", "1", "Kvconfig.ini"));
  // GL counts rows from the bottom, so the area spans rows 113 to 655.
  const int left = 150, right = 874, top = 113, bottom = 656;
  for (int monitor : {0, 1}) {
    SCOPED_TRACE(monitor ? "right monitor" : "left monitor");
    Window window = x.MakeWindow(monitor * kMonitorWidth, 0, kMonitorWidth, kHeight, 0x808080);
    ASSERT_TRUE(Launch({"-window-id", Id(window)}));
    Screenshot shot;
    ASSERT_TRUE(PollUntil(
        [&] {
          shot = x.Grab(window);
          return shot.Mostly(0) && shot.CountLit(left, top, right, bottom) > 50;
        },
        kStartMs))
        << "nothing drawn in the centred area; " << korvella.Stderr();
    for (int frame = 0; frame < 5; ++frame) {
      shot = x.Grab(window);
      ASSERT_FALSE(shot.rgb.empty());
      EXPECT_EQ(shot.CountLit(260, 0, kMonitorWidth, top - 1), 0) << "top margin, frame " << frame;
      EXPECT_EQ(shot.CountLit(0, kTextBottom, left - 1, kHeight), 0) << "left margin, frame " << frame;
      EXPECT_EQ(shot.CountLit(right + 1, 0, kMonitorWidth, kHeight), 0) << "right margin, frame " << frame;
      EXPECT_EQ(shot.CountLit(0, bottom + 1, kMonitorWidth, kHeight), 0) << "bottom margin, frame " << frame;
    }
    korvella.Signal(SIGTERM);
    ASSERT_TRUE(korvella.WaitExit(5000));
    EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
    korvella.Reset();
    XDestroyWindow(x.display, window);
  }
}

TEST_F(TwoMonitors, TheRootWindowSpansBothMonitors) {
  EXPECT_TRUE(DrawsInBothHalves(DefaultRootWindow(x.display), {"--root"}));
}

TEST_F(TwoMonitors, TheSettingsPaneOnAMonitorIsTheWholeScreen) {
  // Smaller than its monitor: the daemon's 565x317 pane, on the right one.
  // The live display fills the pane, not the corner of a monitor-sized picture.
  Window pane = x.MakeWindow(kMonitorWidth + 300, 200, 565, 317, 0x808080);
  EXPECT_TRUE(DrawsInBothHalves(pane, {"--root", "--window-id", Id(pane)}));
}

}  // namespace
