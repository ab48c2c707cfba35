// The saver window's message loop: paint messages back to back while the
// window is invalid, timers between them, the compositor's events between
// every two messages. The default procedure, the timers and the close path
// are platform/desktop's.
#include "platform/posix/allocator.h"
#include "platform/wayland/wayland_local.h"

int RunSaverWindow(HostWindow* w) {
  AllocatorTrim trim;
  Dispatch(w, WM_CREATE, 0, 0);
  if (!StopRequested()) ShowSaverWindow(w);
  while (!desktopRun.quitPosted) {
    if (w->shared.destroyed) break;  // a saver that forgets to post the quit message must not hang us
    if (StopRequested() || host.closeRequested) {
      Desktop_Close(w);
      continue;
    }
    DispatchPending();
    if (StopRequested() || host.closeRequested) continue;
    Desktop_FireDueTimers(w);
    if (w->shared.destroyed || StopRequested()) continue;
    if (w->shared.invalid && AwaitingFrameCallback(w)) {
      // The last frame is not shown yet; while the output is off or the
      // surface hidden it never is. Input, timers and stop signals are still
      // handled; the first frame after a long wait takes the frame loop's
      // capped large step, as after the X11 host's dark monitor.
      WaitForWork(Timers_Until(w->shared.timers, Sys_Milliseconds()));
      continue;
    }
    if (w->shared.invalid) {
      Dispatch(w, WM_PAINT, 0, 0);
      ReturnFreedMemory(trim, Sys_Milliseconds());
      continue;
    }
    WaitForWork(Timers_Until(w->shared.timers, Sys_Milliseconds()));
  }
  return host.failed ? 1 : desktopRun.exitCode;
}
