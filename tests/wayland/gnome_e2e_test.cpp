// korvella-wayland against headless mutter, GNOME's compositor, and
// gnome-shell on it, which have no layer shell and no idle protocol: the
// saver is a full-screen toplevel there, and --idle waits on the session
// bus's IdleMonitor. Input comes
// through the RemoteDesktop D-Bus API; pixels from a screen cast of the
// virtual monitor (gnome_screencast, through PipeWire), and where a test
// only needs to know that the saver draws, from counting its buffer swaps,
// which costs less.
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "two_shows.h"
#include "wayland_harness.h"

namespace {

constexpr int kDrawnSwaps = 20;  // the window is full screen and under the pointer by then

class MutterE2E : public WaylandTest {
 protected:
  CompositorKind Kind() const override { return CompositorKind::Mutter; }
};

// While mutter animates the new window (it grows from its middle) it says
// the pointer entered, and moved, some pixels away from where it is: a rest
// taken from the enter made the next 2-pixel move close the saver in every
// run. Twenty runs, each with the pointer resting somewhere else.
TEST_F(MutterE2E, AJiggleNeverClosesTheFullScreenWindowAMoveDoes) {
  int falseCloses = 0;
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_TRUE(
        input.Send("place " + std::to_string(100 + 37 * run) + " " + std::to_string(80 + 23 * run) + " 1024 768"));
    ASSERT_TRUE(LaunchCounted({"/s"}));
    ASSERT_TRUE(PollUntil([&] { return Swaps() >= kDrawnSwaps || !korvella.Running(); }, kStartMs));
    ASSERT_TRUE(korvella.Running()) << korvella.Stderr();
    ASSERT_TRUE(input.Send("move 2 1"));
    ASSERT_TRUE(input.Send("move -2 2"));
    if (korvella.WaitExit(700)) {
      ++falseCloses;
      continue;
    }
    ASSERT_TRUE(input.Send("move 60 40"));
    ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << "a large move did not close the saver";
    EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  }
  EXPECT_EQ(falseCloses, 0) << "of 20 runs closed on a 2-pixel move";
}

// --idle 2 through IdleMonitor: nothing for 1.6 s, fireworks after 2 s of
// no input; a key ends the run while the program waits on, and the next
// idle period starts the next run.
class GnomeDesktop : public MutterE2E, public ::testing::WithParamInterface<CompositorKind> {
 protected:
  CompositorKind Kind() const override { return GetParam(); }
};

// The fireworks cover the output: over a full-screen window of one colour
// that neither the sky, the rate text's greys nor the fireworks have, open
// when the saver starts, screenshots of the virtual monitor (frames of a
// screen cast) show only the saver's sky and its fireworks, and those
// change. mutter grows a new window from its middle: the saver covers the
// whole monitor once that has ended.
TEST_P(GnomeDesktop, TheFireworksCoverTheOutput) {
  constexpr std::uint32_t kDesktopColour = 0x2a7f3c;
  const int pixels = 1024 * 768;
  ASSERT_TRUE(compositor.StartPipeWire()) << compositor.pipewire.Stderr();
  ChildProcess desktop;
  ASSERT_TRUE(desktop.Start({DESKTOP_SURFACE_BINARY, "fullscreen", "2a7f3c"}, compositor.folder,
                            compositor.ClientEnvironment(), true));
  ASSERT_EQ(desktop.ReadLine(kStartMs), "ready") << desktop.Stderr();
  Screenshot shot;
  ASSERT_TRUE(PollUntil([&] { return pixels - (shot = compositor.Grab()).CountOtherThan(kDesktopColour) > pixels / 2; },
                        kStartMs))
      << "the desktop's window never shows (a " << shot.width << "x" << shot.height << " screenshot); "
      << compositor.wireplumber.Stderr();
  ASSERT_TRUE(Launch({"/s"}));
  EXPECT_TRUE(PollUntil([&] { return (shot = compositor.Grab()).CountOtherThan(kDesktopColour) == pixels; }, kStartMs))
      << pixels - shot.CountOtherThan(kDesktopColour) << " pixels of the desktop's window still show";
  ASSERT_TRUE(ShowsFireworks());
  shot = compositor.Grab();
  EXPECT_EQ(shot.width, 1024);
  EXPECT_EQ(shot.height, 768);
  EXPECT_EQ(shot.CountOtherThan(kDesktopColour), pixels) << "the desktop's window shows beside the saver";
  EXPECT_TRUE(korvella.Running()) << korvella.Stderr();
  desktop.Reset();
}

