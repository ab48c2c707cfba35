#include "platform/posix/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

bool IsSwitch(const char* arg, char letter, const char** glued) {
  if ((arg[0] != '/' && arg[0] != '-') || std::tolower(static_cast<unsigned char>(arg[1])) != letter) return false;
  if (arg[2] == '\0') {
    *glued = nullptr;
    return true;
  }
  if (arg[2] == ':') {
    *glued = arg + 3;
    return true;
  }
  return false;
}

bool IsLongOption(const char* arg, const char* name, const char** glued) {
  const char* body = arg;
  if (body[0] != '-') return false;
  ++body;
  if (body[0] == '-') ++body;
  std::size_t length = std::strlen(name);
  if (std::strncmp(body, name, length) != 0) return false;
  // The name must end here or at "=", so a longer option that merely starts with it does not
  // match.
  if (body[length] == '\0') {
    *glued = nullptr;
    return true;
  }
  if (body[length] == '=') {
    *glued = body + length + 1;
    return true;
  }
  return false;
}

bool ParseRangedNumber(const char* text, long minimum, long maximum, long* value) {
  if (!text || !(text[0] >= '0' && text[0] <= '9')) return false;
  errno = 0;
  char* end = nullptr;
  const long long number = std::strtoll(text, &end, 10);
  if (errno || *end || number < minimum || number > maximum) return false;
  *value = static_cast<long>(number);
  return true;
}

namespace {

// The spelling without its dashes or slash: the name a long option is matched by.
const char* BareName(const OptionSpec& spec) { return spec.spelling + std::strspn(spec.spelling, "-/"); }

bool IsSwitchRow(const OptionSpec& spec) { return spec.spelling[0] == '/'; }

// Whether arg spells the row's option; glued is then its "=" or ":" text.
bool Matches(const char* arg, const OptionSpec& spec, const char** glued) {
  if (IsSwitchRow(spec)) return IsSwitch(arg, spec.spelling[1], glued);
  if (spec.id == OptionId::Help && std::strcmp(arg, "-h") == 0) {
    *glued = nullptr;
    return true;
  }
  return IsLongOption(arg, BareName(spec), glued);
}

}  // namespace

std::string OptionMessage(const char* text, const TakenOption& taken) {
  std::string line;
  for (const char* c = text; *c; ++c) {
    if (c[0] == '%' && c[1] == 'o') {
      line += taken.spelled;
      ++c;
    } else if (c[0] == '%' && c[1] == 'v') {
      line += taken.value ? taken.value : "";
      ++c;
    } else {
      line += *c;
    }
  }
  return line;
}

std::string WrongValue(const TakenOption& taken) {
  return OptionMessage(taken.spec->wrong ? taken.spec->wrong : "'%v' after %o is not a value it takes", taken);
}

int CheckOptionValue(int argc, const char* const* argv, int* i, TakenOption* taken, std::string* error) {
  const OptionSpec& spec = *taken->spec;
  if (spec.value == OptionValue::None) {
    // A switch ignores its ":text" ("/c:ID" names the dialog's owner window).
    if (!taken->value || IsSwitchRow(spec)) {
      taken->value = nullptr;
      return 1;
    }
    *error = taken->spelled + " takes no value";
    return -1;
  }
  if (!taken->value) {
    if (*i + 1 >= argc) {
      *error = OptionMessage(spec.needs ? spec.needs : "%o needs a value", *taken);
      return -1;
    }
    taken->value = argv[++*i];
  }
  const bool fits = spec.value == OptionValue::Number
                        ? ParseRangedNumber(taken->value, spec.minimum, spec.maximum, &taken->number)
                        : *taken->value || !spec.wrong;
  if (fits) return 1;
  *error = WrongValue(*taken);
  return -1;
}

bool FindOption(const char* arg, unsigned program, TakenOption* taken) {
  const char* glued = nullptr;
  for (int k = 0; k < kOptionCount; ++k) {
    const OptionSpec& spec = kOptionTable[k];
    if (!(spec.programs & program) || !Matches(arg, spec, &glued)) continue;
    *taken = TakenOption();
    taken->spec = &spec;
    taken->spelled = glued ? std::string(arg, glued - 1 - arg) : arg;
    taken->value = glued;
    return true;
  }
  return false;
}

int TakeOption(int argc, const char* const* argv, int* i, unsigned program, TakenOption* taken, std::string* error) {
  if (!FindOption(argv[*i], program, taken)) return 0;
  return CheckOptionValue(argc, argv, i, taken, error);
}

std::string SwitchList(unsigned program) {
  std::string names[3];
  int count = 0;
  for (int k = 0; k < kOptionCount && count < 3; ++k) {
    const OptionSpec& spec = kOptionTable[k];
    if ((spec.programs & program) && IsSwitchRow(spec) && spec.id != OptionId::NoPreview)
      names[count++] = spec.spelling;
  }
  std::string list;
  for (int k = 0; k < count; ++k) list += (k == 0 ? "" : k + 1 == count ? " and " : ", ") + names[k];
  return list;
}

std::string OptionHelp(unsigned program) {
  static const struct {
    OptionGroup group;
    const char* heading;  // null: none
  } kGroups[] = {
      {OptionGroup::Mode, nullptr},
      {OptionGroup::Output, nullptr},
      {OptionGroup::Setting, "Settings for this run only, instead of the settings file's:\n"},
      {OptionGroup::Ignored, "The daemon's standard options, taken and ignored:\n"},
      {OptionGroup::Test, "For tests and benchmarks:\n"},
  };
  constexpr std::size_t kColumn = 22;
  std::string text;
  for (const auto& g : kGroups) {
    bool headed = false;
    for (int k = 0; k < kOptionCount; ++k) {
      const OptionSpec& spec = kOptionTable[k];
      if (!(spec.programs & program) || spec.group != g.group) continue;
      if (g.heading && !headed) text += g.heading;
      headed = true;
      const std::string value = spec.valueName ? std::string(" ") + spec.valueName : "";
      std::string left = std::string("  ") + spec.spelling + value;
      if (IsSwitchRow(spec)) left += std::string(", -") + spec.spelling[1] + value;
      left.append(left.size() < kColumn ? kColumn - left.size() : 2, ' ');
      text += left + spec.help + "\n";
    }
  }
  return text;
}
