// The saver window's rectangle and its screen's size, which the saver
// compares to choose between full screen and the preview. In the daemon's
// modes a window's screen is the monitor it sits on.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/x11/monitor_choice.h"
#include "platform/x11/x11_host.h"

namespace {

constexpr int kMaxMonitors = 16;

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

// The server's active monitors (RandR 1.5); none when it has no RandR.
int ReadMonitors(Display* d, Window root, HostRect* monitors) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase) || !XRRQueryVersion(d, &major, &minor)) return 0;
  if (major < 1 || (major == 1 && minor < 5)) return 0;
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(d, root, True, &count);
  if (!info) return 0;
  int kept = 0;
  for (int i = 0; i < count && kept < kMaxMonitors; ++i)
    monitors[kept++] = {info[i].x, info[i].y, info[i].x + info[i].width, info[i].y + info[i].height};
  XRRFreeMonitors(info);
  return kept;
}

// The saver's screen in root coordinates: the monitor a daemon's window is
// on, the whole X screen for every other window.
HostRect SaverScreen(HostWindow* w, const HostRect& outer) {
  Display* d = host.display;
  HostRect screen = WholeScreen(d, w->screen);
  if (w->role != WindowRole::Foreign) return screen;
  HostRect monitors[kMaxMonitors];
  int count = ReadMonitors(d, RootWindow(d, w->screen), monitors);
  return ChooseMonitor(monitors, count, outer, screen);
}

}  // namespace

HostRect Win_GetRect(HWND window) {
  HostRect rect = {0, 0, 0, 0};
  if (!window || window->role == WindowRole::Dialog || !host.display || window->destroyed) return rect;
  if (!OuterRect(window, &rect)) {
    host.windowGone = true;
    return {0, 0, 0, 0};
  }
  const HostRect screen = SaverScreen(window, rect);
  return {rect.left - screen.left, rect.top - screen.top, rect.right - screen.left, rect.bottom - screen.top};
}

int Dc_GetDeviceCaps(HDC dc, DeviceCap cap) {
  Display* d = host.display;
  if (!d) return 0;
  HostWindow* w = WindowOfDC(dc);
  if (cap == BITSPIXEL) return w ? w->depth : DefaultDepth(d, DefaultScreen(d));
  HostRect screen = WholeScreen(d, w ? w->screen : DefaultScreen(d));
  HostRect outer;
  if (w && w->role == WindowRole::Foreign && !w->destroyed && OuterRect(w, &outer)) screen = SaverScreen(w, outer);
  return cap == HORZRES ? screen.right - screen.left : screen.bottom - screen.top;
}
