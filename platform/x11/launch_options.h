// How the program was started: the command line of a screen-saver host and
// the conventions of the Linux screen-saver daemon.
#pragma once

#include <string>

#include "platform/posix/run_options.h"

enum class LaunchMode {
  Configure,   // /c, -c or nothing: the settings dialog
  FullScreen,  // /s, -s: our own window over the whole screen
  Preview,     // /p ID, -p ID: a child window inside the window ID
  Daemon,      // --root, --window-id ID: draw into a window the daemon owns
  Window,      // -geometry WxH+X+Y: an ordinary top-level window, for trying it out
  Help,        // -h, --help
  Error,       // the command line cannot be used; `error` says why
};

// X's geometry text WxH, WxH+X+Y or WxH-X-Y (a minus counts from the
// right or bottom edge of the screen).
struct WindowGeometry {
  int width = 0, height = 0;
  int x = 0, y = 0;
  bool fromRight = false, fromBottom = false;
  bool placed = false;  // an offset was given
};

struct LaunchOptions {
  LaunchMode mode = LaunchMode::Configure;
  // The window to draw into (Daemon) or to open the preview in (Preview).
  // 0 in Daemon mode means the screen's root window.
  unsigned long windowId = 0;
  WindowGeometry geometry;  // Window mode
  RunOptions run;           // --detail, --landscape, ..., -fps: for this run
  std::string error;        // one line, without the program name
};

// environmentWindow is the value of XSCREENSAVER_WINDOW, or null when unset.
LaunchOptions ParseLaunchOptions(int argc, const char* const* argv, const char* environmentWindow);

// Decimal or 0x-hex, nonzero, no sign, nothing after the digits, at most 32 bits.
bool ParseWindowId(const char* text, unsigned long* id);

bool ParseGeometry(const char* text, WindowGeometry* geometry);

// The usage text printed by --help (several lines, ends with a newline).
std::string LaunchUsage();
