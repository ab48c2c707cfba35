// korvella: the screen saver on X11. Full screen, a preview inside another
// window, the Linux screen-saver daemon's windows, or the settings dialog.
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>

#include "platform/common/allocator.h"
#include "platform/x11/launch_options.h"
#include "platform/x11/x11_host.h"

namespace {

int RunSaver(const LaunchOptions& options) {
  TuneAllocatorForFrames();
  if (!OpenDisplay()) {
    std::fprintf(stderr, "korvella: cannot open the X display '%s'; set DISPLAY to a running X server\n",
                 XDisplayName(nullptr));
    return 2;
  }
  InstallStopSignals();
  HostWindow* window = nullptr;
  switch (options.mode) {
    case LaunchMode::FullScreen:
      window = CreateFullScreenWindow();
      break;
    case LaunchMode::Preview:
      window = CreatePreviewWindow(options.windowId);
      break;
    default:
      window = AdoptForeignWindow(options.windowId);
      break;
  }
  if (!window) return 2;
  return RunSaverWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
  LaunchOptions options = ParseLaunchOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
  switch (options.mode) {
    case LaunchMode::Help:
      std::fputs(LaunchUsage(), stdout);
      return 0;
    case LaunchMode::Error:
      std::fprintf(stderr, "korvella: %s\n", options.error.c_str());
      return 2;
    case LaunchMode::Configure:
      return RunConfigurationDialog();
    default:
      return RunSaver(options);
  }
}
