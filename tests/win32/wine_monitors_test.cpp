// The real korvella.scr on two monitors under wine: fireworks on the primary
// one, the other black, and a click on the black one ending it. Run by
// scripts/test-windows.sh on an Xvfb of one 1600x600 screen split by
// `xrandr --setmonitor` into two 800x600 monitors, which wine reports as two
// only with UseXRandR=N.
#include "wine_harness.h"

#include "screen_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kSaverClass = "WindowsScreenSaverClass";
// Generous: a cold start of wine and llvmpipe on a busy 2-core machine.
constexpr DWORD kStartMs = 30000;
constexpr DWORD kExitMs = 15000;

struct Monitor {
  RECT area;
  bool primary;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info))
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
        {info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  return TRUE;
}

std::vector<Monitor> Monitors() {
  std::vector<Monitor> list;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
  return list;
}

std::string Describe(const std::vector<Monitor>& list) {
  std::string text = std::to_string(list.size()) + " monitor(s):";
  for (const Monitor& m : list)
    text += " " + std::to_string(m.area.left) + "," + std::to_string(m.area.top) + "-" + std::to_string(m.area.right) +
            "," + std::to_string(m.area.bottom) + (m.primary ? " (primary)" : "");
  return text;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int NonBlackPixels(const std::vector<unsigned char>& pixels) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
    if (pixels[i] | pixels[i + 1] | pixels[i + 2]) ++n;
  return n;
}

int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
  return n;
}

class WineMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveFile(UserSettingsPath());
    RemoveFile(WindowsSettingsPath());
    // Without the two monitors side by side nothing here would test the covers.
    const std::vector<Monitor> list = Monitors();
    ASSERT_EQ(list.size(), 2u) << "wine reports " << Describe(list)
                               << "; this test needs two: an X screen split by `xrandr --setmonitor`"
                                  " and HKCU\\Software\\Wine\\X11 Driver UseXRandR=N";
    for (const Monitor& m : list) (m.primary ? primary_ : other_) = m.area;
    ASSERT_TRUE(Same(primary_, RECT{0, 0, 800, 600}) && Same(other_, RECT{800, 0, 1600, 600}))
        << "expected the primary monitor at 0,0-800,600 and the other at 800,0-1600,600; wine reports "
        << Describe(list);
  }
  void TearDown() override { EndSaver(saver_); }
  RECT primary_{}, other_{};
  SaverProcess saver_;
};

TEST_F(WineMonitors, FireworksOnThePrimaryTheOtherBlackAndAClickThereEndsIt) {
  // The pointer rests on the other monitor from the start, so that the click
  // needs no move (a move alone would end the saver).
  const POINT click{(other_.left + other_.right) / 2, (other_.top + other_.bottom) / 2};
  ASSERT_TRUE(SetCursorPos(click.x, click.y));
  // The desktop shows there before the saver starts, or black would prove nothing.
  ASSERT_GT(NonBlackPixels(CaptureScreen(other_)), 0) << "the other monitor is black before the saver starts";

  saver_ = StartSaver("/s");
  ASSERT_TRUE(saver_.started);
  const HWND window = WaitForWindowOfClass(saver_, kSaverClass, kStartMs);
  ASSERT_NE(window, nullptr) << "no saver window";
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_TRUE(Same(r, primary_)) << "the saver window is at " << r.left << "," << r.top << "-" << r.right << ","
                                 << r.bottom << ", not over the primary monitor";

  // Fireworks: coloured sparks that move between two captures.
  int coloured = 0;
  const DWORD start = GetTickCount();
  while (coloured < 20 && GetTickCount() - start < kStartMs &&
         WaitForSingleObject(saver_.info.hProcess, 100) == WAIT_TIMEOUT)
    coloured = CountColouredPixels(primary_);
  ASSERT_GE(coloured, 20) << "no fireworks on the primary monitor";
  const std::vector<unsigned char> before = CaptureScreen(primary_);
  Sleep(300);
  EXPECT_GT(DifferingPixels(before, CaptureScreen(primary_)), 0) << "the primary monitor's picture stands still";

  // The other monitor: black, every pixel, the desktop nowhere.
  const std::vector<unsigned char> other = CaptureScreen(other_);
  const int lit = NonBlackPixels(other);
  EXPECT_EQ(lit, 0) << lit << " of " << other.size() / 4 << " pixels of the other monitor are not black";

  ASSERT_EQ(WaitForExit(saver_, 0), -1) << "the saver ended before the click";
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0) << "a click on the other monitor did not end the saver";
}

}  // namespace
