// The one grammar of the Linux programs' command lines, read from the option
// table (option_table.h): a switch "/s", "-s", "/S" or "/p:123"; a long
// option with one dash or two, its value glued on with "=" or the next
// argument ("--detail 3", "-detail=3"); and "-h".
#pragma once

#include <string>

#include "platform/posix/option_table.h"

// arg is the one-letter switch `letter` (lower case). glued is then the text
// after "/x:" or null when none was glued on.
bool IsSwitch(const char* arg, char letter, const char** glued);

// arg is the long option `name` with one dash or two. glued is then the text
// after "=" or null.
bool IsLongOption(const char* arg, const char* name, const char** glued);

// A decimal integer from minimum to maximum: digits only (no sign, no
// space), nothing after them.
bool ParseRangedNumber(const char* text, long minimum, long maximum, long* value);

// One option taken from the command line.
struct TakenOption {
  const OptionSpec* spec = nullptr;
  std::string spelled;          // as given, without "=value"
  const char* value = nullptr;  // null for a flag
  long number = 0;              // a Number's value, within its range
};

// Reads argv[*i] against the rows of `program` (kProgramX11, kProgramWayland or kProgramRender)
// and moves *i past a value given as the next argument. 1: taken, its value
// checked as its row says; 0: not an option of program; -1: one line in error.
int TakeOption(int argc, const char* const* argv, int* i, unsigned program, TakenOption* taken, std::string* error);

// Whether arg spells one of program's options (kProgramX11, kProgramWayland or kProgramRender);
// taken then holds its row, its spelling and its glued value, unchecked.
bool FindOption(const char* arg, unsigned program, TakenOption* taken);

// Checks the value of the option in taken (spec, spelled, and value: the
// glued text or null) as its row says, taking it from argv[*i + 1] when it
// needs one and none was glued on. 1 when it fits, -1 with one line in error.
int CheckOptionValue(int argc, const char* const* argv, int* i, TakenOption* taken, std::string* error);

// The row's message `text` (its needs or wrong) with %o and %v filled in.
std::string OptionMessage(const char* text, const TakenOption& taken);
// The row's wrong message for the value taken, for a handler that refuses it.
std::string WrongValue(const TakenOption& taken);

// Program's saver switches, as "/s, /p and /c".
std::string SwitchList(unsigned program);

// The lines of --help for program's options, group by group ("  --gamma 5..15   brightness ...").
std::string OptionHelp(unsigned program);
