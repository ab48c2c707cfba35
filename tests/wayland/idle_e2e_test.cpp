// korvella-wayland --idle: the saver starts when the seat has been idle that
// long, ends on input, and starts again after the next idle period.
#include <dirent.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "wayland_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

int MsSince(Clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

using WaylandIdle = WaylandTest;

// The saver's first frames are a black sky with no fireworks yet: what
// shows it is absent is the compositor's own background, all but the cursor.
bool DesktopShows(const Compositor& compositor, std::uint32_t background) {
  return compositor.Grab().CountOtherThan(background) < 1000;
}

TEST_F(WaylandIdle, StartsAfterTheIdleTimeEndsOnAKeyAndWaitsAgain) {
  const Screenshot empty = compositor.Grab();
  ASSERT_GT(empty.width, 0);
  const auto desktopShows = [&] { return DesktopShows(compositor, empty.At(0, 0)); };
  const Clock::time_point launched = Clock::now();
  ASSERT_TRUE(Launch({"--idle", "2"}));
  while (MsSince(launched) < 1600) {
    ASSERT_TRUE(desktopShows()) << "showing " << MsSince(launched) << " ms after the start";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(ShowsFireworks());
  EXPECT_GE(MsSince(launched), 2000);

  ASSERT_TRUE(input.Send("key"));
  const Clock::time_point pressed = Clock::now();
  EXPECT_TRUE(PollUntil(desktopShows, kInputCloseMs)) << "the key did not end the run";
  EXPECT_TRUE(korvella.Running()) << "it stopped waiting: " << korvella.Stderr();
  // Nothing until the seat has been idle for 2 s again: a run that came
  // back at once would show within this.
  while (MsSince(pressed) < 1600) {
    ASSERT_TRUE(desktopShows()) << "started again " << MsSince(pressed) << " ms after the key";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(ShowsFireworks());
  EXPECT_GE(MsSince(pressed), 2000);

  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs + 1000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
  EXPECT_TRUE(PollUntil(desktopShows, 2000)) << "the run outlived it";
}

// Without --idle it is what the desktop's idle tool starts, as the README
// tells sway users: swayidle -w timeout N 'korvella-wayland /s'.
TEST_F(WaylandIdle, SwayidleStartsTheSaverAndAKeyEndsIt) {
  const Screenshot empty = compositor.Grab();
  ASSERT_GT(empty.width, 0);
  ChildProcess swayidle;
  ASSERT_TRUE(swayidle.Start({SWAYIDLE_BINARY, "-w", "timeout", "1", KorvellaWayland() + " /s"}, compositor.folder,
                             compositor.ClientEnvironment()));
  ASSERT_TRUE(ShowsFireworks()) << swayidle.Stderr();
  ASSERT_TRUE(input.Send("key"));
  EXPECT_TRUE(PollUntil([&] { return DesktopShows(compositor, empty.At(0, 0)); }, kInputCloseMs))
      << "the key did not end the saver";
  EXPECT_TRUE(swayidle.Running()) << swayidle.Stderr();
}

// The processes whose parent is `pid`.
int ChildrenOf(pid_t pid) {
  int count = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  while (dirent* e = readdir(proc)) {
    std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    // pid (name) state ppid ...: the name may hold spaces, so read after its ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    count += parent == pid;
  }
  closedir(proc);
  return count;
}

// One saver per session: a second /s ends at once, silently, and --idle
// starts no run while the first shows; once it has gone, --idle's runs come.
TEST_F(WaylandIdle, ASecondSaverEndsAtOnceAndIdleWaitsItsTurn) {
  const Screenshot empty = compositor.Grab();
  ASSERT_GT(empty.width, 0);
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_TRUE(ShowsFireworks());
  ChildProcess second;
  ASSERT_TRUE(second.Start({KorvellaWayland(), "/s"}, compositor.folder, compositor.ClientEnvironment()));
  ASSERT_TRUE(second.WaitExit(5000)) << "a second saver runs beside the first";
  EXPECT_TRUE(ExitedWith(second.status, 0));
  EXPECT_EQ(second.Stderr(), "");

  ChildProcess idler;
  ASSERT_TRUE(idler.Start({KorvellaWayland(), "--idle", "1"}, compositor.folder, compositor.ClientEnvironment()));
  // Its idle period comes and goes while the first saver shows: no run.
  const Clock::time_point started = Clock::now();
  while (MsSince(started) < 4000) {
    ASSERT_EQ(ChildrenOf(idler.pid), 0) << "--idle started a run over the other saver";
    ASSERT_TRUE(idler.Running()) << idler.Stderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs));
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  EXPECT_TRUE(ShowsFireworks()) << "--idle never ran after the other saver went: " << idler.Stderr();
  idler.Signal(SIGTERM);
  ASSERT_TRUE(idler.WaitExit(kSignalMs + 1000));
  EXPECT_TRUE(PollUntil([&] { return DesktopShows(compositor, empty.At(0, 0)); }, 2000));
}

// A run does not outlive its --idle parent, however the parent ends.
TEST_F(WaylandIdle, ARunEndsWhenItsParentIsKilled) {
  const Screenshot empty = compositor.Grab();
  ASSERT_GT(empty.width, 0);
  ASSERT_TRUE(Launch({"--idle", "1"}));
  ASSERT_TRUE(ShowsFireworks());
  korvella.Signal(SIGKILL);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs));
  // The orphaned run ends its shows in order (each gets 4 s to tear down on
  // loaded cores) before the desktop shows again: the rule is that they end,
  // not how fast.
  EXPECT_TRUE(PollUntil([&] { return DesktopShows(compositor, empty.At(0, 0)); }, 20000))
      << "the run draws on as an orphan";
}

// What every run would lack is said at the start, not after the first idle
// period (here five minutes).
struct StartError {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> environment;
  const char* expected;  // in the line
};

void PrintTo(const StartError& e, std::ostream* out) { *out << e.name; }

class WaylandIdleStart : public WaylandTest, public ::testing::WithParamInterface<StartError> {};

TEST_P(WaylandIdleStart, IsOneLineAndStatusTwoBeforeWaiting) {
  std::map<std::string, std::string> env = compositor.ClientEnvironment();
  for (const auto& [name, value] : GetParam().environment) env[name] = value;
  std::vector<std::string> command = {KorvellaWayland(), "--idle", "300"};
  command.insert(command.end(), GetParam().args.begin(), GetParam().args.end());
  ASSERT_TRUE(korvella.Start(command, compositor.folder, env));
  ASSERT_TRUE(korvella.WaitExit(kStartMs)) << "it waits for the idle period first";
  EXPECT_TRUE(ExitedWith(korvella.status, 2));
  const std::string said = korvella.Stderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find(GetParam().expected), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, WaylandIdleStart,
    ::testing::Values(StartError{"unknown_output", {"--output", "NOPE-1"}, {}, "no output 'NOPE-1'"},
                      // glvnd finds no EGL driver through a list that names none.
                      StartError{"no_egl", {}, {{"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent.json"}}, "EGL"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
