#include "platform/x11/launch_options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const char kIdHint[] = "(decimal or 0x-hex, e.g. 0x1e00007)";

LaunchOptions Fail(std::string message) {
  LaunchOptions options;
  options.mode = LaunchMode::Error;
  options.error = std::move(message);
  return options;
}

// Windows hosts spell switches "/s", "-s", "/S", and glue the window to the
// switch as "/p:123"; the daemon uses "-root" and "--root" alike.
bool IsSwitch(const char* arg, char letter, const char** glued) {
  if ((arg[0] != '/' && arg[0] != '-') || std::tolower(static_cast<unsigned char>(arg[1])) != letter)
    return false;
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

}  // namespace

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
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* glued = nullptr;
    if (IsLongOption(arg, "help", &glued) || std::strcmp(arg, "-h") == 0) {
      options.mode = LaunchMode::Help;
      return options;
    }
    if (IsSwitch(arg, 's', &glued)) {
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
      const char* value = glued ? glued : (i + 1 < argc ? argv[++i] : nullptr);
      if (!value) return Fail(std::string(arg) + " needs the id of the window to preview in " + kIdHint);
      if (!ParseWindowId(value, &options.windowId))
        return Fail(std::string("'") + value + "' after " + arg + " is not a window id " + kIdHint);
      classic = true;
      options.mode = LaunchMode::Preview;
    } else if (IsLongOption(arg, "root", &glued) && !glued) {
      root = true;
    } else if (IsLongOption(arg, "window-id", &glued)) {
      const char* value = glued ? glued : (i + 1 < argc ? argv[++i] : nullptr);
      if (!value) return Fail(std::string(arg) + " needs the id of the window to draw into " + kIdHint);
      if (!ParseWindowId(value, &options.windowId))
        return Fail(std::string("'") + value + "' after " + arg + " is not a window id " + kIdHint);
      haveWindowId = true;
    } else {
      return Fail(std::string("unknown option '") + arg + "'; try --help");
    }
  }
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

const char* LaunchUsage() {
  return "usage: korvella [option]\n"
         "  /c, -c, no option     the settings dialog\n"
         "  /s, -s                full screen until a key, a button or the mouse moves\n"
         "  /p ID, -p ID          preview inside the X window ID\n"
         "  --root                draw into $XSCREENSAVER_WINDOW, or the root window\n"
         "  --window-id ID        draw into the X window ID\n"
         "Window ids are decimal or 0x-hex. Stop a drawing run with SIGTERM.\n";
}
