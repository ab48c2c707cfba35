#include "platform/x11/launch_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/posix/option_table.h"
#include "platform/posix/setting_options.h"

namespace {

// Takes the list by value, so putting the program name in front as argv[0] leaves the caller's
// table row unchanged. A null environment means the variable is not set.
LaunchOptions Parse(std::vector<const char*> args, const char* environment = nullptr) {
  args.insert(args.begin(), "korvella");
  // The array has no null after its last argument, unlike main's argv, so the count must be taken
  // after the insertion and is what bounds the parser.
  return ParseLaunchOptions(static_cast<int>(args.size()), args.data(), environment);
}

// One accepted command line. A windowId of 0 means that no window was named; the rejected table
// refuses "-p 0", so the two cannot be confused.
struct Accepted {
  std::vector<const char*> args;
  const char* environment;
  LaunchMode mode;
  unsigned long windowId;
};

TEST(LaunchOptions, AcceptsTheHostsAndTheDaemonsForms) {
  const Accepted cases[] = {
      {{}, nullptr, LaunchMode::Configure, 0},
      {{"/c"}, nullptr, LaunchMode::Configure, 0},
      {{"-c"}, nullptr, LaunchMode::Configure, 0},
      {{"/c:4242"}, nullptr, LaunchMode::Configure, 0},
      {{"/s"}, nullptr, LaunchMode::FullScreen, 0},
      {{"-S"}, nullptr, LaunchMode::FullScreen, 0},
      {{"/p", "123"}, nullptr, LaunchMode::Preview, 123},
      {{"-p", "0x1e00007"}, nullptr, LaunchMode::Preview, 0x1e00007},
      {{"/p:77"}, nullptr, LaunchMode::Preview, 77},
      // The daemon: its window comes from the environment, the preview
      // pane's from --window-id, which wins.
      {{"--root"}, nullptr, LaunchMode::Daemon, 0},
      {{"-root"}, "0x600001", LaunchMode::Daemon, 0x600001},
      {{"--root", "--window-id", "0x2a"}, "0x600001", LaunchMode::Daemon, 0x2a},
      {{"-window-id", "42"}, nullptr, LaunchMode::Daemon, 42},
      {{"--window-id=0XFF"}, nullptr, LaunchMode::Daemon, 0xff},
      // Without --root the environment alone opens nothing: the command is the dialog.
      {{}, "0x600001", LaunchMode::Configure, 0},
      {{"--help"}, nullptr, LaunchMode::Help, 0},
      // The daemon's standard options: taken, and ignored where they mean nothing here.
      {{"--root", "-fps", "-delay", "20000", "-visual", "default", "-install", "-window"},
       "0x9",
       LaunchMode::Daemon,
       9},
      {{"-window-id", "7", "--delay=0", "--visual=0x21"}, nullptr, LaunchMode::Daemon, 7},
      {{"-window", "-install"}, nullptr, LaunchMode::Configure, 0},
      {{"-geometry", "640x480+10+20"}, nullptr, LaunchMode::Window, 0},
      {{"/s", "--detail", "high", "--no-half", "--gamma=12"}, nullptr, LaunchMode::FullScreen, 0},
      {{"-p", "5", "-landscape"}, nullptr, LaunchMode::Preview, 5},
  };
  for (const Accepted& c : cases) {
    LaunchOptions options = Parse(c.args, c.environment);
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    EXPECT_EQ(options.mode, c.mode) << line << options.error;
    EXPECT_EQ(options.windowId, c.windowId) << line;
  }
}

struct Rejected {
  std::vector<const char*> args;
  const char* environment;
  const char* mentions;  // the error names what is wrong
};

TEST(LaunchOptions, RejectsWithOneLineNamingTheFault) {
  // Messages repeat the option or value as it was typed, so "-window-id" keeps its single dash.
  // Numbers must be whole and in range: "12abc" has trailing text, "0x" has no digits, and
  // 0x1ffffffff needs 33 bits where an X window id has 32. An option that lacks its value is an
  // error even when it is one the daemon mode would ignore.
  const Rejected cases[] = {
      {{"/p"}, nullptr, "/p needs"},
      {{"-window-id"}, nullptr, "-window-id needs"},
      {{"--window-id", "zz"}, nullptr, "'zz'"},
      {{"-window-id", "0x"}, nullptr, "'0x'"},
      {{"-p", "12abc"}, nullptr, "'12abc'"},
      {{"-p", "-5"}, nullptr, "'-5'"},
      {{"-p", "0"}, nullptr, "'0'"},
      {{"-p", "0x1ffffffff"}, nullptr, "'0x1ffffffff'"},
      {{"--root"}, "garbage", "XSCREENSAVER_WINDOW='garbage'"},
      {{"--bogus"}, nullptr, "'--bogus'"},
      {{"/x"}, nullptr, "'/x'"},
      {{"/s", "/c"}, nullptr, "only one"},
      {{"/s", "--root"}, nullptr, "cannot be combined"},
      {{"-delay"}, nullptr, "-delay needs"},
      {{"--root", "-visual"}, nullptr, "-visual needs"},
      {{"-geometry"}, nullptr, "-geometry needs"},
      {{"-geometry", "640"}, nullptr, "'640'"},
      {{"-geometry", "0x480"}, nullptr, "'0x480'"},
      {{"-geometry", "640x480+10"}, nullptr, "'640x480+10'"},
      {{"-geometry", "640x480", "--root"}, nullptr, "cannot be combined"},
      {{"/s", "-geometry", "64x48"}, nullptr, "cannot be combined"},
      {{"--root", "--detail", "9"}, nullptr, "'9' after --detail"},
      {{"--root", "--gamma"}, nullptr, "--gamma needs"},
      {{"--root", "-half=1"}, nullptr, "-half takes no value"},
      // Settings for a run make no sense for the dialog.
      {{"--detail", "3"}, nullptr, "'--detail' sets a drawing run"},
      {{"/c", "--landscape"}, nullptr, "'--landscape' sets a drawing run"},
      // Control characters come back escaped, so the message stays one line.
      {{"--root", "--detail", "1\n2"}, nullptr, "'1\\n2'"},
      {{"-p", "\x1b[2J"}, nullptr, "'\\x1b[2J'"},
      {{"--root"}, "0x1\n", "XSCREENSAVER_WINDOW='0x1\\n'"},
  };
  for (const Rejected& c : cases) {
    LaunchOptions options = Parse(c.args, c.environment);
    EXPECT_EQ(options.mode, LaunchMode::Error) << c.mentions;
    EXPECT_NE(options.error.find(c.mentions), std::string::npos) << options.error;
    // Escaping must leave no raw newline, not even at the end of the message.
    EXPECT_EQ(options.error.find('\n'), std::string::npos) << options.error;
  }
}

TEST(LaunchOptions, SettingsAndTheRateTextGoIntoTheRun) {
  LaunchOptions o = Parse({"--root", "-detail", "low", "--landscape", "--half", "--no-half", "--gamma", "7", "-fps"});
  ASSERT_EQ(o.mode, LaunchMode::Daemon) << o.error;
  EXPECT_EQ(o.run.settings.detail, 1);
  EXPECT_EQ(o.run.settings.land, 1);
  EXPECT_EQ(o.run.settings.half, 0);  // the last one given wins
  EXPECT_EQ(o.run.settings.gamma, 7);
  EXPECT_TRUE(o.run.fps);
  LaunchOptions plain = Parse({"--root"});
  EXPECT_FALSE(AnySettingOverridden(plain.run.settings));
  EXPECT_FALSE(plain.run.fps);
}

// Each of korvella's rows in the option table has its handler here: none of
// them, given its example, is an unknown option.
TEST(LaunchOptions, EveryRowOfTheTableIsHandled) {
  for (int k = 0; k < kOptionCount; ++k) {
    const OptionSpec& row = kOptionTable[k];
    if (!(row.programs & kProgramX11)) continue;
    std::vector<const char*> args = {row.spelling};
    if (row.example) args.push_back(row.example);
    const LaunchOptions o = Parse(args);
    EXPECT_EQ(o.error.find("unknown option"), std::string::npos) << row.spelling << ": " << o.error;
  }
}

TEST(LaunchOptions, GeometryIsXsForm) {
  const struct {
    const char* text;
    WindowGeometry expected;
  } cases[] = {
      {"640x480", {640, 480, 0, 0, false, false, false}},
      {"=320X200+5+6", {320, 200, 5, 6, false, false, true}},
      {"800x600-10-0", {800, 600, 10, 0, true, true, true}},
      {"1x1+0-3", {1, 1, 0, 3, false, true, true}},
  };
  for (const auto& c : cases) {
    WindowGeometry g;
    ASSERT_TRUE(ParseGeometry(c.text, &g)) << c.text;
    EXPECT_EQ(g.width, c.expected.width) << c.text;
    EXPECT_EQ(g.height, c.expected.height) << c.text;
    EXPECT_EQ(g.x, c.expected.x) << c.text;
    EXPECT_EQ(g.y, c.expected.y) << c.text;
    EXPECT_EQ(g.fromRight, c.expected.fromRight) << c.text;
    EXPECT_EQ(g.fromBottom, c.expected.fromBottom) << c.text;
    EXPECT_EQ(g.placed, c.expected.placed) << c.text;
  }
  for (const char* bad : {"", "x", "640x", "x480", "640x480+", "640x480+1+", "640x480+1+2+3", "640x480 ", "123456x10",
                          "-640x480", "640x-480"}) {
    WindowGeometry g;
    EXPECT_FALSE(ParseGeometry(bad, &g)) << "'" << bad << "'";
  }
}

}  // namespace
