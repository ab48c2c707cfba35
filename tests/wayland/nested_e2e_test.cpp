// Outputs unplugged for real: a sway nested in a headless one, its outputs
// WL-1 and WL-2 windows of the outer session; closing a window unplugs that
// output. Under --output the saver's output going ends the run with one
// line and status 1, and --idle waits on; without, only its own show ends.
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "wayland_harness.h"

namespace {

class WaylandNested : public NestedSwayTest {
 protected:
  void SetUp() override {
    NestedSwayTest::SetUp();
    if (HasFatalFailure()) return;
    // The outer session tiles the output windows as each appears, and each
    // resize moves the pointer over the saver: start once both have their
    // half of the screen.
    ASSERT_TRUE(PollUntil(
        [&] {
          const std::vector<int> widths = OutputWidths();
          return widths.size() == 2 && widths[0] == widths[1] && widths[0] + widths[1] <= 1024;
        },
        10000))
        << "the nested outputs never settled";
  }
  int Outputs() const override { return 2; }
  // Closes the nested output's window in the outer session.
  bool Unplug(const std::string& output) { return outer.Swaymsg({"[title=\"wlroots - " + output + "\"]", "kill"}); }

  // The current widths of the nested outputs, from swaymsg's JSON.
  std::vector<int> OutputWidths() const {
    std::string json;
    std::vector<int> widths;
    if (!compositor.Swaymsg({"-t", "get_outputs", "-r"}, &json)) return widths;
    for (std::size_t at = json.find("\"current_mode\""); at != std::string::npos;
         at = json.find("\"current_mode\"", at + 1)) {
      const std::size_t width = json.find("\"width\":", at);
      if (width != std::string::npos) widths.push_back(std::atoi(json.c_str() + width + 8));
    }
    return widths;
  }
};

constexpr const char* kRemoved = "the output the saver draws on was removed";

TEST_F(WaylandNested, UnpluggingTheSaversOutputIsOneLineAndStatusOne) {
  ASSERT_TRUE(Launch({"/s", "--output", "WL-1"}));
  ASSERT_TRUE(ShowsFireworks("WL-1"));
  ASSERT_TRUE(Unplug("WL-1"));
  ASSERT_TRUE(korvella.WaitExit(5000)) << "still running on an unplugged output";
  EXPECT_TRUE(ExitedWith(korvella.status, 1));
  const std::string said = korvella.Stderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find(kRemoved), std::string::npos) << said;
  // Its surface on the other output went with it.
  Screenshot left;
  EXPECT_TRUE(PollUntil([&] { return (left = compositor.Grab("WL-2")).CountOtherThan(0) > 1000; }, 5000))
      << "WL-2 stays black";
}

// /s on every output: an output plugged in during the run gets a show of
// its own, and one unplugged ends only its own show, silently.
TEST_F(WaylandNested, AnOutputAddedGetsAShowAndOneRemovedEndsOnlyItsOwn) {
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_TRUE(ShowsFireworks("WL-1"));
  ASSERT_TRUE(ShowsFireworks("WL-2"));
  ASSERT_TRUE(compositor.Swaymsg({"create_output"}));
  EXPECT_TRUE(ShowsFireworks("WL-3")) << "the added output has no show";
  std::vector<pid_t> shows;
  ASSERT_TRUE(PollUntil([&] { return (shows = ChildrenOf(korvella.pid)).size() == 3; }, kStartMs));
  ASSERT_TRUE(Unplug("WL-1"));
  ASSERT_TRUE(PollUntil([&] { return ChildrenOf(korvella.pid).size() == 2; }, 5000))
      << "WL-1's show runs on, or the group ended: " << korvella.Stderr();
  EXPECT_TRUE(korvella.Running()) << "the group ended with WL-1: " << korvella.Stderr();
  EXPECT_TRUE(ShowsFireworks("WL-2"));
  EXPECT_TRUE(ShowsFireworks("WL-3"));
  EXPECT_EQ(korvella.Stderr(), "");
  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs + 5000));
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  for (pid_t pid : shows) EXPECT_TRUE(PollUntil([&] { return Ended(pid); }, 5000)) << "show " << pid << " runs on";
}

// A run that fails by what the next run would not repeat (its output
// unplugged under --output): --idle says it once and waits on.
TEST_F(WaylandNested, IdleWaitsOnAfterARunLosesItsOutput) {
  ASSERT_TRUE(Launch({"--idle", "1", "--output", "WL-2"}));
  ASSERT_TRUE(ShowsFireworks("WL-2"));
  ASSERT_TRUE(Unplug("WL-2"));
  ASSERT_TRUE(PollUntil([&] { return korvella.Stderr().find(kRemoved) != std::string::npos; }, 5000))
      << korvella.Stderr();
  // The run has ended; the parent waits on.
  ASSERT_TRUE(PollUntil([&] { return ChildrenOf(korvella.pid).empty(); }, 5000)) << "the run goes on";
  ASSERT_FALSE(korvella.WaitExit(1000)) << "it stopped waiting: " << korvella.Stderr();
  EXPECT_EQ(LineCount(korvella.Stderr()), 1) << korvella.Stderr();
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs + 1000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

}  // namespace
