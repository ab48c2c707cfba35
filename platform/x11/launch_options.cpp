/*
 * Turns the command line into one LaunchOptions value. A loop over the arguments collects values
 * and flags, and the checks after it settle the final mode and reject bad combinations, whatever
 * order the options came in. The first problem ends parsing through Fail, whose result drops
 * everything gathered so far except the message. The text parsers only return false on bad input
 * and leave the wording to their caller.
 */
#include "platform/x11/launch_options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix/printable.h"
#include "platform/posix/command_line.h"

namespace {

const char kIdHint[] = "(decimal or 0x-hex, e.g. 0x1e00007)";

LaunchOptions Fail(std::string message) {
  LaunchOptions options;
  options.mode = LaunchMode::Error;
  // Arguments and the environment may hold any bytes: keep the line one line.
  options.error = Printable(message);
  return options;
}

// Options every hack of the daemon takes; here they have no meaning, so they
// are taken and ignored as the stock hacks do. -visual: the daemon's window
// is drawn with its own visual; -delay: the saver paces its own frames.
bool IsIgnoredStandardOption(const char* arg, bool* takesValue) {
  const char* glued = nullptr;
  for (const char* name : {"install", "window"})
    if (IsLongOption(arg, name, &glued) && !glued) {
      *takesValue = false;
      return true;
    }
  // A glued value is already part of this argument; otherwise takesValue tells the caller to skip
  // the next one.
  for (const char* name : {"delay", "visual"})
    if (IsLongOption(arg, name, &glued)) {
      *takesValue = !glued;
      return true;
    }
  return false;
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
  bool classic = false;  // a /s, /p or /c switch was seen
  bool root = false;
  bool haveWindowId = false;
  bool geometry = false;
  bool takesValue = false;
  std::string overridden;  // the last setting option given
  std::string settingError;
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* glued = nullptr;
    // Help ends the scan at once: later arguments go unread and the combination checks are
    // skipped, but an error in an earlier argument has already returned.
    if (IsLongOption(arg, "help", &glued) || std::strcmp(arg, "-h") == 0) {
      options.mode = LaunchMode::Help;
      return options;
    }
    if (IsSwitch(arg, 's', &glued)) {
      // Configure is also the default mode, so classic is what tells a given switch from none.
      // Repeating the same switch is allowed; /s followed by /c is refused.
      if (classic && options.mode != LaunchMode::FullScreen) return Fail("choose only one of /s, /p and /c");
      classic = true;
      options.mode = LaunchMode::FullScreen;
    } else if (IsSwitch(arg, 'c', &glued)) {
      // "/c:ID" names the owner of the dialog; the dialog is modal on its own.
      if (classic && options.mode != LaunchMode::Configure) return Fail("choose only one of /s, /p and /c");
      classic = true;
      options.mode = LaunchMode::Configure;
    } else if (IsSwitch(arg, 'p', &glued)) {
      if (classic && options.mode != LaunchMode::Preview) return Fail("choose only one of /s, /p and /c");
      const char* value = OptionValue(argc, argv, &i, glued);
      if (!value) return Fail(std::string(arg) + " needs the id of the window to preview in " + kIdHint);
      if (!ParseWindowId(value, &options.windowId))
        return Fail(std::string("'") + value + "' after " + arg + " is not a window id " + kIdHint);
      classic = true;
      options.mode = LaunchMode::Preview;
    } else if (IsLongOption(arg, "root", &glued) && !glued) {
      root = true;
    } else if (IsLongOption(arg, "window-id", &glued)) {
      const char* value = OptionValue(argc, argv, &i, glued);
      if (!value) return Fail(std::string(arg) + " needs the id of the window to draw into " + kIdHint);
      if (!ParseWindowId(value, &options.windowId))
        return Fail(std::string("'") + value + "' after " + arg + " is not a window id " + kIdHint);
      haveWindowId = true;
    } else if (IsLongOption(arg, "geometry", &glued)) {
      const char* value = OptionValue(argc, argv, &i, glued);
      if (!value) return Fail(std::string(arg) + " needs the window's size, e.g. 800x600+0+0");
      if (!ParseGeometry(value, &options.geometry))
        return Fail(std::string("'") + value + "' after " + arg + " is not a geometry; give WxH or WxH+X+Y, e.g. 800x600+0+0");
      geometry = true;
    } else if (IsLongOption(arg, "fps", &glued) && !glued) {
      options.fps = true;
    } else if (IsIgnoredStandardOption(arg, &takesValue)) {
      // The skipped value is not looked at. -delay as the last argument fails, since nothing is
      // left to skip.
      if (takesValue && ++i >= argc) return Fail(std::string(arg) + " needs a value");
    } else if (TakeSettingOption(argc, argv, &i, &options.settings, &settingError)) {
      if (!settingError.empty()) return Fail(settingError);
      // Judged only after the loop, because a mode switch may still follow: --detail 2 /s is
      // accepted, --detail 2 alone is not.
      overridden = arg;
    } else {
      return Fail(std::string("unknown option '") + arg + "'; try --help");
    }
  }
  // Comes before the settings check, so that -geometry with --detail is no longer in Configure
  // mode when that check runs.
  if (geometry) {
    if (classic || root || haveWindowId)
      return Fail("-geometry opens a window of its own; it cannot be combined with /s, /p, /c, --root or --window-id");
    options.mode = LaunchMode::Window;
  }
  if (!overridden.empty() && options.mode == LaunchMode::Configure && !root && !haveWindowId)
    return Fail("'" + overridden + "' sets a drawing run, not the dialog; add /s, --root or -geometry WxH");
  if (root || haveWindowId) {
    // This also keeps an id stored by /p from being taken for the daemon's window.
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

// The options are spelled out here separately from the loop that parses them, so a change to one
// needs the other. The result is a string literal, which the caller must not free.
const char* LaunchUsage() {
  return "usage: korvella [option]\n"
         "  /c, -c, no option     the settings dialog\n"
         "  /s, -s                full screen until a key, a button or the mouse moves\n"
         "  /p ID, -p ID          preview inside the X window ID\n"
         "  --root                draw into $XSCREENSAVER_WINDOW, or the root window\n"
         "  --window-id ID        draw into the X window ID\n"
         "  -geometry WxH+X+Y     run in an ordinary window of that size; closing it ends the run\n"
         "  -fps                  show the frame rate for the whole run\n"
         "Settings for this run only, instead of the settings file's:\n"
         "  --detail 1..4         or low, mid, high, maximum\n"
         "  --landscape, --no-landscape, --half, --no-half\n"
         "  --gamma 5..15         brightness (10 is normal)\n"
         "-delay, -visual, -install and -window are taken and ignored.\n"
         "Window ids are decimal or 0x-hex. Stop a drawing run with SIGTERM.\n";
}
