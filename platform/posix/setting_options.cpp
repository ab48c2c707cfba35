#include "platform/posix/setting_options.h"

#include <strings.h>
#include <cstring>

#include "platform/posix/command_line.h"

namespace {

// The dialog's names of the detail levels, 1 to 4.
const char* const kDetailNames[] = {"low", "mid", "high", "maximum"};

const OptionSpec* SettingRow(const char* name) {
  for (int k = 0; k < kOptionCount; ++k) {
    const OptionSpec& spec = kOptionTable[k];
    if (spec.group == OptionGroup::Setting && std::strcmp(spec.spelling + std::strspn(spec.spelling, "-"), name) == 0)
      return &spec;
  }
  return nullptr;
}

}  // namespace

SettingOptionKind KindOfSettingOption(const char* name) {
  const OptionSpec* spec = SettingRow(name);
  if (!spec) return SettingOptionKind::None;
  return spec->value == OptionValue::None ? SettingOptionKind::Flag : SettingOptionKind::Valued;
}

bool TakeSetting(const TakenOption& taken, SettingOverrides* o, std::string* error) {
  switch (taken.spec->id) {
    case OptionId::Landscape:
      o->land = 1;
      return true;
    case OptionId::NoLandscape:
      o->land = 0;
      return true;
    case OptionId::Half:
      o->half = 1;
      return true;
    case OptionId::NoHalf:
      o->half = 0;
      return true;
    case OptionId::Gamma:
      o->gamma = static_cast<int>(taken.number);
      return true;
    case OptionId::Detail: {
      long level = 0;
      for (int l = 1; l <= 4; ++l)
        if (strcasecmp(taken.value, kDetailNames[l - 1]) == 0) level = l;
      if (level || ParseRangedNumber(taken.value, taken.spec->minimum, taken.spec->maximum, &level)) {
        o->detail = static_cast<int>(level);
        return true;
      }
      *error = WrongValue(taken);
      return false;
    }
    default:
      *error = "unknown option '" + taken.spelled + "'";
      return false;
  }
}

bool ApplySettingOption(const char* name, const char* spelled, const char* value, SettingOverrides* overrides,
                        std::string* error) {
  TakenOption taken;
  taken.spec = SettingRow(name);
  taken.spelled = spelled;
  taken.value = value;
  if (!taken.spec) {
    *error = std::string("unknown option '") + spelled + "'";
    return false;
  }
  int none = 0;  // the value is given, never taken from further arguments
  if (CheckOptionValue(0, nullptr, &none, &taken, error) < 0) return false;
  return TakeSetting(taken, overrides, error);
}

// Zero counts as overridden, as --no-half stores 0; an unset field must therefore be negative.
bool AnySettingOverridden(const SettingOverrides& o) {
  return o.detail >= 0 || o.half >= 0 || o.land >= 0 || o.gamma >= 0;
}
