// What saving does to the settings file's place on the disk: a replaced
// file keeps its permission bits (a private file stays private whatever the
// umask), and on a read-only file system the save fails, leaves the file and
// gives the advice for it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "headless/settings_fixture.h"
#include "platform/posix/profile.h"

namespace {

// The default folder, under the fixture's XDG_CONFIG_HOME.
class SettingsFileModes : public SettingsFileTest {
 protected:
  void SetUp() override {
    SettingsFileTest::SetUp();
    Prof_SetFolder(nullptr);
  }
};

TEST_F(SettingsFileModes, AReplacedFileKeepsItsPermissionBits) {
  const mode_t saved = umask(022);
  for (const mode_t mode : {0600, 0640, 0604, 0666}) {
    SCOPED_TRACE(std::to_string(mode));
    WriteFile("[param]\ndetail=3\n");
    ASSERT_EQ(chmod(Path().c_str(), mode), 0);
    EXPECT_TRUE(Prof_WriteString("param", "detail", "4", kSettingsFile));
    EXPECT_EQ(ReadFile(), "[param]\ndetail=4\n");
    struct stat st;
    ASSERT_EQ(stat(Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    std::remove(Path().c_str());
  }
  umask(saved);
}

// The folder on a file system of its own, remounted read-only, in a child
// with a mount namespace of its own (a user namespace too when not root).
TEST_F(SettingsFileModes, AReadOnlyFileSystemKeepsTheFileAndSaysWhatToDo) {
  const std::string folder = home_ + "/korvella";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    const auto say = [&](const std::string& text, int code) {
      ssize_t ignored = write(pipeFds[1], text.data(), text.size());
      (void)ignored;
      _exit(code);
    };
    const int flags = geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    if (unshare(flags) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "mode=0700") != 0)
      say(std::string("no mount namespace: ") + std::strerror(errno), 77);
    WriteFile("[param]\ndetail=3\n");
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      say(std::string("cannot remount read-only: ") + std::strerror(errno), 77);
    if (Prof_WriteString("param", "detail", "4", kSettingsFile)) say("the save claimed success", 1);
    const std::string box = Prof_WriteErrorText(kSettingsFile);
    if (ReadFile() != "[param]\ndetail=3\n") say("the file changed: " + ReadFile(), 1);
    say(box, 0);
  }
  close(pipeFds[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << said;
  ASSERT_EQ(WEXITSTATUS(status), 0) << said;
  EXPECT_EQ(said.rfind("The settings could not be saved to " + Path() + ": Read-only file system.", 0), 0u) << said;
  EXPECT_NE(said.find("\n\nCheck the folder's permissions"), std::string::npos) << said;
}

}  // namespace
