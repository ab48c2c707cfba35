// korvella-wayland --idle: the saver starts when the seat has been idle that
// long, ends on input, and starts again after the next idle period.
#include <signal.h>

#include <chrono>
#include <thread>

#include "wayland_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

int MsSince(Clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

using WaylandIdle = WaylandTest;

// The saver's first frames are a black sky with no fireworks yet: what
// shows it is absent is the compositor's own background, all but the cursor.
bool DesktopShows(const Compositor& compositor, std::uint32_t background) {
  return compositor.Grab().CountOtherThan(background) < 1000;
}

TEST_F(WaylandIdle, StartsAfterTheIdleTimeEndsOnAKeyAndWaitsAgain) {
  const Screenshot empty = compositor.Grab();
  ASSERT_GT(empty.width, 0);
  const auto desktopShows = [&] { return DesktopShows(compositor, empty.At(0, 0)); };
  const Clock::time_point launched = Clock::now();
  ASSERT_TRUE(Launch({"--idle", "2"}));
  while (MsSince(launched) < 1600) {
    ASSERT_TRUE(desktopShows()) << "showing " << MsSince(launched) << " ms after the start";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(ShowsFireworks());
  EXPECT_GE(MsSince(launched), 2000);

  ASSERT_TRUE(input.Send("key"));
  const Clock::time_point pressed = Clock::now();
  EXPECT_TRUE(PollUntil(desktopShows, kInputCloseMs)) << "the key did not end the run";
  EXPECT_TRUE(korvella.Running()) << "it stopped waiting: " << korvella.Stderr();
  // Nothing until the seat has been idle for 2 s again: a run that came
  // back at once would show within this.
  while (MsSince(pressed) < 1600) {
    ASSERT_TRUE(desktopShows()) << "started again " << MsSince(pressed) << " ms after the key";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(ShowsFireworks());
  EXPECT_GE(MsSince(pressed), 2000);

  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs + 1000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
  EXPECT_TRUE(PollUntil(desktopShows, 2000)) << "the run outlived it";
}

// Without --idle it is what the desktop's idle tool starts, as the README
// tells sway users: swayidle -w timeout N 'korvella-wayland /s'.
TEST_F(WaylandIdle, SwayidleStartsTheSaverAndAKeyEndsIt) {
  const Screenshot empty = compositor.Grab();
  ASSERT_GT(empty.width, 0);
  ChildProcess swayidle;
  ASSERT_TRUE(swayidle.Start({SWAYIDLE_BINARY, "-w", "timeout", "1", KorvellaWayland() + " /s"}, compositor.folder,
                             compositor.ClientEnvironment()));
  ASSERT_TRUE(ShowsFireworks()) << swayidle.Stderr();
  ASSERT_TRUE(input.Send("key"));
  EXPECT_TRUE(PollUntil([&] { return DesktopShows(compositor, empty.At(0, 0)); }, kInputCloseMs))
      << "the key did not end the saver";
  EXPECT_TRUE(swayidle.Running()) << swayidle.Stderr();
}

}  // namespace
