// korvella-wayland where a desktop differs from the bare test sway: a panel
// and a full-screen window already open, no layer shell on a compositor
// that does not make every window full screen, a key held as the saver
// starts, an output of scale 2, output names that need escaping, and stop
// signals ignored by whoever started it.
#include <signal.h>

#include <string>
#include <vector>

#include "wayland_harness.h"

namespace {

using WaylandEdges = WaylandTest;

// One plain colour, none the fireworks or the black surfaces make.
constexpr std::uint32_t kDesktopColour = 0x12FE34;

int CountColour(const Screenshot& shot, std::uint32_t colour) {
  return shot.width * shot.height - shot.CountOtherThan(colour);
}

struct DesktopSurface {
  const char* kind;  // desktop_surface's first argument
};

void PrintTo(const DesktopSurface& d, std::ostream* out) { *out << d.kind; }

class WaylandCovers : public WaylandEdges, public ::testing::WithParamInterface<DesktopSurface> {};

// The saver is above both: the overlay layer is drawn over full-screen
// windows and the top layer, and it takes the whole output, not what a
// panel's exclusive zone leaves.
TEST_P(WaylandCovers, WhatTheDesktopHasOpen) {
  ChildProcess surface;
  ASSERT_TRUE(surface.Start({DESKTOP_SURFACE_BINARY, GetParam().kind, "12FE34"}, compositor.folder,
                            compositor.ClientEnvironment(), true));
  ASSERT_EQ(surface.ReadLine(kStartMs), "ready") << surface.Stderr();
  ASSERT_TRUE(PollUntil([&] { return CountColour(compositor.Grab(), kDesktopColour) > 1000; }, 5000))
      << "the " << GetParam().kind << " never shows";
  ASSERT_TRUE(Launch({"/s"}));
  // Gone first: the window's colour would pass for fireworks.
  Screenshot shot;
  EXPECT_TRUE(PollUntil([&] { return CountColour(shot = compositor.Grab(), kDesktopColour) == 0; }, kStartMs))
      << CountColour(shot, kDesktopColour) << " pixels of the " << GetParam().kind << " still show";
  EXPECT_TRUE(ShowsFireworks());
  EXPECT_EQ(CountColour(shot = compositor.Grab(), kDesktopColour), 0);
  EXPECT_EQ(shot.width, 1024);
  EXPECT_EQ(shot.height, 768);
  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs));
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  EXPECT_TRUE(surface.Running()) << "the " << GetParam().kind << " did not live through the saver";
}

INSTANTIATE_TEST_SUITE_P(Desktop, WaylandCovers,
                         ::testing::Values(DesktopSurface{"panel"}, DesktopSurface{"fullscreen"}),
                         [](const auto& info) { return std::string(info.param.kind); });

// Without the layer shell on sway, which tiles an ordinary window, the saver
// is full screen only because it asks to be.
TEST_F(WaylandEdges, WithoutTheLayerShellItAsksForFullScreen) {
  std::map<std::string, std::string> env = compositor.ClientEnvironment();
  env["LD_PRELOAD"] = HIDE_LAYER_SHELL_LIBRARY;
  ASSERT_TRUE(korvella.Start({KorvellaWayland(), "/s"}, compositor.folder, env));
  EXPECT_TRUE(ShowsFireworks());
  std::string tree;
  ASSERT_TRUE(compositor.Swaymsg({"-t", "get_tree"}, &tree));
  const std::size_t window = tree.find("\"app_id\": \"korvella\"");
  ASSERT_NE(window, std::string::npos) << "no toplevel of the saver: " << korvella.Stderr();
  // The node's own fields come before its app_id in swaymsg's output.
  const std::size_t node = tree.rfind("\"id\": ", window);
  const std::string fields = tree.substr(node, window - node);
  EXPECT_NE(fields.find("\"fullscreen_mode\": 1"), std::string::npos) << fields;
  EXPECT_NE(korvella.Stderr().find("no layer shell"), std::string::npos) << korvella.Stderr();
  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs));
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

// The Enter that launched it may still be down as the saver appears: its
// release is no reason to close, the next key is.
TEST_F(WaylandEdges, AKeyHeldAcrossTheStartDoesNotCloseIt) {
  ASSERT_TRUE(input.Send("press"));
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_TRUE(ShowsFireworks());
  ASSERT_TRUE(input.Send("release"));
  EXPECT_FALSE(korvella.WaitExit(1500)) << "closed on the held key; " << korvella.Stderr();
  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs));
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

// On an output of scale 2 the close distance is in the output's real
// pixels: 2 of the compositor's points are 4 pixels, a jiggle; 3 are 6.
class WaylandScaledClose : public WaylandTest {
 protected:
  int Scale() const override { return 2; }
};

TEST_F(WaylandScaledClose, TheCloseDistanceIsInRealPixels) {
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_TRUE(ShowsFireworks());
  ASSERT_TRUE(input.Send("move 2 0"));
  EXPECT_FALSE(korvella.WaitExit(1500)) << "closed on 4 real pixels; " << korvella.Stderr();
  ASSERT_TRUE(input.Send("move 1 0"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << "6 real pixels did not close it";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

// A name from the command line is echoed escaped: the line stays one line
// and no escape sequence reaches the terminal.
TEST_F(WaylandEdges, AnOutputNameIsEscapedInTheErrorLine) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"HDMI\x1b[2J", "'HDMI\\x1b[2J'"}, {"A\nB", "'A\\nB'"}, {"DP-\xff", "'DP-\\xff'"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_TRUE(Launch({"/s", "--output", c.name}));
    ASSERT_TRUE(korvella.WaitExit(5000));
    EXPECT_TRUE(ExitedWith(korvella.status, 2));
    const std::string said = korvella.Stderr();
    EXPECT_EQ(LineCount(said), 1) << said;
    EXPECT_NE(said.find(std::string("there is no output ") + c.shown), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  }
}

// Started with SIGTERM and SIGINT ignored (as some launchers leave them):
// the interrupt stays ignored, SIGTERM still ends the run by itself.
TEST_F(WaylandEdges, SigtermEndsItEvenWhenItWasIgnoredAtTheStart) {
  ASSERT_TRUE(korvella.Start({"/bin/sh", "-c", "trap '' TERM INT; exec " + KorvellaWayland() + " /s"},
                             compositor.folder, compositor.ClientEnvironment()));
  ASSERT_TRUE(ShowsFireworks());
  korvella.Signal(SIGINT);
  EXPECT_FALSE(korvella.WaitExit(1000)) << "an interrupt ignored at the start ended it";
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs)) << "SIGTERM did not stop the run";
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

}  // namespace
