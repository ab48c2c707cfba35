// The saver window as the X11 and Wayland hosts keep it alike: its own
// device context, its timers, whether it waits to be painted and whether it
// is gone, and the run's quit message and cursor count. platform/desktop
// serves the host.h window services and the loop's shared steps over these
// records; each host keeps one in its own window record.
#pragma once

#include "platform/host.h"
#include "platform/posix/timers.h"

struct DesktopWindow {
  HDC dc = nullptr;  // the window's own context, for its whole life
  bool invalid = true;
  bool destroyed = false;
  WindowTimers timers;
};

struct DesktopRun {
  int cursorCount = 0;  // the cursor show count; hidden when < 0
  bool quitPosted = false;
  int exitCode = 0;
};
extern DesktopRun desktopRun;

// ---- What platform/desktop gives its host
// The message the saver handles, as sent to its window procedure.
LRESULT Dispatch(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
// WM_TIMER for every timer that is due now; stops once the window is gone.
void Desktop_FireDueTimers(HWND window);
// As the screen-saver library closes its window on a stop signal or a close
// request: a WM_CLOSE that the saver hands to the default procedure, which
// destroys the window; a saver that keeps it open has it destroyed anyway.
void Desktop_Close(HWND window);

// ---- What a host that uses platform/desktop provides
// The shared part of a window record; null for null.
DesktopWindow* DesktopHost_Window(HWND window);
// Shows or hides the pointer over the saver as desktopRun.cursorCount says.
void DesktopHost_UpdateCursor();
// WM_DESTROY, then the window system's windows or surfaces.
void DestroySaverWindow(HWND window);
