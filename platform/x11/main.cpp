// korvella: the screen saver on X11. Full screen, a preview inside another
// window, the Linux screen-saver daemon's windows, a window of its own, or
// the settings dialog.
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>

#include "platform/gtk/gtk_host.h"
#include "platform/posix/allocator.h"
#include "platform/posix/printable.h"
#include "platform/x11/launch_options.h"
#include "platform/x11/x11_local.h"

namespace {

int RunSaver(const LaunchOptions& options) {
  TuneAllocatorForFrames();
  if (!OpenDisplay()) {
    std::fprintf(stderr, "korvella: cannot open the X display '%s'; set DISPLAY to a running X server\n",
                 Printable(XDisplayName(nullptr)).c_str());
    return 2;
  }
  InstallStopSignals();
  ApplyRunOptions(options.run);
  HostWindow* window = nullptr;
  switch (options.mode) {
    case LaunchMode::FullScreen:
      window = CreateFullScreenWindow();
      break;
    case LaunchMode::Preview:
      window = CreatePreviewWindow(options.windowId);
      break;
    case LaunchMode::Window:
      window = CreateTopLevelWindow(options.geometry);
      break;
    default:
      window = AdoptForeignWindow(options.windowId);
      break;
  }
  if (!window) return 2;
  int code = RunSaverWindow(window);
  // Stopped by a signal: the teardown is done, so end by that signal, as the
  // daemon expects of the programs it stops.
  if (stopSignal) EndBySignal(stopSignal);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  LaunchOptions options = ParseLaunchOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
  switch (options.mode) {
    case LaunchMode::Help:
      std::fputs(LaunchUsage().c_str(), stdout);
      return 0;
    case LaunchMode::Error:
      std::fprintf(stderr, "korvella: %s\n", options.error.c_str());
      return 2;
    case LaunchMode::Configure:
      return Gtk_RunConfigurationDialog();
    default:
      return RunSaver(options);
  }
}
