// The window services of host.h over the saver's surface: its size in
// buffer pixels. The rest are platform/desktop's.
#include "platform/posix/dc.h"
#include "platform/wayland/wayland_local.h"

namespace {

HostWindow* WindowOfDC(HDC dc) {
  HostWindow* w = host.saverWindow;
  return (w && dc && w->shared.dc == dc) ? w : nullptr;
}

}  // namespace

// The saver's surface is its whole screen: the output it draws on, at that
// output's real pixel size.
HostRect Win_GetRect(HWND window) {
  if (!window || window->shared.destroyed) return {0, 0, 0, 0};
  return {0, 0, window->width, window->height};
}

int Dc_GetDeviceCaps(HDC dc, DeviceCap cap) {
  HostWindow* w = WindowOfDC(dc);
  if (cap == BITSPIXEL) return 24;  // XRGB8888: eight bits a colour
  if (!w) return 0;
  return cap == HORZRES ? w->width : w->height;
}

// ---- platform/desktop's
DesktopWindow* DesktopHost_Window(HWND window) { return window ? &window->shared : nullptr; }

void DesktopHost_UpdateCursor() { UpdateCursor(); }
