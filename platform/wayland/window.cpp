// The window services of host.h over the saver's surface: its size in
// buffer pixels, its timers, invalidation, the cursor and the quit message.
#include "platform/posix/dc.h"
#include "platform/wayland/wayland_local.h"

namespace {

HostWindow* WindowOfDC(HDC dc) {
  HostWindow* w = host.saverWindow;
  return (w && dc && w->dc == dc) ? w : nullptr;
}

}  // namespace

// The saver's surface is its whole screen: the output it draws on, at that
// output's real pixel size.
HostRect Win_GetRect(HWND window) {
  if (!window || window->destroyed) return {0, 0, 0, 0};
  return {0, 0, window->width, window->height};
}

int Dc_GetDeviceCaps(HDC dc, DeviceCap cap) {
  HostWindow* w = WindowOfDC(dc);
  if (cap == BITSPIXEL) return 24;  // XRGB8888: eight bits a colour
  if (!w) return 0;
  return cap == HORZRES ? w->width : w->height;
}

HDC Win_GetDC(HWND window) { return window ? window->dc : nullptr; }

void Win_ReleaseDC(HWND, HDC) {
  // The window's context is its own for its whole life: nothing to give back.
}

unsigned Win_SetTimer(HWND window, unsigned id, unsigned periodMs) {
  if (!window || window->destroyed) return 0;
  return Timers_Set(window->timers, id, periodMs, Sys_Milliseconds());
}

void Win_KillTimer(HWND window, unsigned id) {
  if (window) Timers_Kill(window->timers, id);
}

void Win_Invalidate(HWND window, bool) {
  // Every frame is a whole new buffer: nothing to erase.
  if (window) window->invalid = true;
}

int Sys_ShowCursor(bool show) {
  host.cursorCount += show ? 1 : -1;
  UpdateCursor();
  return host.cursorCount;
}

void Sys_PostQuit(int exitCode) {
  host.quitPosted = true;
  host.exitCode = exitCode;
}
