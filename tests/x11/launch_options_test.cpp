#include "platform/x11/launch_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

LaunchOptions Parse(std::vector<const char*> args, const char* environment = nullptr) {
  args.insert(args.begin(), "korvella");
  return ParseLaunchOptions(static_cast<int>(args.size()), args.data(), environment);
}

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
  };
  for (const Rejected& c : cases) {
    LaunchOptions options = Parse(c.args, c.environment);
    EXPECT_EQ(options.mode, LaunchMode::Error) << c.mentions;
    EXPECT_NE(options.error.find(c.mentions), std::string::npos) << options.error;
    EXPECT_EQ(options.error.find('\n'), std::string::npos) << options.error;
  }
}

}  // namespace
