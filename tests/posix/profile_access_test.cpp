// A settings file this user may not read or may not write: reading says so
// in one line and uses the defaults, a save leaves the file as it is and its
// box names the file, not the folder. Root reads and writes any file, so
// every case but one runs in a child that has become the user nobody.
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gl/render_tool.h"
#include "platform/host.h"
#include "platform/posix/profile.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

const char* const kFile = "Kvconfig.ini";
const uid_t kNobody = 65534;
const char kOld[] = "[param]\ndetail=3\n";

std::string Said(const std::string& line) { return std::string(program_invocation_short_name) + ": " + line + "\n"; }

// Runs body in a child, as nobody unless asRoot, with its stderr in
// errPath. The child's exit status; 100 when it could not drop root.
template <typename Body>
int AsUser(bool asRoot, const std::string& errPath, Body body) {
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (err < 0) return -2;
  const pid_t child = fork();
  if (child == 0) {
    dup2(err, 2);
    alarm(60);
    if (!asRoot && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0 || geteuid() == 0))
      _exit(100);
    const int code = body();
    std::fflush(stderr);
    _exit(code);
  }
  close(err);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ProfileAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.Make("korvella-access"));
    root_ = temp_.path;
    folder_ = root_ + "/korvella";
    // Nobody may search the way down and write in the folder, so that only
    // the file itself stands in the way.
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
    ASSERT_EQ(chown(folder_.c_str(), kNobody, kNobody), 0);
    Prof_SetFolder(folder_.c_str());
  }
  void TearDown() override {
    Prof_SetFolder(nullptr);
    ASSERT_TRUE(temp_.Remove());
  }
  std::string Path() const { return folder_ + "/" + kFile; }
  // The file, with owner and mode set after it is written.
  void Put(uid_t owner, mode_t mode) {
    std::remove(Path().c_str());
    std::ofstream(Path(), std::ios::binary) << kOld;
    ASSERT_EQ(chown(Path().c_str(), owner, owner), 0);
    ASSERT_EQ(chmod(Path().c_str(), mode), 0);
  }

  TempFolder temp_;
  std::string root_, folder_;
};

enum class Outcome { Saved, Unreadable, ReadOnly };

TEST_F(ProfileAccess, AFileThisUserMayNotReadOrWriteStaysAsItIs) {
  const struct {
    const char* what;
    uid_t owner;
    mode_t mode;
    bool asRoot;
    Outcome outcome;
  } cases[] = {
      // That nobody can save at all: the other cases fail by their files.
      {"this user's own file", kNobody, 0644, false, Outcome::Saved},
      {"another user's 0600 file", 0, 0600, false, Outcome::Unreadable},
      {"this user's file with mode 000", kNobody, 0000, false, Outcome::Unreadable},
      {"this user's file made read-only", kNobody, 0444, false, Outcome::ReadOnly},
      {"another user's 0644 file", 0, 0644, false, Outcome::ReadOnly},
      // Root may write it, but a file without any write bit was frozen on purpose.
      {"a file without write bits, as root", 0, 0444, true, Outcome::ReadOnly},
  };
  const std::string errPath = root_ + "/stderr";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put(c.owner, c.mode);
    struct stat before;
    ASSERT_EQ(stat(Path().c_str(), &before), 0);
    const int code = AsUser(c.asRoot, errPath, [] {
      const int detail = Prof_GetInt("param", "detail", 77, kFile);
      Prof_GetInt("param", "gamma", 77, kFile);  // a second key says nothing more
      const bool saved = Prof_WriteString("param", "detail", "4", kFile);
      if (!saved) std::fprintf(stderr, "--box--\n%s", Prof_WriteErrorText(kFile).c_str());
      return (detail == 3 ? 1 : 0) + (saved ? 2 : 0);
    });
    ASSERT_NE(code, 100) << "could not become nobody";
    const std::string err = ReadFile(errPath);
    const std::size_t box = err.find("--box--\n");
    const std::string lines = err.substr(0, box), boxText = box == std::string::npos ? "" : err.substr(box + 8);
    struct stat after;
    ASSERT_EQ(stat(Path().c_str(), &after), 0);
    switch (c.outcome) {
      case Outcome::Saved:
        EXPECT_EQ(code, 1 + 2) << err;
        EXPECT_EQ(ReadFile(Path()), "[param]\ndetail=4\n");
        continue;
      case Outcome::Unreadable:
        EXPECT_EQ(code, 0) << "read the file or saved over it; " << err;
        EXPECT_EQ(lines, Said(Path() + " cannot be read (Permission denied); the defaults are used") +
                             Said(Path() + " cannot be read (Permission denied); the settings were not saved"))
            << err;
        EXPECT_NE(boxText.find(Path() + ": the file there cannot be read.\n\nCheck the file's owner and permissions"),
                  std::string::npos)
            << boxText;
        break;
      case Outcome::ReadOnly:
        EXPECT_EQ(code, 1) << "did not read the file or saved over it; " << err;
        EXPECT_EQ(lines, "") << "the box says it";
        EXPECT_NE(boxText.find(Path() + ": the file is read-only.\n\nTo change the settings, make the file "
                                        "writable for this user (its owner can run chmod u+w on it)"),
                  std::string::npos)
            << boxText;
        break;
    }
    EXPECT_EQ(ReadFile(Path()), kOld);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
  }
}

// The saver as it starts: the real program reads the file as nobody and
// draws with the defaults, having said why in one line.
TEST_F(ProfileAccess, TheProgramSaysItCannotReadTheFileAndRunsWithTheDefaults) {
  if (!kRender) GTEST_SKIP() << "korvella-render was not built";
  Put(0, 0600);
  const std::string errPath = root_ + "/stderr", folder = folder_;
  const int code = AsUser(false, errPath, [&folder] {
    execl(kRender, "korvella-render", "--config", folder.c_str(), "--size", "64x48", "--frames", "2",
          static_cast<char*>(nullptr));
    return 101;
  });
  ASSERT_NE(code, 100) << "could not become nobody";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(errPath),
            "korvella-render: " + Path() + " cannot be read (Permission denied); the defaults are used\n");
}

}  // namespace