// A window that takes the keyboard from the saver ends it, status 0: here
// the settings dialog, a GTK window that GNOME gives the focus.
TEST_P(GnomeDesktop, AWindowThatTakesTheFocusEndsTheRun) {
  ASSERT_TRUE(LaunchCounted({"/s"}));
  ASSERT_TRUE(PollUntil([&] { return Swaps() >= kDrawnSwaps || !korvella.Running(); }, kStartMs));
  ASSERT_TRUE(korvella.Running()) << korvella.Stderr();
  EXPECT_FALSE(korvella.WaitExit(700)) << "ended before any window came: " << korvella.Stderr();
  ChildProcess dialog;
  ASSERT_TRUE(dialog.Start({KorvellaWayland(), "/c"}, compositor.folder, compositor.ClientEnvironment()));
  EXPECT_TRUE(korvella.WaitExit(kStartMs)) << "the saver stayed while another window had the keys";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  EXPECT_TRUE(dialog.Running()) << dialog.Stderr();
  dialog.Signal(SIGTERM);
  EXPECT_TRUE(dialog.WaitExit(5000));
}

INSTANTIATE_TEST_SUITE_P(Desktops, GnomeDesktop, ::testing::Values(CompositorKind::Mutter, CompositorKind::GnomeShell),
                         [](const auto& info) {
                           return std::string(info.param == CompositorKind::Mutter ? "mutter" : "gnome_shell");
                         });

// Two virtual monitors, Meta-1 800x600 beside Meta-0: the full-screen
// window asked for on Meta-1 fills Meta-1, where mutter's own background
// would show otherwise.
class GnomeOutputs : public MutterE2E, public ::testing::WithParamInterface<CompositorKind> {
 protected:
  CompositorKind Kind() const override { return GetParam(); }
  int Outputs() const override { return 2; }
};

TEST_P(GnomeOutputs, TheSaverFillsTheMonitorNamed) {
  ASSERT_TRUE(compositor.StartPipeWire()) << compositor.pipewire.Stderr();
  ASSERT_TRUE(Launch({"/s", "--output", "Meta-1"}));
  ASSERT_TRUE(ShowsFireworks("Meta-1"));
  const Screenshot shot = compositor.Grab("Meta-1");
  EXPECT_EQ(shot.width, 800);
  EXPECT_EQ(shot.height, 600);
  EXPECT_TRUE(korvella.Running()) << korvella.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Desktops, GnomeOutputs, ::testing::Values(CompositorKind::Mutter, CompositorKind::GnomeShell),
                         [](const auto& info) {
                           return std::string(info.param == CompositorKind::Mutter ? "mutter" : "gnome_shell");
                         });

// /s: a show on each virtual monitor, the window mapped last taking the
// keyboard from the first without ending it.
class GnomeShows : public TwoShowsTest {};

TEST_P(GnomeShows, OneOnEachMonitorEndedTogether) {
  ExpectShowsEndedTogether({{"Meta-0", 1024, 768, false}, {"Meta-1", 800, 600, false}});
}

INSTANTIATE_TEST_SUITE_P(Endings, GnomeShows,
                         ::testing::Values(TwoShowsCase{CompositorKind::Mutter, Ending::Key},
                                           TwoShowsCase{CompositorKind::Mutter, Ending::Motion},
                                           TwoShowsCase{CompositorKind::Mutter, Ending::Window},
                                           TwoShowsCase{CompositorKind::Mutter, Ending::Sigterm},
                                           TwoShowsCase{CompositorKind::Mutter, Ending::Sigkill},
                                           TwoShowsCase{CompositorKind::GnomeShell, Ending::Key},
                                           TwoShowsCase{CompositorKind::GnomeShell, Ending::Motion},
                                           TwoShowsCase{CompositorKind::GnomeShell, Ending::Window},
                                           TwoShowsCase{CompositorKind::GnomeShell, Ending::Sigterm}),
                         [](const auto& info) { return CaseName(info.param); });

class GnomeIdle : public MutterE2E, public ::testing::WithParamInterface<CompositorKind> {
 protected:
  CompositorKind Kind() const override { return GetParam(); }
};

TEST_P(GnomeIdle, StartsThroughIdleMonitorAndWaitsAgainAfterAKey) {
  ExpectIdleRunsAndWaitsAgain(kDrawnSwaps);
  // Each run says it is a window; nothing about idleness.
  EXPECT_EQ(korvella.Stderr().find("idle"), std::string::npos) << korvella.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Desktops, GnomeIdle, ::testing::Values(CompositorKind::Mutter, CompositorKind::GnomeShell),
                         [](const auto& info) {
                           return std::string(info.param == CompositorKind::Mutter ? "mutter" : "gnome_shell");
                         });

}  // namespace
