// The saver window's message loop: paint messages back to back while the
// window is invalid, timers between them, the compositor's events between
// every two messages, and the close and destruction path.
#include "platform/posix/allocator.h"
#include "platform/wayland/wayland_local.h"

namespace {

void FireDueTimers(HostWindow* w) {
  const std::uint32_t now = Sys_Milliseconds();
  while (unsigned id = Timers_TakeDue(w->timers, now)) {
    Dispatch(w, WM_TIMER, id, 0);
    if (w->destroyed) return;
  }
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
  AllocatorTrim trim;
  Dispatch(w, WM_CREATE, 0, 0);
  if (!StopRequested()) ShowSaverWindow(w);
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
    DispatchPending();
    if (StopRequested() || host.closeRequested) continue;
    FireDueTimers(w);
    if (w->destroyed || StopRequested()) continue;
    if (w->invalid && AwaitingFrameCallback(w)) {
      // The last frame is not shown yet; while the output is off or the
      // surface hidden it never is. Input, timers and stop signals are still
      // handled; the first frame after a long wait takes the frame loop's
      // capped large step, as after the X11 host's dark monitor.
      WaitForWork(Timers_Until(w->timers, Sys_Milliseconds()));
      continue;
    }
    if (w->invalid) {
      Dispatch(w, WM_PAINT, 0, 0);
      ReturnFreedMemory(trim, Sys_Milliseconds());
      continue;
    }
    WaitForWork(Timers_Until(w->timers, Sys_Milliseconds()));
  }
  return host.failed ? 1 : host.exitCode;
}
