// korvella-wayland /c: the GTK settings dialog, a native Wayland window.
#include <signal.h>

#include <string>

#include "wayland_harness.h"

namespace {

using WaylandDialog = WaylandTest;

TEST_F(WaylandDialog, OpensAsANativeWindowAndStopsBySigterm) {
  ASSERT_TRUE(Launch({"/c"}));
  std::string tree;
  // An xdg-shell window of this program: GTK talks Wayland, not X.
  EXPECT_TRUE(PollUntil(
      [&] {
        return compositor.Swaymsg({"-t", "get_tree"}, &tree) &&
               tree.find("\"app_id\": \"korvella-wayland\"") != std::string::npos &&
               tree.find("\"shell\": \"xdg_shell\"") != std::string::npos;
      },
      kStartMs))
      << "no dialog window; stderr: " << korvella.Stderr();
  EXPECT_TRUE(korvella.Running()) << korvella.Stderr();
  // GTK is in, loaded for the dialog (a run maps none: saver_e2e_test.cpp).
  EXPECT_TRUE(MapsLibrary(MappedFiles(korvella.pid), "libgtk-3.so"));
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs + 2000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

}  // namespace
