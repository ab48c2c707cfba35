// The saver window's services of host.h on Win32: thin calls into the
// platform, whose own names the core already uses.
#include "platform/win32/win32_local.h"

HostRect Win_GetRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return HostRect{r.left, r.top, r.right, r.bottom};
}

HDC Win_GetDC(HWND window) { return GetDC(window); }

void Win_ReleaseDC(HWND window, HDC dc) { ReleaseDC(window, dc); }

unsigned Win_SetTimer(HWND window, unsigned id, unsigned periodMs) {
  return static_cast<unsigned>(SetTimer(window, id, periodMs, nullptr));
}

void Win_KillTimer(HWND window, unsigned id) { KillTimer(window, id); }

void Win_Invalidate(HWND window, bool erase) { InvalidateRect(window, nullptr, erase); }

int Sys_ShowCursor(bool show) { return ShowCursor(show); }

void Sys_PostQuit(int exitCode) { PostQuitMessage(exitCode); }

int Dc_GetDeviceCaps(HDC dc, DeviceCap cap) { return GetDeviceCaps(dc, cap); }
