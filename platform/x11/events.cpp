// What the X events mean to the saver window: input that closes a
// full-screen saver, exposure, a size that changed, a window that went away.
#include <X11/Xlib.h>

#include "platform/x11/x11_local.h"

void HandleXEvent(HostWindow* w, const XEvent& event) {
  Display* d = host.display;
  switch (event.type) {
    case Expose:
      w->shared.invalid = true;
      break;
    case KeyPress:
    case ButtonPress:
      if (w->role == WindowRole::FullScreen) host.closeRequested = true;
      break;
    case MotionNotify:
      if (w->role != WindowRole::FullScreen) break;
      if (PointerMoveCloses(w->pointerRest, event.xmotion.x_root, event.xmotion.y_root)) host.closeRequested = true;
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
        // Full screen and the preview keep their size; our top-level window
        // and the daemon's are the saver's screen, whose size the saver takes.
        if (WindowIsScreen(*w) && (event.xconfigure.width != w->width || event.xconfigure.height != w->height))
          w->resized = true;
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
      if (!w->shared.destroyed &&
          (event.xdestroywindow.window == w->window || event.xdestroywindow.window == w->parent ||
           (w->glChild && event.xdestroywindow.window == w->glChild)))
        host.windowGone = true;
      break;
    default:
      break;
  }
}
