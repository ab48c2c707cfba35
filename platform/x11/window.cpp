// The saver window's services of host.h on X: its rectangle and its
// screen's size, and the cursor; the rest are platform/desktop's. The daemon's window (one per monitor, or its settings
// pane) and our own top-level window are the whole screen; /s and /p have
// the whole X screen.
#include <X11/Xlib.h>

#include "platform/x11/x11_local.h"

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
  if (!window || window->role == WindowRole::Dialog || !host.display || window->shared.destroyed) return rect;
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
  if (w && WindowIsScreen(*w) && !w->shared.destroyed && OuterRect(w, &outer)) screen = outer;
  return cap == HORZRES ? screen.right - screen.left : screen.bottom - screen.top;
}

void UpdateCursor(HostWindow* w) {
  Display* d = host.display;
  if (!d || !w || w->role == WindowRole::Dialog || w->shared.destroyed) return;
  if (!host.invisibleCursor) {
    static const char empty[1] = {0};
    Pixmap bitmap = XCreateBitmapFromData(d, RootWindow(d, w->screen), empty, 1, 1);
    XColor black = {};
    host.invisibleCursor = XCreatePixmapCursor(d, bitmap, bitmap, &black, &black, 0, 0);
    XFreePixmap(d, bitmap);
  }
  bool hidden = desktopRun.cursorCount < 0;
  Window windows[2] = {w->window, w->glChild};
  for (Window window : windows) {
    if (!window) continue;
    if (hidden)
      XDefineCursor(d, window, host.invisibleCursor);
    else
      XUndefineCursor(d, window);
  }
  if (w->grabbed)
    XChangeActivePointerGrab(d, ButtonPressMask | PointerMotionMask, hidden ? host.invisibleCursor : None, CurrentTime);
  XFlush(d);
}

HostWindow* WindowOfDC(HDC dc) {
  HostWindow* w = host.saverWindow;
  return (w && dc && w->shared.dc == dc) ? w : nullptr;
}

// ---- platform/desktop's
DesktopWindow* DesktopHost_Window(HWND window) { return window ? &window->shared : nullptr; }

void DesktopHost_UpdateCursor() { UpdateCursor(host.saverWindow); }
