/*
 * Turns the argument list into one LaunchOptions in a single pass from left to right. The first
 * bad argument or clash of switches ends the pass with an Error result, and a help option ends it
 * with Help. Rules that depend on the whole line, such as --idle against /c, wait until after the
 * loop, so option order does not matter to them.
 */
#include "platform/wayland/launch_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix/command_line.h"
#include "platform/posix/printable.h"

namespace {

constexpr long kMaxIdleSeconds = 86400;

// Starts from fresh options, so settings parsed before the error are dropped.
LaunchOptions Fail(const std::string& message) {
  LaunchOptions options;
  options.mode = LaunchMode::Error;
  // Arguments may hold any bytes: keep the line one line.
  options.error = Printable(message);
  return options;
}

// The digit test refuses the blanks and signs strtol would skip, and the end test refuses trailing
// text: "90" gives 90, while "+90", "90s" and "0" fail. On failure *seconds is left alone.
bool ParseSeconds(const char* text, int* seconds) {
  if (!text || !(text[0] >= '0' && text[0] <= '9')) return false;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (errno || *end || value < 1 || value > kMaxIdleSeconds) return false;
  *seconds = static_cast<int>(value);
  return true;
}

}  // namespace

LaunchOptions ParseLaunchOptions(int argc, const char* const* argv) {
  bool classic = false;  // a /s or /c switch was seen
  bool idle = false;
  std::string drawingOption;  // the last option that only a drawing run takes
  std::string settingError;
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* glued = nullptr;
    if (IsLongOption(arg, "help", &glued) || std::strcmp(arg, "-h") == 0) {
      options.mode = LaunchMode::Help;
      return options;
    }
    if (IsSwitch(arg, 's', &glued)) {
      // Configure is also the default mode, so classic tells a typed /c from no switch; repeating
      // the same switch is fine.
      if (classic && options.mode != LaunchMode::FullScreen) return Fail("choose only one of /s and /c");
      classic = true;
      options.mode = LaunchMode::FullScreen;
    } else if (IsSwitch(arg, 'c', &glued)) {
      if (classic && options.mode != LaunchMode::Configure) return Fail("choose only one of /s and /c");
      classic = true;
      options.mode = LaunchMode::Configure;
    } else if (IsSwitch(arg, 'p', &glued)) {
      return Fail(std::string(arg) +
                  " previews inside another program's window, which a Wayland client cannot draw into; "
                  "use /s to run the saver or /c for its settings");
    } else if (IsLongOption(arg, "output", &glued)) {
      const char* value = OptionValue(argc, argv, &i, glued);
      // An empty name is refused because RunSaver reads an empty output as no choice made.
      if (!value || !*value) return Fail(std::string(arg) + " needs the name of an output, e.g. HDMI-A-1");
      options.output = value;
      drawingOption = arg;
    } else if (IsLongOption(arg, "idle", &glued)) {
      // RunArguments drops this option and its value from the child's command line, so both must
      // agree on what --idle takes up.
      const char* value = OptionValue(argc, argv, &i, glued);
      if (!value) return Fail(std::string(arg) + " needs the seconds without input before the saver starts");
      if (!ParseSeconds(value, &options.idleSeconds))
        return Fail(std::string("'") + value + "' after " + arg + " is not a number of seconds; give 1 to 86400");
      idle = true;
    } else if (IsLongOption(arg, "fps", &glued) && !glued) {
      options.fps = true;
    } else if (TakeSettingOption(argc, argv, &i, &options.settings, &settingError)) {
      // A true return with an error set means the option was recognised but cannot be used.
      if (!settingError.empty()) return Fail(settingError);
      drawingOption = arg;
    } else {
      return Fail(std::string("unknown option '") + arg + "'; try --help");
    }
  }
  if (idle) {
    if (classic && options.mode == LaunchMode::Configure)
      return Fail("--idle starts the saver by itself; it cannot be combined with /c");
    // Set after the loop, so a /s on either side of --idle cannot replace it.
    options.mode = LaunchMode::Idle;
  }
  // Tested after --idle has set the mode: "--idle 60 --detail 2" passes, but "--detail 2" alone is
  // still Configure and fails.
  if (!drawingOption.empty() && options.mode == LaunchMode::Configure)
    return Fail("'" + drawingOption + "' sets a drawing run, not the dialog; add /s or --idle SECONDS");
  return options;
}

const char* LaunchUsage() {
  return "usage: korvella-wayland [option]\n"
         "  /c, -c, no option     the settings dialog\n"
         "  /s, -s                full screen until a key, a button or the mouse moves\n"
         "  --idle SECONDS        wait until the seat is idle that long, run full screen, wait again\n"
         "  --output NAME         draw on this output (e.g. HDMI-A-1); the others are black\n"
         "  -fps                  show the frame rate for the whole run\n"
         "Settings for this run only, instead of the settings file's:\n"
         "  --detail 1..4         or low, mid, high, maximum\n"
         "  --landscape, --no-landscape, --half, --no-half\n"
         "  --gamma 5..15         brightness (10 is normal)\n"
         "Stop a drawing run with SIGTERM. Locking the screen is the desktop locker's job.\n";
}
