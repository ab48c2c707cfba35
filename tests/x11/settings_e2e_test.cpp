// The korvella program under Xvfb with a settings file that is no regular
// file: a FIFO once blocked its start for good, and a SIGTERM only
// interrupted the open of the moment.
#include "xvfb_harness.h"  // first: gtest before Xlib

#include <signal.h>
#include <sys/stat.h>

#include <string>

namespace {

using SettingsE2E = KorvellaTest;

TEST_F(SettingsE2E, AFifoAsTheSettingsFileGivesTheDefaultsAndStaysAFifo) {
  const std::string file = config.SettingsFile();
  ASSERT_EQ(mkdir((config.path + "/korvella").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  ASSERT_TRUE(Launch({"--root"}));
  // Drawing on the root window: the start went past the settings.
  EXPECT_TRUE(PollUntil([&] { return x.Grab().CountLit(0, 60, 1024, 768) > 50; }, 60000)) << korvella.Stderr();
  korvella.Signal(SIGTERM);
  EXPECT_TRUE(korvella.WaitExit(5000)) << "SIGTERM did not end the run";
  const std::string err = korvella.Stderr();
  const std::string said = "korvella: " + file + " is not a regular file; the defaults are used";
  EXPECT_NE(err.find(said), std::string::npos) << err;
  EXPECT_EQ(err.find(said), err.rfind(said)) << "said more than once:\n" << err;
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
