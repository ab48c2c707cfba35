// The four settings as command-line options, shared by the three Linux hosts:
// --detail 1..4 (or low, mid, high, maximum), --landscape, --no-landscape,
// --half, --no-half, --gamma 5..15. They override the settings file for one
// run (saver/settings.h) and are never written.
#pragma once

#include <string>

#include "saver/settings.h"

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

// Whether any setting is overridden.
bool AnySettingOverridden(const SettingOverrides& overrides);
