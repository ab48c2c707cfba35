// The spellings a screen-saver host's command line accepts, shared by the
// hosts that parse one: "/s", "-s", "/S" and "/p:123"; "-name", "--name" and
// "--name=value"; and the four settings as options.
#pragma once

#include <string>

#include "saver/settings.h"

// arg is the one-letter switch `letter` (lower case). glued is then the text
// after "/x:" or null when none was glued on.
bool IsSwitch(const char* arg, char letter, const char** glued);

// arg is the long option `name` with one dash or two. glued is then the text
// after "=" or null.
bool IsLongOption(const char* arg, const char* name, const char** glued);

// The value of the option at argv[*i]: the glued text when there is one,
// otherwise the next argument (*i moves past it), or null when none is left.
const char* OptionValue(int argc, const char* const* argv, int* i, const char* glued);

// When argv[*i] is one of the setting options (--detail, --landscape, ...,
// platform/posix/setting_options.h) it is recorded in overrides, its value
// taken from the next argument when it needs one and none was glued on (*i
// moves past it), and true is returned; error is then empty or says why the
// value is wrong.
bool TakeSettingOption(int argc, const char* const* argv, int* i, SettingOverrides* overrides, std::string* error);
