// The saver window's message loop: paint messages back to back while the
// window is invalid, timers between them, the close and destruction path.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/allocator.h"
#include "platform/x11/x11_local.h"

namespace {

void FireDueTimers(HostWindow* w) {
  const std::uint32_t now = Sys_Milliseconds();
  while (unsigned id = Timers_TakeDue(w->timers, now)) {
    Dispatch(w, WM_TIMER, id, 0);
    if (w->destroyed) return;
  }
}

// Waits for an X event, a stop signal or `timeoutMs` (-1: no limit).
void WaitForWork(int timeoutMs) {
  Display* d = host.display;
  XFlush(d);
  if (XPending(d)) return;
  pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {StopSignalFd(), POLLIN, 0}};
  int count = StopSignalFd() >= 0 ? 2 : 1;
  if (poll(fds, count, timeoutMs) < 0 && errno != EINTR) Sys_Sleep(10);
}

}  // namespace

LRESULT Dispatch(HostWindow* w, unsigned message, WPARAM wParam, LPARAM lParam) {
  return ScreenSaverProc(w, message, wParam, lParam);
}

LRESULT DefScreenSaverProc(HWND window, unsigned message, WPARAM, LPARAM) {
  if (!window) return 0;
  switch (message) {
    case WM_PAINT:
      // What painting does by default: the window is valid again.
      window->invalid = false;
      return 0;
    case WM_CLOSE:
      DestroySaverWindow(window);
      return 0;
    default:
      return 0;
  }
}

int RunSaverWindow(HostWindow* w) {
  Display* d = host.display;
  AllocatorTrim trim;
  Dispatch(w, WM_CREATE, 0, 0);
  if (!StopRequested()) ShowSaverWindow(w);
  XFlush(d);
  while (!host.quitPosted) {
    if (w->destroyed) break;  // a saver that forgets to post the quit message must not hang us
    if (StopRequested() || host.closeRequested) {
      DrainStopSignalFd();
      // As the screen-saver library closes its window: a close request that
      // the saver hands to the default procedure, which destroys the window.
      Dispatch(w, WM_CLOSE, 0, 0);
      if (!w->destroyed) DestroySaverWindow(w);
      continue;
    }
    while (XPending(d) && !w->destroyed) {
      XEvent event;
      XNextEvent(d, &event);
      HandleXEvent(w, event);
    }
    if (StopRequested() || host.closeRequested) continue;
    if (w->resized) {
      w->resized = false;
      Dispatch(w, WM_SIZE, 0, static_cast<LPARAM>((w->height & 0xffff) << 16 | (w->width & 0xffff)));
      if (w->destroyed) continue;
    }
    if (ScreenPoweredOff()) {
      // Nobody sees a dark monitor: no frames and no timers, only X events,
      // signals and a look at the power state once a second. The first
      // frame after it comes back takes the frame loop's capped large step.
      WaitForWork(UntilPowerCheck());
      continue;
    }
    FireDueTimers(w);
    if (w->destroyed || StopRequested()) continue;
    if (w->invalid) {
      Dispatch(w, WM_PAINT, 0, 0);
      ReturnFreedMemory(trim, Sys_Milliseconds());
      continue;
    }
    int timer = Timers_Until(w->timers, Sys_Milliseconds());
    WaitForWork(timer < 0 ? UntilPowerCheck() : std::min(timer, UntilPowerCheck()));
  }
  XSync(d, False);
  return host.exitCode;
}
