// korvella-wayland against a headless sway (and cage, which has no layer
// shell): drawing, the black outputs, closing on input, signals, losing the
// compositor, and bad starts.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "wayland_harness.h"

namespace {

using WaylandE2E = WaylandTest;

TEST_F(WaylandE2E, DrawsFireworksFullScreenAndStopsBySigterm) {
  ASSERT_TRUE(Launch({"/s", "--detail", "mid"}));
  EXPECT_TRUE(ShowsFireworks());
  const Screenshot shot = compositor.Grab();
  EXPECT_EQ(shot.width, 1024);
  EXPECT_EQ(shot.height, 768);
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs)) << "SIGTERM did not stop the run promptly";
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
  EXPECT_EQ(korvella.Stderr(), "");
  // Its surfaces go with it: the compositor's own grey is back.
  EXPECT_EQ(compositor.Grab().CountColoured(), 0);
}

// GTK is a module the program loads for the dialog or a box only: neither
// the run nor its shows map any of it (the dialog does: dialog_e2e_test.cpp).
TEST_F(WaylandE2E, ARunMapsNoGtk) {
  ASSERT_TRUE(Launch({"/s", "--detail", "mid"}));
  ASSERT_TRUE(ShowsFireworks());
  std::vector<pid_t> processes = ChildrenOf(korvella.pid);
  processes.push_back(korvella.pid);
  for (pid_t pid : processes) EXPECT_TRUE(MapsNoneOf(pid, {"libgtk-3.so", "libgdk-3.so", "korvella-gtk.so"}));
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs));
}

TEST_F(WaylandE2E, SigintEndsTheRunByTheSignalToo) {
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_TRUE(ShowsFireworks());
  korvella.Signal(SIGINT);
  ASSERT_TRUE(korvella.WaitExit(kSignalMs));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGINT)) << korvella.Stderr();
}

struct CloseInput {
  const char* name;
  const char* command;
};

void PrintTo(const CloseInput& c, std::ostream* out) { *out << c.name; }

class WaylandCloses : public WaylandE2E, public ::testing::WithParamInterface<CloseInput> {};

TEST_P(WaylandCloses, OnInputButNotOnAJiggle) {
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_TRUE(ShowsFireworks());
  // A mouse that moves by a pixel or two is a table being bumped: the saver stays.
  ASSERT_TRUE(input.Send("move 2 1"));
  ASSERT_TRUE(input.Send("move -2 2"));
  EXPECT_FALSE(korvella.WaitExit(1500)) << "closed on a small motion; " << korvella.Stderr();

  ASSERT_TRUE(input.Send(GetParam().command));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << GetParam().name << " did not close the saver in time";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  EXPECT_EQ(compositor.Grab().CountColoured(), 0) << "a surface stayed behind";
}

INSTANTIATE_TEST_SUITE_P(Inputs, WaylandCloses,
                         ::testing::Values(CloseInput{"key", "key"}, CloseInput{"button", "click"},
                                           CloseInput{"motion", "move 60 40"}, CloseInput{"wheel", "wheel"},
                                           CloseInput{"left", "move -8 0"}, CloseInput{"up", "move 0 -8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The compositor going away ends the run with one line and status 1; under
// --idle too, where the run and its parent both lose it.
class WaylandLosesCompositor : public WaylandE2E, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(WaylandLosesCompositor, IsOneLineAndStatusOne) {
  ASSERT_TRUE(Launch(GetParam()));
  ASSERT_TRUE(ShowsFireworks());
  compositor.process.Signal(SIGKILL);
  ASSERT_TRUE(compositor.process.WaitExit(5000));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << "still running without its compositor";
  EXPECT_TRUE(ExitedWith(korvella.status, 1));
  const std::string said = korvella.Stderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find("lost the connection to the compositor"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Runs, WaylandLosesCompositor,
                         ::testing::Values(std::vector<std::string>{"/s"}, std::vector<std::string>{"--idle", "1"}),
                         [](const auto& info) { return std::string(info.index ? "idle" : "saver"); });

// --output on two outputs: the saver on the one named, the other black, the
// cursor hidden over both; an output added during the run is black too.
struct TwoOutputs {
  const char* name;
  std::vector<std::string> args;
  const char* drawing;
  const char* black;
  int pointerX;  // in the layout, over the black output
};

void PrintTo(const TwoOutputs& t, std::ostream* out) { *out << t.name; }

class WaylandOutputs : public WaylandE2E, public ::testing::WithParamInterface<TwoOutputs> {
 protected:
  int Outputs() const override { return 2; }
};

TEST_P(WaylandOutputs, SaverOnOneBlackOnTheOthers) {
  const TwoOutputs& t = GetParam();
  ASSERT_TRUE(input.Send("place " + std::to_string(t.pointerX) + " 300 1824 768"));
  // Over the compositor's plain grey the cursor shows; over the saver it must not.
  const Screenshot desktop = compositor.Grab(t.black);
  ASSERT_GT(desktop.width, 0);
  ASSERT_GT(desktop.CountOtherThan(desktop.At(0, 0)), 0)
      << "the cursor never shows in a screenshot, so its hiding cannot be seen";
  ASSERT_TRUE(Launch(t.args));
  EXPECT_TRUE(ShowsFireworks(t.drawing));
  Screenshot black;
  EXPECT_TRUE(PollUntil([&] { return (black = compositor.Grab(t.black)).CountNotBlack() == 0; }, 5000))
      << black.CountNotBlack() << " pixels not black on " << t.black << " (the cursor, or the desktop)";

  ASSERT_TRUE(compositor.Swaymsg({"create_output"}));
  Screenshot added;
  EXPECT_TRUE(PollUntil(
      [&] {
        added = compositor.Grab("HEADLESS-3");
        return added.width > 0 && added.CountNotBlack() == 0;
      },
      5000))
      << "the added output is not black";
  EXPECT_TRUE(korvella.Running()) << korvella.Stderr();
  ASSERT_TRUE(input.Send("key"));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs));
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Choices, WaylandOutputs,
    ::testing::Values(TwoOutputs{"first", {"/s", "--output", "HEADLESS-1"}, "HEADLESS-1", "HEADLESS-2", 1400},
                      TwoOutputs{"named", {"/s", "--output", "HEADLESS-2"}, "HEADLESS-2", "HEADLESS-1", 300}),
    [](const auto& info) { return std::string(info.param.name); });

// An output of scale 2: the saver draws at its real pixels, not at half of
// them scaled up by the compositor.
class WaylandScaled : public WaylandTest {
 protected:
  int Scale() const override { return 2; }
};

TEST_F(WaylandScaled, DrawsAtTheOutputsRealPixels) {
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_TRUE(ShowsFireworks());
  const Screenshot shot = compositor.Grab();
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 768);
  // Drawn at half the size and doubled, every aligned 2 x 2 block would be
  // one colour; the saver's own pixels differ within many of them.
  EXPECT_GT(shot.CountMixedBlocks(kTextBottom), kFireworks);
}

TEST_F(WaylandE2E, AnOutputThatDoesNotExistIsOneLine) {
  ASSERT_TRUE(Launch({"/s", "--output", "HDMI-A-9"}));
  ASSERT_TRUE(korvella.WaitExit(5000));
  EXPECT_TRUE(ExitedWith(korvella.status, 2));
  const std::string said = korvella.Stderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find("HEADLESS-1"), std::string::npos) << "the line does not name the outputs there are: " << said;
}

