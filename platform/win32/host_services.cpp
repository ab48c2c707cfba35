// The clock, message boxes and the saver window's services of host.h on
// Win32: thin calls into the platform, whose own names the core already uses.
#include "platform/win32/win32_host.h"

#include <mmsystem.h>

// Millisecond steps once the entry has called timeBeginPeriod(1); the tick
// count moves in steps of the system's 16 ms interrupt.
std::uint32_t Sys_Milliseconds() { return timeGetTime(); }

void Sys_Sleep(std::uint32_t ms) { Sleep(ms); }

double Sys_ThreadCpuMilliseconds() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-4;  // 100 ns units
}

void Sys_MessageBox(HWND owner, const char* text, const char* caption) {
  MessageBoxA(owner, text, caption, MB_OK);
}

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
