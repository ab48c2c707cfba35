// How korvella-wayland was started: a screen-saver host's command line, the
// settings as options, and the Wayland host's own --output and --idle.
#pragma once

#include <string>

#include "platform/posix/run_options.h"

enum class LaunchMode {
  Configure,   // /c, -c or nothing: the settings dialog
  FullScreen,  // /s, -s: the saver over every output until input
  Idle,        // --idle SECONDS: full screen each time the seat is idle that long
  Help,        // -h, --help
  Error,       // the command line cannot be used; `error` says why
};

struct LaunchOptions {
  LaunchMode mode = LaunchMode::Configure;
  RunOptions run;       // --detail, --landscape, ..., -fps: for this run
  std::string output;   // --output NAME: the output the saver draws on; empty: the first
  int idleSeconds = 0;  // Idle mode
  std::string error;    // one line, without the program name
};

LaunchOptions ParseLaunchOptions(int argc, const char* const* argv);

// The usage text printed by --help (several lines, ends with a newline).
std::string LaunchUsage();
