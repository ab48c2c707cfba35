// The saver window on X: our full-screen window, our preview child, or the
// daemon's window, and the window services of host.h over them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/dc.h"
#include "platform/x11/launch_options.h"
#include "platform/x11/x11_host.h"

namespace {

// Pointer motion within this many pixels of where the pointer was is not a
// request to close: hands resting on a desk jiggle the mouse.
constexpr int kMotionSlack = 4;

HostWindow saverWindow;

long InputMask() {
  return KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask | StructureNotifyMask |
         VisibilityChangeMask;
}

void SetNames(Window window) {
  Display* d = host.display;
  XStoreName(d, window, "korvella");
  XClassHint hint;
  char name[] = "korvella", klass[] = "Korvella";
  hint.res_name = name;
  hint.res_class = klass;
  XSetClassHint(d, window, &hint);
}

// The program's one saver window, made afresh for the X window it draws in.
HostWindow* Finish(WindowRole role, Window window, const XWindowAttributes& attributes) {
  saverWindow = HostWindow();
  HostWindow* w = &saverWindow;
  w->role = role;
  w->window = window;
  w->screen = XScreenNumberOfScreen(attributes.screen);
  w->visual = attributes.visual;
  w->depth = attributes.depth;
  w->width = attributes.width;
  w->height = attributes.height;
  // The window's own context for its whole life; it outlives the window,
  // since the Renderer still holds it when the program's objects go.
  w->dc = new HostDC;
  w->dc->kind = DcKind::Window;
  w->dc->window = w;
  host.saverWindow = w;
  return w;
}

bool ReadForeign(unsigned long id, XWindowAttributes* attributes) {
  BeginErrorTrap();
  Status ok = XGetWindowAttributes(host.display, static_cast<Window>(id), attributes);
  return EndErrorTrap() == 0 && ok;
}

}  // namespace

HostWindow* CreateFullScreenWindow() {
  Display* d = host.display;
  int screen = DefaultScreen(d);
  XSetWindowAttributes set = {};
  set.override_redirect = True;  // above every window, no decorations, no manager
  set.background_pixel = BlackPixel(d, screen);
  set.border_pixel = BlackPixel(d, screen);
  set.event_mask = InputMask();
  Window window = XCreateWindow(d, RootWindow(d, screen), 0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen), 0,
                                CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask, &set);
  SetNames(window);
  XWindowAttributes attributes;
  XGetWindowAttributes(d, window, &attributes);
  return Finish(WindowRole::FullScreen, window, attributes);
}

HostWindow* CreatePreviewWindow(unsigned long parentId) {
  Display* d = host.display;
  XWindowAttributes parent;
  if (!ReadForeign(parentId, &parent)) {
    std::fprintf(stderr, "korvella: window 0x%lx does not exist; pass the id of an existing X window to /p\n",
                 parentId);
    return nullptr;
  }
  XSetWindowAttributes set = {};
  set.background_pixel = BlackPixelOfScreen(parent.screen);
  set.event_mask = ExposureMask | StructureNotifyMask;
  BeginErrorTrap();
  // The preview follows its parent's size and dies with it.
  XSelectInput(d, parentId, StructureNotifyMask);
  Window window = XCreateWindow(d, parentId, 0, 0, parent.width, parent.height, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWBackPixel | CWEventMask, &set);
  XWindowAttributes attributes = {};
  Status ok = XGetWindowAttributes(d, window, &attributes);
  if (EndErrorTrap() != 0 || !ok) {
    std::fprintf(stderr, "korvella: cannot open a preview inside window 0x%lx; pass another window to /p\n",
                 parentId);
    return nullptr;
  }
  SetNames(window);
  HostWindow* w = Finish(WindowRole::Preview, window, attributes);
  w->parent = parentId;
  return w;
}

HostWindow* AdoptForeignWindow(unsigned long windowId) {
  Display* d = host.display;
  if (windowId == 0) windowId = DefaultRootWindow(d);
  XWindowAttributes attributes;
  if (!ReadForeign(windowId, &attributes)) {
    std::fprintf(stderr, "korvella: window 0x%lx does not exist; pass the id of an existing X window\n", windowId);
    return nullptr;
  }
  if (attributes.c_class != InputOutput) {
    std::fprintf(stderr, "korvella: window 0x%lx cannot be drawn into (input only); pass another window\n", windowId);
    return nullptr;
  }
  // Only what every client may select: the daemon owns the input.
  BeginErrorTrap();
  XSelectInput(d, windowId, ExposureMask | StructureNotifyMask);
  if (EndErrorTrap() != 0) {
    std::fprintf(stderr, "korvella: window 0x%lx went away\n", windowId);
    return nullptr;
  }
  return Finish(WindowRole::Foreign, windowId, attributes);
}

