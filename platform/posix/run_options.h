// The options every Linux program takes for one run: the four settings and
// -fps. Each program's parser hands them here, so an option for all three is
// one row of the table (option_table.h), a field and its use below and a
// case in run_options.cpp.
#pragma once

#include <string>

#include "frame/frame_meter.h"
#include "saver/settings.h"

struct TakenOption;

struct RunOptions {
  SettingOverrides settings;  // --detail, --landscape, ...: this run only, never written
  bool fps = false;           // -fps: the rate text for the whole run
};

// Records the option TakeOption (command_line.h) has taken when it is one of
// them: 1 done, 0 not one of them, -1 with one line in error.
int TakeRunOption(const TakenOption& taken, RunOptions* run, std::string* error);

// Puts the options into the saver's globals, before its window opens. Here,
// not in run_options.cpp, so that a parser's tests link without the saver.
inline void ApplyRunOptions(const RunOptions& run) {
  settingOverrides = run.settings;
  frameMeter.keepText = run.fps;
}
