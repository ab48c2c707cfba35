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

TEST_F(WaylandIdle, StartsAfterTheIdleTimeEndsOnAKeyAndWaitsAgain) {
  const Clock::time_point launched = Clock::now();
  ASSERT_TRUE(Launch({"--idle", "2"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(compositor.Grab().CountColoured(), 0) << "drawing before the seat was idle for 2 s";
  ASSERT_TRUE(ShowsFireworks());
  EXPECT_GE(MsSince(launched), 2000);

  ASSERT_TRUE(input.Send("key"));
  const Clock::time_point pressed = Clock::now();
  EXPECT_TRUE(PollUntil([&] { return compositor.Grab().CountColoured() == 0; }, kInputCloseMs))
      << "the key did not end the run";
  EXPECT_TRUE(korvella.Running()) << "it stopped waiting: " << korvella.Stderr();
  // Nothing until the seat has been idle for 2 s again.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(compositor.Grab().CountColoured(), 0) << "started again before the seat was idle";
  ASSERT_TRUE(ShowsFireworks());
  EXPECT_GE(MsSince(pressed), 2000);

  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs + 1000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
  EXPECT_TRUE(PollUntil([&] { return compositor.Grab().CountColoured() == 0; }, 2000)) << "the run outlived it";
}

}  // namespace
