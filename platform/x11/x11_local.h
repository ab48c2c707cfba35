// The X11 host's own records: the saver window (ours or the daemon's), the
// display connection, and the stop conditions that end a drawing run.
// Shared by the X11 host's files only.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/common/close_rules.h"
#include "platform/desktop/saver_window.h"
#include "platform/host.h"
#include "platform/posix/stop_signals.h"
#include "platform/posix/timers.h"

struct DialogWidgets;  // platform/gtk/dialog.cpp

enum class WindowRole {
  FullScreen,  // our override-redirect window over the screen; closes on input
  Preview,     // our child inside a window another program owns (/p)
  Foreign,     // the daemon's window itself: we only draw into it
  TopLevel,    // our ordinary window (-geometry); closes when the window is closed
  Dialog,      // the configuration dialog (GTK)
};

struct HostWindow {
  WindowRole role = WindowRole::FullScreen;

  // ---- the saver window
  Window window = 0;  // ours (FullScreen, Preview) or the daemon's (Foreign)
  Window parent = 0;  // Preview: the foreign window we live in
  int screen = 0;
  Visual* visual = nullptr;  // of `window`
  int depth = 0;
  int width = 0, height = 0;

  // A child with a GL visual, made when the chosen pixel format does not
  // match `window`'s visual; GL, the preview copy and input use it then.
  Window glChild = 0;
  Colormap glColormap = 0;
  Visual* glVisual = nullptr;
  int glDepth = 0;
  int pixelFormat = 0;  // 1-based once set

  DesktopWindow shared;  // its context, timers, invalid and gone (platform/desktop)
  bool resized = false;  // a window that is the saver's screen changed size: WM_SIZE is due
  bool mapped = false;
  bool grabbed = false;

  // Closing on pointer motion: the server reports a motion when the window
  // appears under a still pointer, so the first one only says where it rests.
  PointerRest pointerRest;

  // The preview copy: one image and GC, made on the first copy.
  XImage* blitImage = nullptr;
  GC blitGC = nullptr;
  Window blitDrawable = 0;

  // ---- the dialog
  DialogWidgets* dialog = nullptr;
};

struct X11Host {
  Display* display = nullptr;
  HostWindow* saverWindow = nullptr;  // the one saver window, when there is one
  int glxErrorBase = -1;
  Cursor invisibleCursor = 0;

  bool windowGone = false;      // BadWindow/BadDrawable or DestroyNotify on our window
  bool closeRequested = false;  // input in full-screen mode
  // The monitor's power state as last asked, and when to ask again.
  bool poweredOff = false;
  bool powerKnown = false;
  std::uint32_t nextPowerCheck = 0;
};

extern X11Host host;

// The daemon's window and our own top-level window are the saver's whole
// screen: their size is the screen's, so they get the live display.
inline bool WindowIsScreen(const HostWindow& w) {
  return w.role == WindowRole::Foreign || w.role == WindowRole::TopLevel;
}

// The drawable GL and the preview copy draw into.
inline Window DrawTarget(const HostWindow& w) { return w.glChild ? w.glChild : w.window; }

// ---- display.cpp
bool OpenDisplay();  // error handlers too; false: no display
// Runs XSync and reports whether an X error arrived since BeginErrorTrap;
// errors inside the trap neither print nor count as the window going away.
void BeginErrorTrap();
int EndErrorTrap();  // the first trapped error code, 0 for none

// ---- saver_window.cpp
// Each returns null (with a message on stderr) when the window cannot be used.
HostWindow* CreateFullScreenWindow();
HostWindow* CreatePreviewWindow(unsigned long parentId);
HostWindow* AdoptForeignWindow(unsigned long windowId);  // 0: the root window
struct WindowGeometry;                                   // platform/x11/launch_options.h
HostWindow* CreateTopLevelWindow(const WindowGeometry& geometry);
void ShowSaverWindow(HostWindow* w);     // map, raise, grab (after WM_CREATE)
void DestroySaverWindow(HostWindow* w);  // WM_DESTROY, then the X windows
// Makes or reuses the GL child with this visual; false when X refuses.
bool UseGLVisual(HostWindow* w, Visual* visual, int depth);

// ---- events.cpp
void HandleXEvent(HostWindow* w, const XEvent& event);

// ---- window.cpp
void UpdateCursor(HostWindow* w);
HostWindow* WindowOfDC(HDC dc);

// ---- power.cpp
// Whether the monitor is powered down, asking the server at most once a
// period; and the milliseconds until the next time it will ask.
bool ScreenPoweredOff();
int UntilPowerCheck();

// ---- loop.cpp
int RunSaverWindow(HostWindow* w);  // WM_CREATE .. quit; returns the exit code
