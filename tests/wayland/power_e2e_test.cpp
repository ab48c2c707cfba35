// No drawing nobody sees: while the compositor shows none of its frames the
// saver stops drawing and stops using the CPU, still closes on a key, and
// draws again at once when shown. A sway nested in a headless one, its
// output's window hidden in the outer session: the nested sway then stops
// repainting, as for an output turned off (sway 1.7 refuses `dpms off` on
// both its headless and its Wayland backend).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "wayland_harness.h"

namespace {

class WaylandPower : public NestedSwayTest {
 protected:
  // Hides the nested output's window in the outer session (on a workspace
  // not shown), or shows it again.
  bool Show(bool on) {
    return outer.Swaymsg({"[title=\"wlroots - WL-1\"]", "move", "to", "workspace", on ? "1" : "2"});
  }

  // The run's CPU time so far (user and system), in clock ticks.
  long CpuTicks() const {
    std::ifstream stat("/proc/" + std::to_string(korvella.pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');  // the name may hold spaces
    if (end == std::string::npos) return -1;
    long utime = 0, stime = 0;
    // Fields 3.. after the name: state, then 10 numbers, then utime, stime.
    if (std::sscanf(line.c_str() + end + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2)
      return -1;
    return utime + stime;
  }

  // Swaps and CPU ticks over a window of `ms`.
  struct Usage {
    unsigned long swaps;
    long ticks;
  };
  Usage Measure(int ms) {
    const unsigned long swaps = Swaps();
    const long ticks = CpuTicks();
    usleep(ms * 1000);  // a measuring window, not a wait for anything
    return {Swaps() - swaps, CpuTicks() - ticks};
  }
  // Polls until no swap came for `quietMs`.
  bool SwapsStop(int quietMs, int timeoutMs) {
    unsigned long last = Swaps();
    int quiet = 0;
    return PollUntil(
        [&] {
          const unsigned long now = Swaps();
          quiet = now == last ? quiet + 100 : 0;
          last = now;
          return quiet >= quietMs;
        },
        timeoutMs);
  }
};

constexpr int kWindowMs = 2000;

TEST_F(WaylandPower, AHiddenOutputStopsDrawingAndCpuAndShowingResumesAtOnce) {
  ASSERT_TRUE(LaunchCounted({"/s"}));
  ASSERT_TRUE(ShowsFireworks("WL-1"));
  const Usage shown = Measure(kWindowMs);
  std::printf("shown:  %lu swaps, %ld CPU ticks in %d ms\n", shown.swaps, shown.ticks, kWindowMs);
  EXPECT_GT(shown.swaps, 10u);

  ASSERT_TRUE(Show(false)) << compositor.process.Stderr();
  ASSERT_TRUE(SwapsStop(500, 10000)) << "still drawing while hidden";
  const Usage hidden = Measure(kWindowMs);
  std::printf("hidden: %lu swaps, %ld CPU ticks in %d ms (%ld ticks a second)\n", hidden.swaps, hidden.ticks, kWindowMs,
              sysconf(_SC_CLK_TCK));
  EXPECT_EQ(hidden.swaps, 0u);
  // Near zero: a few ticks of a timer or the rest of the last frame at most.
  EXPECT_LE(hidden.ticks, 5);
  EXPECT_LT(hidden.ticks * 10, shown.ticks + 10);

  ASSERT_TRUE(Show(true));
  const unsigned long paused = Swaps();
  EXPECT_TRUE(PollUntil([&] { return Swaps() > paused + 10; }, 5000)) << "no frames once shown again";
  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << "a key did not close it after the pause";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

// The pause waits on the compositor's events, not only its frames: input
// and a stop signal end a run that no frame callback wakes.
TEST_F(WaylandPower, KeyAndSigtermEndAPausedRun) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "key" : "SIGTERM");
    ASSERT_TRUE(LaunchCounted({"/s"}));
    ASSERT_TRUE(ShowsFireworks("WL-1"));
    ASSERT_TRUE(Show(false));
    ASSERT_TRUE(SwapsStop(500, 10000)) << "still drawing while hidden";
    if (byKey) {
      ASSERT_TRUE(input.Send("key"));
      ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << "a key did not close it while paused";
      EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
    } else {
      korvella.Signal(SIGTERM);
      ASSERT_TRUE(korvella.WaitExit(kSignalMs)) << "SIGTERM did not end it while paused";
      EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
    }
    korvella.Reset();
    ASSERT_TRUE(Show(true));
  }
}

}  // namespace
