// The saver window's rectangle and its screen's size, which the saver
// compares to choose between full screen and the preview. The daemon's
// window (one per monitor, or its settings pane) and our own top-level
// window are the whole screen; /s and /p have the whole X screen.
#include <X11/Xlib.h>

#include "platform/x11/x11_host.h"

namespace {

HostRect WholeScreen(Display* d, int screen) { return {0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen)}; }

// The window's outer rectangle, border included, in root coordinates, as the
// platform's window rectangle is. False when the window is gone.
bool OuterRect(HostWindow* w, HostRect* rect) {
  Display* d = host.display;
  int x = 0, y = 0;
  Window child;
  XWindowAttributes attributes;
  BeginErrorTrap();
  Bool translated = XTranslateCoordinates(d, w->window, RootWindow(d, w->screen), 0, 0, &x, &y, &child);
  Status read = XGetWindowAttributes(d, w->window, &attributes);
  if (EndErrorTrap() != 0 || !translated || !read) return false;
  w->width = attributes.width;
  w->height = attributes.height;
  const int border = attributes.border_width;
  *rect = {x - border, y - border, x + attributes.width + border, y + attributes.height + border};
  return true;
}

}  // namespace

HostRect Win_GetRect(HWND window) {
  HostRect rect = {0, 0, 0, 0};
  if (!window || window->role == WindowRole::Dialog || !host.display || window->destroyed) return rect;
  if (!OuterRect(window, &rect)) {
    host.windowGone = true;
    return {0, 0, 0, 0};
  }
  if (WindowIsScreen(*window)) return {0, 0, rect.right - rect.left, rect.bottom - rect.top};
  return rect;
}

int Dc_GetDeviceCaps(HDC dc, DeviceCap cap) {
  Display* d = host.display;
  if (!d) return 0;
  HostWindow* w = WindowOfDC(dc);
  if (cap == BITSPIXEL) return w ? w->depth : DefaultDepth(d, DefaultScreen(d));
  HostRect screen = WholeScreen(d, w ? w->screen : DefaultScreen(d));
  HostRect outer;
  if (w && WindowIsScreen(*w) && !w->destroyed && OuterRect(w, &outer)) screen = outer;
  return cap == HORZRES ? screen.right - screen.left : screen.bottom - screen.top;
}
