// How the program was started: the command line of a screen-saver host and
// the conventions of the Linux screen-saver daemon.
#pragma once

#include <string>

enum class LaunchMode {
  Configure,   // /c, -c or nothing: the settings dialog
  FullScreen,  // /s, -s: our own window over the whole screen
  Preview,     // /p ID, -p ID: a child window inside the window ID
  Daemon,      // --root, --window-id ID: draw into a window the daemon owns
  Help,        // -h, --help
  Error,       // the command line cannot be used; `error` says why
};

struct LaunchOptions {
  LaunchMode mode = LaunchMode::Configure;
  // The window to draw into (Daemon) or to open the preview in (Preview).
  // 0 in Daemon mode means the screen's root window.
  unsigned long windowId = 0;
  std::string error;  // one line, without the program name
};

// environmentWindow is the value of XSCREENSAVER_WINDOW, or null when unset.
LaunchOptions ParseLaunchOptions(int argc, const char* const* argv, const char* environmentWindow);

// Decimal or 0x-hex, nonzero, no sign, nothing after the digits, at most 32 bits.
bool ParseWindowId(const char* text, unsigned long* id);

// The usage text printed by --help (several lines, ends with a newline).
const char* LaunchUsage();