HostWindow* CreateTopLevelWindow(const WindowGeometry& geometry) {
  Display* d = host.display;
  int screen = DefaultScreen(d);
  int x = geometry.fromRight ? DisplayWidth(d, screen) - geometry.width - geometry.x : geometry.x;
  int y = geometry.fromBottom ? DisplayHeight(d, screen) - geometry.height - geometry.y : geometry.y;
  XSetWindowAttributes set = {};
  set.background_pixel = BlackPixel(d, screen);
  set.border_pixel = BlackPixel(d, screen);
  set.event_mask = ExposureMask | StructureNotifyMask;
  Window window = XCreateWindow(d, RootWindow(d, screen), x, y, geometry.width, geometry.height, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixel | CWBorderPixel | CWEventMask, &set);
  SetNames(window);
  // The size and place the user asked for, not the window manager's choice.
  XSizeHints* hints = XAllocSizeHints();
  if (hints) {
    hints->flags = USSize | (geometry.placed ? USPosition : 0);
    hints->x = x;
    hints->y = y;
    hints->width = geometry.width;
    hints->height = geometry.height;
    XSetWMNormalHints(d, window, hints);
    XFree(hints);
  }
  // The close box asks instead of killing the connection.
  Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, window, &deleteWindow, 1);
  XWindowAttributes attributes;
  XGetWindowAttributes(d, window, &attributes);
  return Finish(WindowRole::TopLevel, window, attributes);
}

