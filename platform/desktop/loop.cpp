// The steps of the saver window's message loop that the X11 and Wayland
// hosts take alike: the default procedure, the timers between paints, and the
// close path. Each host's loop.cpp waits for its window system in between.
#include "platform/desktop/saver_window.h"
#include "platform/posix/stop_signals.h"

LRESULT Dispatch(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  return ScreenSaverProc(window, message, wParam, lParam);
}

LRESULT DefScreenSaverProc(HWND window, unsigned message, WPARAM, LPARAM) {
  DesktopWindow* w = DesktopHost_Window(window);
  if (!w) return 0;
  switch (message) {
    case WM_PAINT:
      // What painting does by default: the window is valid again.
      w->invalid = false;
      return 0;
    case WM_CLOSE:
      DestroySaverWindow(window);
      return 0;
    default:
      return 0;
  }
}

void Desktop_FireDueTimers(HWND window) {
  DesktopWindow* w = DesktopHost_Window(window);
  const std::uint32_t now = Sys_Milliseconds();
  while (unsigned id = Timers_TakeDue(w->timers, now)) {
    Dispatch(window, WM_TIMER, id, 0);
    if (w->destroyed) return;
  }
}

void Desktop_Close(HWND window) {
  DrainStopSignalFd();
  Dispatch(window, WM_CLOSE, 0, 0);
  if (!DesktopHost_Window(window)->destroyed) DestroySaverWindow(window);
}
