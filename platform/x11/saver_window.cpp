// Making, showing and destroying the saver window in its roles: our
// full-screen window, our preview child, the daemon's window, our own
// top-level window; and the GL child a chosen visual may need.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

#include "platform/posix/dc.h"
#include "platform/x11/launch_options.h"
#include "platform/x11/x11_local.h"

namespace {

HostWindow saverWindow;

long InputMask() {
  return KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask | StructureNotifyMask | VisibilityChangeMask;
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
  w->shared.dc = new HostDC;
  w->shared.dc->kind = DcKind::Window;
  w->shared.dc->window = w;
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
    std::fprintf(stderr, "korvella: cannot open a preview inside window 0x%lx; pass another window to /p\n", parentId);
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
      int pointer = XGrabPointer(d, w->window, True, ButtonPressMask | PointerMotionMask, GrabModeAsync, GrabModeAsync,
                                 None, None, CurrentTime);
      if (pointer == GrabSuccess) {
        w->grabbed = true;
        break;
      }
      XUngrabKeyboard(d, CurrentTime);
    }
    Sys_Sleep(50);
  }
  XSetInputFocus(d, w->window, RevertToParent, CurrentTime);
  UpdateCursor(w);
}

void DestroySaverWindow(HostWindow* w) {
  if (w->shared.destroyed) return;
  w->shared.destroyed = true;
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
  Timers_KillAll(w->shared.timers);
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
