// The display connection, X error handling and the stop signals.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/x11/x11_host.h"

X11Host host;
volatile std::sig_atomic_t stopSignal = 0;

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

void OnStopSignal(int number) {
  stopSignal = number;
  if (host.signalPipe[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(host.signalPipe[1], &byte, 1);
    (void)ignored;
  }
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

void InstallStopSignals() {
  if (host.signalPipe[0] < 0 && pipe(host.signalPipe) == 0) {
    for (int fd : host.signalPipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a sleep or a wait ends at once
  sigaction(SIGTERM, &action, nullptr);
  // An interrupt or hang-up ignored when we start (nohup, a shell's
  // background job) was meant to pass us by: leave it ignored. The daemon
  // stops us with SIGTERM, which is always ours.
  for (int number : {SIGINT, SIGHUP})
    if (!SignalIgnored(number)) sigaction(number, &action, nullptr);
}

bool SignalIgnored(int number) {
  struct sigaction current = {};
  return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void EndBySignal(int number) {
  std::fflush(nullptr);
  signal(number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(number);
}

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
