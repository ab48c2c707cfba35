/*
 * Checks which rectangle ChooseMonitor returns for a window, given the monitor list and the whole
 * screen. The rows expect the monitor that lies under the window's centre and contains the whole
 * window, and the full screen when there is none. Results must not depend on the order of the
 * list.
 */
#include "platform/x11/monitor_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Right and bottom are exclusive: kLeft ends at 1024, where kRight begins, so the two share no
// column.
constexpr HostRect kScreen = {0, 0, 2048, 768};
constexpr HostRect kLeft = {0, 0, 1024, 768};
constexpr HostRect kRight = {1024, 0, 2048, 768};
// A monitor that is not at the top: a 800x600 one beside a 1024x768 one,
// bottoms aligned.
constexpr HostRect kLowRight = {1024, 168, 1824, 768};

bool Same(const HostRect& a, const HostRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct Case {
  const char* name;
  std::vector<HostRect> monitors;
  HostRect window;
  HostRect expected;
};

TEST(ChooseMonitor, TheMonitorUnderTheWindowsCentreThatHoldsIt) {
  // Xvfb lists the whole screen as a monitor of its own besides those set.
  const std::vector<HostRect> pair = {kLeft, kRight, kScreen};
  // The pane {1300, 200, 1865, 517} has its centre near (1582, 358), inside kRight. {512, 0, 1536,
  // 768} is centred on x 1024, which belongs to kRight alone, and kRight is expected only because
  // the list also holds kScreen or accepts the overhang. {1100, 0, 1200, 100} is centred on (1150,
  // 50), above kLowRight's top at 168.
  const Case cases[] = {
      {"left monitor's window", pair, kLeft, kLeft},
      {"right monitor's window", pair, kRight, kRight},
      {"listed in another order", {kScreen, kRight, kLeft}, kRight, kRight},
      {"settings pane on the right", pair, {1300, 200, 1865, 517}, kRight},
      {"larger than the monitor under its centre", {kLeft, kRight}, {-1, -1, 1025, 769}, kScreen},
      {"spans both: the root window", pair, kScreen, kScreen},
      {"spans both, no whole-screen monitor", {kLeft, kRight}, kScreen, kScreen},
      {"centre on the boundary goes right", pair, {512, 0, 1536, 768}, kRight},
      {"no monitors", {}, kRight, kScreen},
      {"centre in no monitor's area", {kLeft, kLowRight}, {1100, 0, 1200, 100}, kScreen},
      {"lower monitor", {kLeft, kLowRight}, kLowRight, kLowRight},
      {"empty monitors are skipped", {{0, 0, 0, 0}, kRight}, {1100, 10, 1200, 110}, kRight},
  };
  for (const Case& c : cases) {
    HostRect got = ChooseMonitor(c.monitors.data(), static_cast<int>(c.monitors.size()), c.window, kScreen);
    EXPECT_TRUE(Same(got, c.expected)) << c.name << ": got " << got.left << "," << got.top << " " << got.right << ","
                                       << got.bottom;
  }
}

}  // namespace