void ShowSaverWindow(HostWindow* w) {
  Display* d = host.display;
  if (w->role == WindowRole::Preview || w->role == WindowRole::TopLevel) {
    XMapWindow(d, w->window);
    w->mapped = true;
    return;
  }
  if (w->role != WindowRole::FullScreen) return;
  XMapRaised(d, w->window);
  w->mapped = true;
  XSync(d, False);
  // Another client may hold the keyboard for a moment (a menu, a key
  // repeat in a terminal): try for about a second, then run without.
  for (int attempt = 0; attempt < 20 && !StopRequested(); ++attempt) {
    int keyboard = XGrabKeyboard(d, w->window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (keyboard == GrabSuccess) {
      int pointer = XGrabPointer(d, w->window, True, ButtonPressMask | PointerMotionMask, GrabModeAsync,
                                 GrabModeAsync, None, None, CurrentTime);
      if (pointer == GrabSuccess) {
        w->grabbed = true;
        break;
      }
      XUngrabKeyboard(d, CurrentTime);
    }
    Sys_Sleep(50);
  }
  XSetInputFocus(d, w->window, RevertToParent, CurrentTime);
  Window rootReturn, childReturn;
  int rootX, rootY, x, y;
  unsigned mask;
  if (XQueryPointer(d, w->window, &rootReturn, &childReturn, &rootX, &rootY, &x, &y, &mask)) {
    w->motionX = rootX;
    w->motionY = rootY;
  }
  UpdateCursor(w);
}

void DestroySaverWindow(HostWindow* w) {
  if (w->destroyed) return;
  w->destroyed = true;
  Display* d = host.display;
  // Hidden first, as a closing window is, so that a message box from the
  // destruction handler shows and takes input.
  if (w->grabbed) {
    XUngrabPointer(d, CurrentTime);
    XUngrabKeyboard(d, CurrentTime);
    w->grabbed = false;
  }
  if (w->role != WindowRole::Foreign && w->mapped && !host.windowGone) XUnmapWindow(d, w->window);
  XFlush(d);
  Dispatch(w, WM_DESTROY, 0, 0);
  for (HostTimer& t : w->timers) t = HostTimer();
  BeginErrorTrap();
  if (w->glChild) XDestroyWindow(d, w->glChild);
  if (w->role == WindowRole::Foreign) {
    XUndefineCursor(d, w->window);
    XSelectInput(d, w->window, NoEventMask);
  } else {
    XDestroyWindow(d, w->window);
  }
  EndErrorTrap();
}

bool UseGLVisual(HostWindow* w, Visual* visual, int depth) {
  Display* d = host.display;
  if (XVisualIDFromVisual(visual) == XVisualIDFromVisual(w->visual)) return true;
  Window root = RootWindow(d, w->screen);
  BeginErrorTrap();
  Colormap colormap = XCreateColormap(d, root, visual, AllocNone);
  XSetWindowAttributes set = {};
  set.colormap = colormap;
  set.background_pixel = 0;  // black in any TrueColor visual
  set.border_pixel = 0;
  set.event_mask = ExposureMask | StructureNotifyMask;
  Window child = XCreateWindow(d, w->window, 0, 0, w->width, w->height, 0, depth, InputOutput, visual,
                               CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &set);
  XMapWindow(d, child);
  if (EndErrorTrap() != 0) return false;
  w->glChild = child;
  w->glColormap = colormap;
  w->glVisual = visual;
  w->glDepth = depth;
  UpdateCursor(w);
  return true;
}

void UpdateCursor(HostWindow* w) {
  Display* d = host.display;
  if (!d || !w || w->role == WindowRole::Dialog || w->destroyed) return;
  if (!host.invisibleCursor) {
    static const char empty[1] = {0};
    Pixmap bitmap = XCreateBitmapFromData(d, RootWindow(d, w->screen), empty, 1, 1);
    XColor black = {};
    host.invisibleCursor = XCreatePixmapCursor(d, bitmap, bitmap, &black, &black, 0, 0);
    XFreePixmap(d, bitmap);
  }
  bool hidden = host.cursorCount < 0;
  Window windows[2] = {w->window, w->glChild};
  for (Window window : windows) {
    if (!window) continue;
    if (hidden)
      XDefineCursor(d, window, host.invisibleCursor);
    else
      XUndefineCursor(d, window);
  }
  if (w->grabbed)
    XChangeActivePointerGrab(d, ButtonPressMask | PointerMotionMask, hidden ? host.invisibleCursor : None,
                             CurrentTime);
  XFlush(d);
}

void HandleXEvent(HostWindow* w, const XEvent& event) {
  Display* d = host.display;
  switch (event.type) {
    case Expose:
      w->invalid = true;
      break;
    case KeyPress:
    case ButtonPress:
      if (w->role == WindowRole::FullScreen) host.closeRequested = true;
      break;
    case MotionNotify:
      if (w->role != WindowRole::FullScreen) break;
      // The server reports a motion when the window appears under a still
      // pointer; the first one only says where the pointer is.
      if (!w->motionOriginSet) {
        w->motionOriginSet = true;
        w->motionX = event.xmotion.x_root;
        w->motionY = event.xmotion.y_root;
      } else if (std::abs(event.xmotion.x_root - w->motionX) > kMotionSlack ||
                 std::abs(event.xmotion.y_root - w->motionY) > kMotionSlack) {
        host.closeRequested = true;
      }
      break;
    case VisibilityNotify:
      if (w->role == WindowRole::FullScreen && event.xvisibility.state != VisibilityUnobscured)
        XRaiseWindow(d, w->window);
      break;
    case ConfigureNotify: {
      Window changed = event.xconfigure.window;
      if (changed == w->parent && w->role == WindowRole::Preview) {
        XResizeWindow(d, w->window, event.xconfigure.width, event.xconfigure.height);
      } else if (changed == w->window) {
        w->width = event.xconfigure.width;
        w->height = event.xconfigure.height;
        if (w->glChild) XResizeWindow(d, w->glChild, w->width, w->height);
      }
      break;
    }
    case ClientMessage:
      if (w->role == WindowRole::TopLevel && event.xclient.window == w->window && event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == XInternAtom(d, "WM_DELETE_WINDOW", False))
        host.closeRequested = true;
      break;
    case DestroyNotify:
      if (!w->destroyed && (event.xdestroywindow.window == w->window || event.xdestroywindow.window == w->parent ||
                            (w->glChild && event.xdestroywindow.window == w->glChild)))
        host.windowGone = true;
      break;
    default:
      break;
  }
}

HostWindow* WindowOfDC(HDC dc) {
  HostWindow* w = host.saverWindow;
  return (w && dc && w->dc == dc) ? w : nullptr;
}

// ---- host.h: the saver window

HDC Win_GetDC(HWND window) { return window ? window->dc : nullptr; }

void Win_ReleaseDC(HWND, HDC) {
  // The window's context is its own for its whole life: nothing to give back.
}

unsigned Win_SetTimer(HWND window, unsigned id, unsigned periodMs) {
  if (!window || window->destroyed) return 0;
  if (id == 0) id = 0x7000;  // a window timer needs a nonzero id
  HostTimer* slot = nullptr;
  for (HostTimer& t : window->timers)
    if (t.id == id) slot = &t;
  for (HostTimer& t : window->timers)
    if (!slot && t.id == 0) slot = &t;
  if (!slot) return 0;
  slot->id = id;
  slot->periodMs = periodMs ? periodMs : 1;
  slot->due = Sys_Milliseconds() + slot->periodMs;
  return id;
}

void Win_KillTimer(HWND window, unsigned id) {
  if (!window) return;
  for (HostTimer& t : window->timers)
    if (t.id == id) t = HostTimer();
}

void Win_Invalidate(HWND window, bool) {
  // The background is the window's own black; no erase message is needed.
  if (window) window->invalid = true;
}

int Sys_ShowCursor(bool show) {
  host.cursorCount += show ? 1 : -1;
  UpdateCursor(host.saverWindow);
  return host.cursorCount;
}

void Sys_PostQuit(int exitCode) {
  host.quitPosted = true;
  host.exitCode = exitCode;
}

// ---- host.h: the preview copy

namespace {

struct Channel {
  int shift, bits;
};

Channel ChannelOf(unsigned long mask) {
  Channel c = {0, 0};
  if (!mask) return c;
  while (!(mask & 1)) {
    mask >>= 1;
    ++c.shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++c.bits;
  }
  return c;
}

// Moves a negative start to 0, and the other rectangle's start and the
// length with it.
void ClipStart(int* start, int* other, int* length) {
  if (*start >= 0) return;
  *length += *start;
  *other -= *start;
  *start = 0;
}

unsigned long Pack(unsigned value8, Channel c) {
  unsigned long v = c.bits >= 8 ? static_cast<unsigned long>(value8) << (c.bits - 8) : value8 >> (8 - c.bits);
  return v << c.shift;
}

}  // namespace

void Dc_BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY) {
  HostWindow* w = WindowOfDC(target);
  if (!w || w->destroyed || StopRequested() || !source) return;
  Display* d = host.display;
  Visual* visual = w->glChild ? w->glVisual : w->visual;
  int depth = w->glChild ? w->glDepth : w->depth;
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) return;  // no colormap work for a preview

  // Clip against the bitmap and the window, keeping source and target aligned.
  int bitmapWidth = 0, bitmapHeight = 0;
  Dc_GetBitmapSize(source, &bitmapWidth, &bitmapHeight);
  ClipStart(&sourceX, &x, &width);
  ClipStart(&x, &sourceX, &width);
  ClipStart(&sourceY, &y, &height);
  ClipStart(&y, &sourceY, &height);
  if (width > bitmapWidth - sourceX) width = bitmapWidth - sourceX;
  if (height > bitmapHeight - sourceY) height = bitmapHeight - sourceY;
  if (width > w->width - x) width = w->width - x;
  if (height > w->height - y) height = w->height - y;
  if (width <= 0 || height <= 0) return;

  Window drawable = DrawTarget(*w);
  // One image for the run, made at the first copy and grown only if a
  // larger copy ever comes.
  if (!w->blitImage || w->blitImage->width < width || w->blitImage->height < height ||
      w->blitDrawable != drawable) {
    if (w->blitImage) XDestroyImage(w->blitImage);
    if (w->blitGC) XFreeGC(d, w->blitGC);
    w->blitImage = XCreateImage(d, visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (!w->blitImage) return;
    w->blitImage->data = static_cast<char*>(std::malloc(static_cast<size_t>(w->blitImage->bytes_per_line) * height));
    if (!w->blitImage->data) {
      XDestroyImage(w->blitImage);
      w->blitImage = nullptr;
      return;
    }
    w->blitGC = XCreateGC(d, drawable, 0, nullptr);
    w->blitDrawable = drawable;
  }
  Channel red = ChannelOf(visual->red_mask), green = ChannelOf(visual->green_mask), blue = ChannelOf(visual->blue_mask);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      std::uint32_t colour = Dc_GetPixel(source, sourceX + column, sourceY + row);
      unsigned long pixel = Pack(colour & 0xff, red) | Pack((colour >> 8) & 0xff, green) |
                            Pack((colour >> 16) & 0xff, blue);
      XPutPixel(w->blitImage, column, row, pixel);
    }
  }
  XPutImage(d, drawable, w->blitGC, w->blitImage, 0, 0, x, y, width, height);
  XFlush(d);
}
