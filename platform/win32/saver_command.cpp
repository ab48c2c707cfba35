#include "platform/win32/saver_command.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const char* SkipBlanks(const char* s) {
  while (IsBlank(*s)) ++s;
  return s;
}

// A window handle as Windows writes it on a saver's command line: decimal.
// Answers the text after it, or null when there is no number there.
const char* ParseHandle(const char* s, std::uintptr_t* handle) {
  if (*s < '0' || *s > '9') return nullptr;
  std::uintptr_t value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    const std::uintptr_t digit = static_cast<std::uintptr_t>(*s - '0');
    if (value > (UINTPTR_MAX - digit) / 10) return nullptr;  // more than a handle holds
    value = value * 10 + digit;
  }
  *handle = value;
  return s;
}

}  // namespace

bool ParseSaverCommand(const char* commandLine, SaverCommand* out, const char** error) {
  *out = SaverCommand{};
  const char* s = SkipBlanks(commandLine ? commandLine : "");
  // The shell quotes nothing here, but a saver started by hand may be.
  if (*s == '"') s = SkipBlanks(s + 1);
  if (*s == '\0') return true;  // no argument: the settings dialog
  if (*s != '/' && *s != '-') {
    *error = "expected /s, /p HWND, /c or /a";
    return false;
  }
  const char letter = static_cast<char>(s[1] | 0x20);  // either case
  switch (letter) {
    case 's':
      out->mode = SaverMode::FullScreen;
      break;
    case 'p':
      out->mode = SaverMode::Preview;
      break;
    case 'c':
      out->mode = SaverMode::Configure;
      break;
    case 'a':
      out->mode = SaverMode::ChangePassword;
      break;
    default:
      *error = "expected /s, /p HWND, /c or /a";
      return false;
  }
  s += 2;
  // The letter stands alone: "/screen" is no mode.
  if (*s != '\0' && *s != ':' && *s != '"' && !IsBlank(*s)) {
    *error = "expected /s, /p HWND, /c or /a";
    return false;
  }
  if (*s == ':') ++s;
  s = SkipBlanks(s);
  if (*s == '"') s = SkipBlanks(s + 1);
  std::uintptr_t handle = 0;
  if (*s != '\0') {
    const char* rest = ParseHandle(s, &handle);
    if (!rest || (*SkipBlanks(*rest == '"' ? rest + 1 : rest) != '\0')) {
      *error = "the window handle after the mode must be a decimal number";
      return false;
    }
  }
  if (out->mode == SaverMode::Preview && handle == 0) {
    *error = "/p needs the handle of the preview's parent window, e.g. /p 1234";
    return false;
  }
  // A full-screen saver has no window to belong to: anything after /s is ignored.
  if (out->mode != SaverMode::FullScreen) out->window = handle;
  return true;
}
