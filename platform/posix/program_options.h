// One step of a Linux program's command line: the options that several
// programs share (the saver switches /s, /p, /c, --help, the run options)
// are handled here, the program's own handed back to its parser.
#pragma once

#include <string>

#include "platform/posix/command_line.h"
#include "platform/posix/run_options.h"

// What a parse has seen so far of the shared options.
struct SharedOptions {
  RunOptions run;
  OptionId saverSwitch = OptionId::None;  // the /s, /p or /c given
  bool help = false;                      // --help or -h
  std::string setting;                    // the last setting option given, as spelled
  std::string error;                      // why the last argument was refused: one line
};

enum class Took {
  Shared,  // handled into shared
  Own,     // the program's own option, checked, in taken (/p too, for its value)
  Error,   // refused, or not an option of the program: one line in shared->error
};

// Takes argv[*i] for program (kProgramX11, kProgramWayland or kProgramRender); *i moves past a
// value given as the next argument.
Took TakeArgument(int argc, const char* const* argv, int* i, unsigned program, SharedOptions* shared,
                  TakenOption* taken);

// Whether a saver switch was given.
inline bool AnySaverSwitch(const SharedOptions& shared) { return shared.saverSwitch != OptionId::None; }
