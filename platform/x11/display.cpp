// The display connection and X error handling.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/x11/x11_local.h"

X11Host host;

namespace {

bool trapping = false;
int trappedError = 0;
int reportedErrors = 0;

// GLX's own error codes, relative to its error base.
constexpr int kGLXBadDrawable = 2;
constexpr int kGLXBadCurrentWindow = 5;
constexpr int kGLXBadWindow = 12;

int OnXError(Display* display, XErrorEvent* event) {
  if (trapping) {
    if (!trappedError) trappedError = event->error_code;
    return 0;
  }
  int code = event->error_code;
  int glx = host.glxErrorBase >= 0 ? code - host.glxErrorBase : -1;
  // The daemon destroys its window after telling us to stop, so a drawable
  // that vanished is the end of the run, not a fault.
  if (code == BadWindow || code == BadDrawable || glx == kGLXBadDrawable || glx == kGLXBadCurrentWindow ||
      glx == kGLXBadWindow) {
    host.windowGone = true;
    return 0;
  }
  if (reportedErrors < 3) {
    ++reportedErrors;
    char text[128] = "";
    XGetErrorText(display, code, text, sizeof text);
    std::fprintf(stderr, "korvella: X error ignored: %s (request %d.%d)\n", text, event->request_code,
                 event->minor_code);
  }
  return 0;
}

int OnXIOError(Display*) {
  // Nothing can be drawn or torn down any more; leave without running the
  // destructors, which would talk to the server again.
  std::fputs("korvella: lost the connection to the X server\n", stderr);
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

bool OpenDisplay() {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIOError);
  host.display = XOpenDisplay(nullptr);
  if (!host.display) return false;
  int eventBase = 0;
  if (!glXQueryExtension(host.display, &host.glxErrorBase, &eventBase)) host.glxErrorBase = -1;
  return true;
}

// The run must end: a signal arrived or the window went away.
bool StopRequested() { return stopSignal != 0 || host.windowGone; }

void BeginErrorTrap() {
  XSync(host.display, False);
  trapping = true;
  trappedError = 0;
}

int EndErrorTrap() {
  XSync(host.display, False);
  trapping = false;
  return trappedError;
}
