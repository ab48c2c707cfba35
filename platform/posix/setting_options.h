// The four settings as command-line options, shared by the three Linux
// programs: --detail 1..4 (or low, mid, high, maximum), --landscape,
// --no-landscape, --half, --no-half, --gamma 5..15 (their rows in
// option_table.h). They override the settings file for one run
// (saver/settings.h) and are never written.
#pragma once

#include <string>

#include "saver/settings.h"

struct TakenOption;

enum class SettingOptionKind {
  None,    // not one of them
  Flag,    // takes no value
  Valued,  // takes one value
};

// name is the option without its leading dashes ("detail").
SettingOptionKind KindOfSettingOption(const char* name);

// Records the option in overrides; value is null for a flag. spelled is the
// option as the user typed it, for the message. False with one line (no
// program name, no newline) in error.
bool ApplySettingOption(const char* name, const char* spelled, const char* value, SettingOverrides* overrides,
                        std::string* error);

// Records a setting option that TakeOption (command_line.h) has taken and
// checked; false with one line in error for a detail level it does not know.
bool TakeSetting(const TakenOption& taken, SettingOverrides* overrides, std::string* error);

// Whether any setting is overridden.
bool AnySettingOverridden(const SettingOverrides& overrides);
