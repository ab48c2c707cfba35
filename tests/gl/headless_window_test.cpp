// The headless window model on its own: the rectangles the saver sees, the
// screen's capabilities, timers on the simulated clock, and the session.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

// A preview size of 0 x 0 asks for the full screen, so the first case expects 800 x 600; the
// second expects the preview's own 152 x 112.
TEST(HeadlessWindow, FullScreenOrPreviewRectangle) {
  HeadlessScreen screen;
  screen.width = 800;
  screen.height = 600;
  screen.bits = 16;
  const struct {
    int previewW, previewH;
    HostRect rect;
  } cases[] = {{0, 0, {0, 0, 800, 600}}, {152, 112, {0, 0, 152, 112}}};
  for (const auto& c : cases) {
    HWND window = Headless_CreateWindow(screen, c.previewW, c.previewH);
    const HostRect r = Win_GetRect(window);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    HDC dc = Win_GetDC(window);
    EXPECT_EQ(dc, Win_GetDC(window));  // the window's own context, always the same
    // The capabilities describe the screen, not the window: the 152 x 112 preview must still
    // report 800 x 600 at 16 bits.
    EXPECT_EQ(Dc_GetDeviceCaps(dc, HORZRES), 800);
    EXPECT_EQ(Dc_GetDeviceCaps(dc, VERTRES), 600);
    EXPECT_EQ(Dc_GetDeviceCaps(dc, BITSPIXEL), 16);
    int w = 0, h = 0;
    // The pixel surface, unlike the capabilities, takes the window's size.
    ASSERT_NE(Headless_SurfacePixels(window, &w, &h), nullptr);
    EXPECT_EQ(w, c.rect.right);
    EXPECT_EQ(h, c.rect.bottom);
    Headless_DestroyWindow(window);
  }
}

TEST(HeadlessWindow, TimersFireOnTheSimulatedClockAtMostOncePerCheck) {
  HWND window = Headless_CreateWindow(HeadlessScreen());
  Headless_SetClock(0xFFFFFFF0u);  // the period runs across the counter's wrap
  EXPECT_EQ(Win_SetTimer(window, 1, 50), 1u);
  const struct {
    std::uint32_t advance;
    // Measured from the start, the checks fall at 49, 50, 60, 260, 309 and 310 ms. The one at 260
    // fires once although several periods have gone by, and the next period counts from that
    // check: nothing at 309, then a firing at 310.
    int fired;
  } steps[] = {{49, 0}, {1, 1}, {10, 0}, {200, 1}, {49, 0}, {1, 1}};
  for (const auto& s : steps) {
    Headless_AdvanceClock(s.advance);
    EXPECT_EQ(Headless_FireDueTimers(window), s.fired) << "after +" << s.advance;
  }
  Win_KillTimer(window, 1);
  EXPECT_FALSE(Headless_HasTimer(window, 1));
  Headless_AdvanceClock(1000);
  EXPECT_EQ(Headless_FireDueTimers(window), 0);
  Headless_DestroyWindow(window);
  Headless_ResetSession();
}

TEST(HeadlessWindow, SleepAloneMovesTheClock) {
  Headless_SetClock(1000);
  EXPECT_EQ(Sys_Milliseconds(), 1000u);
  // A second reading gives the same time, since reading does not advance the clock.
  EXPECT_EQ(Sys_Milliseconds(), 1000u);
  Sys_Sleep(12);
  EXPECT_EQ(Sys_Milliseconds(), 1012u);
  Headless_ResetSession();
}

TEST(HeadlessWindow, SessionCountsCursorQuitAndMessageBoxes) {
  Headless_ResetSession();
  EXPECT_EQ(Sys_ShowCursor(false), -1);
  EXPECT_EQ(Sys_ShowCursor(true), 0);
  // Starts at -1 so that the 0 expected below must have come from the posted quit.
  int code = -1;
  EXPECT_FALSE(Headless_QuitPosted(&code));
  Sys_PostQuit(0);
  EXPECT_TRUE(Headless_QuitPosted(&code));
  EXPECT_EQ(code, 0);
  Sys_MessageBox(nullptr, "Destroy error", "Application");
  EXPECT_EQ(Headless_MessageBoxCount(), 1);
  EXPECT_STREQ(Headless_LastMessageBox(), "Application: Destroy error");
  EXPECT_EQ(DefScreenSaverProc(nullptr, WM_CLOSE, 0, 0), 0);
  Headless_SetDefaultAnswer(5);
  EXPECT_EQ(DefScreenSaverProc(nullptr, WM_CLOSE, 0, 0), 5);
  EXPECT_EQ(Headless_DefaultCalls(nullptr), 2);
  // The reset must clear both the call count and the default answer of 5. The check after it adds
  // a call of its own, hence the last reset.
  Headless_ResetSession();
  EXPECT_EQ(Headless_DefaultCalls(nullptr), 0);
  EXPECT_EQ(DefScreenSaverProc(nullptr, WM_CLOSE, 0, 0), 0);
  Headless_ResetSession();
}

}  // namespace