// cage has no layer shell: a full-screen toplevel, and a line saying so.
TEST(WaylandCage, ShowsFireworksThroughAFullScreenToplevel) {
  ASSERT_TRUE(Account().error.empty()) << Account().error;
  Compositor cage;
  cage.kind = CompositorKind::Cage;
  // cage's one client is a shell that says which process the saver is.
  ASSERT_TRUE(cage.Start({"/bin/sh", "-c", "echo $$ > saver.pid; exec " + KorvellaWayland() + " /s 2> saver.err"}))
      << cage.process.Stderr();
  Screenshot first, second;
  ASSERT_TRUE(PollUntil([&] { return (first = cage.Grab()).CountColoured(kTextBottom) > kFireworks; }, kStartMs))
      << cage.process.Stderr();
  EXPECT_TRUE(PollUntil([&] { return (second = cage.Grab()).CountDifferent(first) > kFireworks; }, 5000));
  const std::string said = [&] {
    std::ifstream in(cage.folder.path + "/saver.err");
    std::string line;
    std::getline(in, line);
    return line;
  }();
  EXPECT_NE(said.find("no layer shell"), std::string::npos) << said;
  pid_t saver = 0;
  std::ifstream(cage.folder.path + "/saver.pid") >> saver;
  ASSERT_GT(saver, 0);
  kill(saver, SIGTERM);
  // cage ends with its one client.
  EXPECT_TRUE(cage.process.WaitExit(5000));
}

// Starts that cannot work are one line and status 2.
struct BadStart {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> environment;
  const char* expected;                // in the line
  const char* silentSocket = nullptr;  // a socket by this name that takes connections and never answers
};

void PrintTo(const BadStart& b, std::ostream* out) { *out << b.name; }

class WaylandBadStart : public ::testing::TestWithParam<BadStart> {};

// A socket the program may connect to, which the kernel accepts for us.
int ListeningSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0 ||
      chown(path.c_str(), Account().uid, Account().gid) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

TEST_P(WaylandBadStart, IsOneLineAndStatusTwo) {
  RuntimeFolder folder;
  ASSERT_TRUE(folder.Make());
  std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", folder.path},
                                            {"PATH", "/usr/bin:/bin"},
                                            {"HOME", folder.path}};
  for (const auto& [name, value] : GetParam().environment) env[name] = value;
  int silent = -1;
  if (GetParam().silentSocket) {
    silent = ListeningSocket(folder.path + "/" + GetParam().silentSocket);
    ASSERT_GE(silent, 0);
    env["WAYLAND_DISPLAY"] = GetParam().silentSocket;
  }
  std::vector<std::string> command = {KorvellaWayland()};
  command.insert(command.end(), GetParam().args.begin(), GetParam().args.end());
  ChildProcess run;
  ASSERT_TRUE(run.Start(command, folder, env));
  const bool ended = run.WaitExit(15000);
  if (silent >= 0) close(silent);
  ASSERT_TRUE(ended) << "still waiting after 15 s";
  EXPECT_TRUE(ExitedWith(run.status, 2));
  const std::string said = run.Stderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_EQ(said.rfind("korvella-wayland: ", 0), 0u) << said;
  EXPECT_NE(said.find(GetParam().expected), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, WaylandBadStart,
    ::testing::Values(BadStart{"preview", {"/p", "123"}, {{"WAYLAND_DISPLAY", "wayland-0"}}, "Wayland client cannot"},
                      BadStart{"no_display", {"/s"}, {}, "WAYLAND_DISPLAY is not set"},
                      BadStart{"dead_socket", {"/s"}, {{"WAYLAND_DISPLAY", "wayland-9"}}, "cannot connect"},
                      BadStart{"silent_socket", {"/s"}, {}, "did not answer", "wayland-silent"},
                      // The dialog names the Wayland variable, not the X11 one.
                      BadStart{"dialog_no_display", {"/c"}, {}, "set WAYLAND_DISPLAY to a running Wayland"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
