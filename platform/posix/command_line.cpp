/*
 * Matches single arguments against the accepted spellings and takes option values either glued on
 * or from the next argument. The caller's index advances only when a following argument is
 * consumed, so its loop does not read a value as an option.
 */
#include "platform/posix/command_line.h"

#include <cctype>
#include <cstring>

#include "platform/posix/setting_options.h"

bool IsSwitch(const char* arg, char letter, const char** glued) {
  if ((arg[0] != '/' && arg[0] != '-') || std::tolower(static_cast<unsigned char>(arg[1])) != letter)
    return false;
  // "/p" leaves glued null, "/p:" gives an empty string, and "/preview" is no match because 'r'
  // follows the letter.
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

const char* OptionValue(int argc, const char* const* argv, int* i, const char* glued) {
  if (glued) return glued;
  return *i + 1 < argc ? argv[++*i] : nullptr;
}

bool TakeSettingOption(int argc, const char* const* argv, int* i, SettingOverrides* overrides, std::string* error) {
  const char* arg = argv[*i];
  if (arg[0] != '-') return false;
  std::string name = arg + (arg[1] == '-' ? 2 : 1);
  const char* value = nullptr;
  std::string glued;
  const std::size_t equals = name.find('=');
  if (equals != std::string::npos) {
    glued = name.substr(equals + 1);
    name.resize(equals);
    value = glued.c_str();
  }
  const SettingOptionKind kind = KindOfSettingOption(name.c_str());
  // Returns before *i moves, so the caller can still try the argument as something else.
  if (kind == SettingOptionKind::None) return false;
  const std::string spelled = std::string(arg).substr(0, std::string(arg).find('='));
  if (kind == SettingOptionKind::Valued && !value && *i + 1 < argc) value = argv[++*i];
  error->clear();
  ApplySettingOption(name.c_str(), spelled.c_str(), value, overrides, error);
  return true;
}
