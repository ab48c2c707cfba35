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
  TuneAllocatorForFrames();
  if (!ConnectDisplay()) return 2;
  // Another saver shows in this session: it is the one.
  if (!TakeSaverLock()) return 0;
  InstallStopSignals();
  host.wantedOutput = options.output.empty() ? nullptr : options.output.c_str();
  HostWindow* window = CreateSaverSurfaces();
  int code = 2;
  if (window) code = RunSaverWindow(window);
  else if (host.failed) code = 1;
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
