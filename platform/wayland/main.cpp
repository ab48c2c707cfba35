// korvella-wayland: the screen saver on Wayland. Full screen on every
// output, started by the desktop's idle tool or by itself when the seat is
// idle, or the settings dialog.
#include <cstdio>

#include "platform/gtk/gtk_host.h"
#include "platform/posix/allocator.h"
#include "platform/wayland/launch_options.h"
#include "platform/wayland/wayland_local.h"

namespace {

int RunSaver(const LaunchOptions& options) {
  // A run of --idle whose parent is gone: nothing to do.
  if (!FollowIdleParent()) return 0;
  ApplyRunOptions(options.run);
  // A show of a group: the parent took the lock and read the settings, which
  // win over the command line's.
  const bool show = TakeShowOrders();
  TuneAllocatorForFrames();
  if (!ConnectDisplay()) return 2;
  // Another saver shows in this session: it is the one.
  if (!show && !TakeSaverLock()) return 0;
  InstallStopSignals();
  host.wantedOutput = options.output.empty() ? nullptr : options.output.c_str();
  int code = 2;
  if (!show && !host.wantedOutput) {
    code = RunShows(options);
  } else if (show && !ChooseOutput(false)) {
    code = 1;  // its output went before the show could start
  } else if (show && !EglCanDraw()) {
    // Before a surface: its parent covers the output black, or ends the
    // group with one line when no show could start.
    code = kShowCannotDraw;
  } else {
    HostWindow* window = CreateSaverSurfaces();
    if (window && show) TellParentStarted();
    if (window)
      code = RunSaverWindow(window);
    else if (host.failed)
      code = 1;
    // What ended a show is said by it, unless its output or the compositor
    // went (its parent sees that too).
    if (show && host.failed && !host.outputRemoved && wl_display_get_error(host.display) == 0) SayFailure();
  }
  // Stopped by a signal: the teardown is done, so end by that signal.
  if (stopSignal) EndBySignal(stopSignal);
  return code;
}

int RunWhenIdle(const LaunchOptions& options, int argc, char** argv) {
  if (!ConnectDisplay()) return 2;
  host.wantedOutput = options.output.empty() ? nullptr : options.output.c_str();
  InstallStopSignals();
  int code = RunIdleLoop(options.idleSeconds, argc, argv);
  if (stopSignal) EndBySignal(stopSignal);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  LaunchOptions options = ParseLaunchOptions(argc, argv);
  switch (options.mode) {
    case LaunchMode::Help:
      std::fputs(LaunchUsage().c_str(), stdout);
      return 0;
    case LaunchMode::Error:
      std::fprintf(stderr, "korvella-wayland: %s\n", options.error.c_str());
      return 2;
    case LaunchMode::Configure:
      return Gtk_RunConfigurationDialog();
    case LaunchMode::Idle:
      return RunWhenIdle(options, argc, argv);
    default:
      return RunSaver(options);
  }
}
