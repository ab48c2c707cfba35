/*
 * Turns one command-line option into one field of SettingOverrides. A caller first asks
 * KindOfSettingOption whether a value follows, then hands name and value to ApplySettingOption,
 * which checks them and stores the result. Both search kFlags for the flags but spell out the
 * valued names themselves, so a new valued option must be added to both functions.
 */
#include "platform/posix/setting_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

struct FlagOption {
  const char* name;
  // A pointer to member, so "half" and "no-half" write the same field and the later one on the
  // command line wins.
  int SettingOverrides::*field;
  int value;
};

const FlagOption kFlags[] = {
    {"landscape", &SettingOverrides::land, 1},
    {"no-landscape", &SettingOverrides::land, 0},
    {"half", &SettingOverrides::half, 1},
    {"no-half", &SettingOverrides::half, 0},
};

// The dialog's names of the detail levels, 1 to 4.
const char* const kDetailNames[] = {"low", "mid", "high", "maximum"};

// strtol alone would accept leading blanks and a sign, hence the digit test; *end rejects "3x",
// and errno catches overflow. out changes only on success, so a refused value leaves an earlier
// override standing.
bool ParseInRange(const char* text, long minimum, long maximum, int* out) {
  if (!text || !(text[0] >= '0' && text[0] <= '9')) return false;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (errno || *end || value < minimum || value > maximum) return false;
  *out = static_cast<int>(value);
  return true;
}

}  // namespace

SettingOptionKind KindOfSettingOption(const char* name) {
  for (const FlagOption& f : kFlags)
    if (std::strcmp(name, f.name) == 0) return SettingOptionKind::Flag;
  if (std::strcmp(name, "detail") == 0 || std::strcmp(name, "gamma") == 0) return SettingOptionKind::Valued;
  return SettingOptionKind::None;
}

bool ApplySettingOption(const char* name, const char* spelled, const char* value, SettingOverrides* overrides,
                        std::string* error) {
  for (const FlagOption& f : kFlags) {
    if (std::strcmp(name, f.name) != 0) continue;
    if (value) {
      *error = std::string(spelled) + " takes no value";
      return false;
    }
    overrides->*f.field = f.value;
    return true;
  }
  if (!value) {
    *error = std::string(spelled) + " needs a value";
    return false;
  }
  if (std::strcmp(name, "detail") == 0) {
    for (int level = 1; level <= 4; ++level)
      if (strcasecmp(value, kDetailNames[level - 1]) == 0) {
        overrides->detail = level;
        return true;
      }
    if (ParseInRange(value, 1, 4, &overrides->detail)) return true;
    *error = "'" + std::string(value) + "' after " + spelled + " is not a detail level; give 1 to 4 or low, mid, high, maximum";
    return false;
  }
  if (std::strcmp(name, "gamma") == 0) {
    if (ParseInRange(value, 5, 15, &overrides->gamma)) return true;
    *error = "'" + std::string(value) + "' after " + spelled + " is not a brightness; give 5 to 15 (10 is normal)";
    return false;
  }
  *error = std::string("unknown option '") + spelled + "'";
  return false;
}

// Zero counts as overridden, as --no-half stores 0; an unset field must therefore be negative.
bool AnySettingOverridden(const SettingOverrides& o) {
  return o.detail >= 0 || o.half >= 0 || o.land >= 0 || o.gamma >= 0;
}
