#include "platform/wayland/launch_options.h"

#include "platform/posix/printable.h"
#include "platform/posix/program_options.h"

namespace {

// Starts from fresh options, so settings parsed before the error are dropped.
LaunchOptions Fail(const std::string& message) {
  LaunchOptions options;
  options.mode = LaunchMode::Error;
  // Arguments may hold any bytes: keep the line one line.
  options.error = Printable(message);
  return options;
}

}  // namespace

LaunchOptions ParseLaunchOptions(int argc, const char* const* argv) {
  bool idle = false;
  std::string drawingOption;  // the last option that only a drawing run takes
  SharedOptions shared;
  LaunchOptions options;
  for (int i = 1; i < argc && !shared.help; ++i) {
    TakenOption taken;
    const Took took = TakeArgument(argc, argv, &i, kProgramWayland, &shared, &taken);
    if (took == Took::Error) return Fail(shared.error);
    if (taken.spec->group == OptionGroup::Setting) drawingOption = taken.spelled;
    if (took == Took::Shared) continue;
    switch (taken.spec->id) {
      case OptionId::NoPreview:
        return Fail(WrongValue(taken));
      case OptionId::Output:
        options.output = taken.value;
        drawingOption = taken.spelled;
        break;
      case OptionId::Idle:
        options.idleSeconds = static_cast<int>(taken.number);
        idle = true;
        break;
      default:  // a row of the table without its handler here
        return Fail("unknown option '" + taken.spelled + "'; try --help");
    }
  }
  if (shared.help) {
    options.mode = LaunchMode::Help;
    return options;
  }
  options.run = shared.run;
  if (shared.saverSwitch == OptionId::Saver) options.mode = LaunchMode::FullScreen;
  if (idle) {
    if (shared.saverSwitch == OptionId::Configure)
      return Fail("--idle starts the saver by itself; it cannot be combined with /c");
    options.mode = LaunchMode::Idle;
  }
  if (!drawingOption.empty() && options.mode == LaunchMode::Configure)
    return Fail("'" + drawingOption + "' sets a drawing run, not the dialog; add /s or --idle SECONDS");
  return options;
}

std::string LaunchUsage() {
  return "usage: korvella-wayland [option]\n" + OptionHelp(kProgramWayland) +
         "Stop a drawing run with SIGTERM. Locking the screen is the desktop locker's job.\n";
}
