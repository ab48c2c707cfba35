// The Wayland host's command line: the modes, its own --output and --idle,
// and the lines a start that cannot work gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/option_table.h"
#include "platform/wayland/launch_options.h"

namespace {

// Puts the program name in front, as in a real argv, so the cases list only what the user types.
// args is a copy, so the insertion does not change the case it came from.
LaunchOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "korvella-wayland");
  return ParseLaunchOptions(static_cast<int>(args.size()), args.data());
}

struct ModeCase {
  std::vector<const char*> args;
  LaunchMode mode;
};

TEST(WaylandLaunchOptions, Modes) {
  const ModeCase cases[] = {
      {{}, LaunchMode::Configure},      {{"/c"}, LaunchMode::Configure},       {{"/s"}, LaunchMode::FullScreen},
      {{"-S"}, LaunchMode::FullScreen}, {{"--idle", "300"}, LaunchMode::Idle}, {{"/s", "--idle=2"}, LaunchMode::Idle},
      {{"--help"}, LaunchMode::Help},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    LaunchOptions o = Parse(c.args);
    EXPECT_EQ(o.mode, c.mode) << o.error;
  }
}

TEST(WaylandLaunchOptions, DrawingRunTakesOutputIdleSettingsAndRate) {
  LaunchOptions o = Parse({"/s", "--output", "DP-2", "--detail", "maximum", "--no-landscape", "--gamma=12", "-fps"});
  ASSERT_EQ(o.mode, LaunchMode::FullScreen) << o.error;
  EXPECT_EQ(o.output, "DP-2");
  EXPECT_EQ(o.run.settings.detail, 4);
  EXPECT_EQ(o.run.settings.land, 0);
  EXPECT_EQ(o.run.settings.gamma, 12);
  EXPECT_EQ(o.run.settings.half, -1) << "a setting not given must stay the file's";
  EXPECT_TRUE(o.run.fps);

  o = Parse({"--idle", "86400", "--output=HDMI-A-1"});
  ASSERT_EQ(o.mode, LaunchMode::Idle) << o.error;
  EXPECT_EQ(o.idleSeconds, 86400);
  EXPECT_EQ(o.output, "HDMI-A-1");
}

// Each row of korvella-wayland's in the option table is handled: a run
// given it with its example is no unknown option.
TEST(WaylandLaunchOptions, EveryRowOfTheTableIsHandled) {
  for (int k = 0; k < kOptionCount; ++k) {
    const OptionSpec& row = kOptionTable[k];
    if (!(row.programs & kProgramWayland)) continue;
    SCOPED_TRACE(row.spelling);
    LaunchOptions o = row.example ? Parse({"/s", row.spelling, row.example}) : Parse({"/s", row.spelling});
    EXPECT_EQ(o.error.find("unknown option"), std::string::npos) << o.error;
  }
}

struct ErrorCase {
  std::vector<const char*> args;
  const char* expected;  // in the line
};

TEST(WaylandLaunchOptions, StartsThatCannotWorkSayWhy) {
  const ErrorCase cases[] = {
      {{"/p", "123"}, "Wayland client cannot draw"},
      {{"/p:0x1e00007"}, "Wayland client cannot draw"},
      {{"/s", "/c"}, "only one of /s and /c"},
      {{"--idle"}, "needs the seconds"},
      {{"--idle", "0"}, "give 1 to 86400"},
      {{"--idle", "86401"}, "give 1 to 86400"},
      {{"--idle", "5s"}, "give 1 to 86400"},
      {{"/c", "--idle", "5"}, "cannot be combined with /c"},
      {{"--output"}, "needs the name of an output"},
      {{"/s", "--output="}, "needs the name of an output"},
      {{"/s", "--output", ""}, "needs the name of an output"},
      {{"--output", "DP-1"}, "not the dialog"},
      {{"--detail", "2"}, "not the dialog"},
      {{"/s", "--gamma", "20"}, "give 5 to 15"},
      {{"/s", "--root"}, "unknown option '--root'"},
      {{"/s", "x\ny"}, "x\\ny"},  // one line whatever the arguments hold
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.args[0]);
    LaunchOptions o = Parse(c.args);
    EXPECT_EQ(o.mode, LaunchMode::Error);
    EXPECT_NE(o.error.find(c.expected), std::string::npos) << o.error;
    EXPECT_EQ(o.error.find('\n'), std::string::npos) << o.error;
  }
}

}  // namespace
