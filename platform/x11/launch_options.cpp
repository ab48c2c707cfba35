#include "platform/x11/launch_options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/posix/printable.h"
#include "platform/posix/program_options.h"

namespace {

const char kIdHint[] = "(decimal or 0x-hex, e.g. 0x1e00007)";

LaunchOptions Fail(std::string message) {
  LaunchOptions options;
  options.mode = LaunchMode::Error;
  // Arguments and the environment may hold any bytes: keep the line one line.
  options.error = Printable(message);
  return options;
}

// Digits only, at most 5 of them.
bool ParseSmall(const char** text, int* value) {
  int digits = 0;
  *value = 0;
  // Reading a sixth digit is enough to show that the number is too long, and stopping there keeps
  // the value at 999999 or less, so the int cannot overflow: 12345 passes, 123456 is read and
  // refused.
  while (std::isdigit(static_cast<unsigned char>(**text)) && digits < 6) {
    *value = *value * 10 + (**text - '0');
    ++*text;
    ++digits;
  }
  return digits > 0 && digits <= 5;
}

}  // namespace

// Works from left to right, moving text past each piece. 800x600-10+20 gives width 800, height
// 600, x 10 with fromRight set, y 20 with fromBottom clear, and placed true. A size alone is
// accepted, but an x offset needs a y offset too. After a failure *g may hold a partial result.
bool ParseGeometry(const char* text, WindowGeometry* g) {
  if (!text) return false;
  *g = WindowGeometry();
  if (*text == '=') ++text;
  if (!ParseSmall(&text, &g->width) || (*text != 'x' && *text != 'X')) return false;
  ++text;
  if (!ParseSmall(&text, &g->height) || g->width == 0 || g->height == 0) return false;
  if (*text == '\0') return true;
  if (*text != '+' && *text != '-') return false;
  g->fromRight = *text++ == '-';
  if (!ParseSmall(&text, &g->x) || (*text != '+' && *text != '-')) return false;
  g->fromBottom = *text++ == '-';
  if (!ParseSmall(&text, &g->y) || *text != '\0') return false;
  g->placed = true;
  return true;
}

// strtoull by itself would accept leading blanks and a sign, so the first character must be a
// digit. The base is fixed beforehand, which makes 010 ten and not octal eight. *id is written
// only on success.
bool ParseWindowId(const char* text, unsigned long* id) {
  if (!text || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  int base = 10;
  const char* digits = text;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    digits = text + 2;
    if (!std::isxdigit(static_cast<unsigned char>(digits[0]))) return false;
  }
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(digits, &end, base);
  if (errno != 0 || *end != '\0' || value == 0 || value > 0xffffffffull) return false;
  *id = static_cast<unsigned long>(value);
  return true;
}

LaunchOptions ParseLaunchOptions(int argc, const char* const* argv, const char* environmentWindow) {
  bool root = false;
  bool haveWindowId = false;
  bool geometry = false;
  SharedOptions shared;
  LaunchOptions options;
  for (int i = 1; i < argc && !shared.help; ++i) {
    TakenOption taken;
    const Took took = TakeArgument(argc, argv, &i, kProgramX11, &shared, &taken);
    if (took == Took::Error) return Fail(shared.error);
    if (took == Took::Shared) continue;
    switch (taken.spec->id) {
      case OptionId::Preview:
      case OptionId::WindowId:
        if (!ParseWindowId(taken.value, &options.windowId)) return Fail(WrongValue(taken));
        haveWindowId = haveWindowId || taken.spec->id == OptionId::WindowId;
        break;
      case OptionId::Root:
        root = true;
        break;
      case OptionId::Geometry:
        if (!ParseGeometry(taken.value, &options.geometry)) return Fail(WrongValue(taken));
        geometry = true;
        break;
      case OptionId::Delay:
      case OptionId::Visual:
      case OptionId::Install:
      case OptionId::Window:
        break;  // the daemon's standard options that mean nothing here: taken and ignored, as the stock hacks do
      default:  // a row of the table without its handler here
        return Fail("unknown option '" + taken.spelled + "'; try --help");
    }
  }
  options.run = shared.run;
  if (shared.help) {
    options.mode = LaunchMode::Help;
    return options;
  }
  const bool classic = AnySaverSwitch(shared);
  if (shared.saverSwitch == OptionId::Saver) options.mode = LaunchMode::FullScreen;
  if (shared.saverSwitch == OptionId::Preview) options.mode = LaunchMode::Preview;
  if (geometry) {
    if (classic || root || haveWindowId)
      return Fail("-geometry opens a window of its own; it cannot be combined with /s, /p, /c, --root or --window-id");
    options.mode = LaunchMode::Window;
  }
  if (!shared.setting.empty() && options.mode == LaunchMode::Configure && !root && !haveWindowId)
    return Fail("'" + shared.setting + "' sets a drawing run, not the dialog; add /s, --root or -geometry WxH");
  if (root || haveWindowId) {
    if (classic) return Fail("/s, /p and /c cannot be combined with --root or --window-id");
    options.mode = LaunchMode::Daemon;
    // The daemon names its own window in the environment; an explicit
    // --window-id (its preview pane) wins over it.
    if (!haveWindowId && environmentWindow) {
      if (!ParseWindowId(environmentWindow, &options.windowId))
        return Fail(std::string("XSCREENSAVER_WINDOW='") + environmentWindow + "' is not a window id " + kIdHint);
    }
  }
  return options;
}

std::string LaunchUsage() {
  return "usage: korvella [option]\n" + OptionHelp(kProgramX11) +
         "Window ids are decimal or 0x-hex. Stop a drawing run with SIGTERM.\n";
}
