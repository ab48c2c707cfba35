// The saver window's message loop: paint messages back to back while the
// window is invalid, timers between them, X events between every two
// messages. The default procedure, the timers and the close path are
// platform/desktop's.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/allocator.h"
#include "platform/x11/x11_local.h"

namespace {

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

int RunSaverWindow(HostWindow* w) {
  Display* d = host.display;
  AllocatorTrim trim;
  Dispatch(w, WM_CREATE, 0, 0);
  if (!StopRequested()) ShowSaverWindow(w);
  XFlush(d);
  while (!desktopRun.quitPosted) {
    if (w->shared.destroyed) break;  // a saver that forgets to post the quit message must not hang us
    if (StopRequested() || host.closeRequested) {
      Desktop_Close(w);
      continue;
    }
    while (XPending(d) && !w->shared.destroyed) {
      XEvent event;
      XNextEvent(d, &event);
      HandleXEvent(w, event);
    }
    if (StopRequested() || host.closeRequested) continue;
    if (w->resized) {
      w->resized = false;
      Dispatch(w, WM_SIZE, 0, static_cast<LPARAM>((w->height & 0xffff) << 16 | (w->width & 0xffff)));
      if (w->shared.destroyed) continue;
    }
    if (ScreenPoweredOff()) {
      // Nobody sees a dark monitor: no frames and no timers, only X events,
      // signals and a look at the power state once a second. The first
      // frame after it comes back takes the frame loop's capped large step.
      WaitForWork(UntilPowerCheck());
      continue;
    }
    Desktop_FireDueTimers(w);
    if (w->shared.destroyed || StopRequested()) continue;
    if (w->shared.invalid) {
      Dispatch(w, WM_PAINT, 0, 0);
      ReturnFreedMemory(trim, Sys_Milliseconds());
      continue;
    }
    int timer = Timers_Until(w->shared.timers, Sys_Milliseconds());
    WaitForWork(timer < 0 ? UntilPowerCheck() : std::min(timer, UntilPowerCheck()));
  }
  XSync(d, False);
  return desktopRun.exitCode;
}
