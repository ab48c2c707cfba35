// How korvella-wayland was started: a screen-saver host's command line, the
// settings as options, and the Wayland host's own --output and --idle.
#pragma once

#include <string>

#include "saver/settings.h"

enum class LaunchMode {
  Configure,   // /c, -c or nothing: the settings dialog
  FullScreen,  // /s, -s: the saver over every output until input
  Idle,        // --idle SECONDS: full screen each time the seat is idle that long
  Help,        // -h, --help
  Error,       // the command line cannot be used; `error` says why
};

struct LaunchOptions {
  LaunchMode mode = LaunchMode::Configure;
  SettingOverrides settings;  // --detail, --landscape, ... for this run
  bool fps = false;           // -fps: the rate text for the whole run
  std::string output;         // --output NAME: the output the saver draws on; empty: the first
  int idleSeconds = 0;        // Idle mode
  std::string error;          // one line, without the program name
};

LaunchOptions ParseLaunchOptions(int argc, const char* const* argv);

// The usage text printed by --help (several lines, ends with a newline).
const char* LaunchUsage();
