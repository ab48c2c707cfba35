// The window services of host.h that the X11 and Wayland hosts give alike:
// the window's own context, its timers, invalidation, the cursor count and
// the quit message. Each host keeps its own Win_GetRect and Dc_GetDeviceCaps:
// what the saver's screen is differs between them.
#include "platform/desktop/saver_window.h"

DesktopRun desktopRun;

HDC Win_GetDC(HWND window) {
  DesktopWindow* w = DesktopHost_Window(window);
  return w ? w->dc : nullptr;
}

void Win_ReleaseDC(HWND, HDC) {
  // The window's context is its own for its whole life: nothing to give back.
}

unsigned Win_SetTimer(HWND window, unsigned id, unsigned periodMs) {
  DesktopWindow* w = DesktopHost_Window(window);
  if (!w || w->destroyed) return 0;
  return Timers_Set(w->timers, id, periodMs, Sys_Milliseconds());
}

void Win_KillTimer(HWND window, unsigned id) {
  if (DesktopWindow* w = DesktopHost_Window(window)) Timers_Kill(w->timers, id);
}

void Win_Invalidate(HWND window, bool) {
  // Nothing to erase: an X window's background is its own black, and every
  // Wayland frame is a whole new buffer.
  if (DesktopWindow* w = DesktopHost_Window(window)) w->invalid = true;
}

int Sys_ShowCursor(bool show) {
  desktopRun.cursorCount += show ? 1 : -1;
  DesktopHost_UpdateCursor();
  return desktopRun.cursorCount;
}

void Sys_PostQuit(int exitCode) {
  desktopRun.quitPosted = true;
  desktopRun.exitCode = exitCode;
}
