// The settings file: what reading treats as missing, what writing keeps, and
// that a failed write never damages the file that was there.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/ini_text.h"
#include "platform/host.h"
#include "platform/posix/profile.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

const char* const kFile = "Kvconfig.ini";

class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.Make("korvella-profile"));
    root_ = temp_.path;
    folder_ = root_ + "/korvella";
    Prof_SetFolder(folder_.c_str());
  }
  void TearDown() override {
    Prof_SetFolder(nullptr);
    chmod(folder_.c_str(), 0700);
    ASSERT_TRUE(temp_.Remove());
  }

  std::string Path() const { return folder_ + "/" + kFile; }
  void Put(const std::string& text) {
    mkdir(folder_.c_str(), 0700);
    std::ofstream(Path(), std::ios::binary) << text;
  }
  std::string Get() const { return ReadFile(Path()); }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder_.c_str())) {
      while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }

  // Runs body in a child with its stderr in a file, killed after a few
  // seconds if it blocks. The child's exit status, or -1 when it was killed.
  template <typename Body>
  int InChild(Body body, std::string* err) {
    const std::string errPath = root_ + "/stderr";
    const pid_t child = fork();
    if (child == 0) {
      if (!std::freopen(errPath.c_str(), "w", stderr)) _exit(3);
      alarm(20);
      const int code = body();
      std::fflush(stderr);
      _exit(code);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -2;
    *err = ReadFile(errPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempFolder temp_;
  std::string root_, folder_;
};

TEST_F(ProfileFile, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(Prof_GetInt("param", "detail", 2, kFile), 2);
  Put("[other]\ndetail=4\n[param]\nhalf=1\n");
  EXPECT_EQ(Prof_GetInt("param", "detail", 2, kFile), 2);
  EXPECT_EQ(Prof_GetInt("missing", "half", 7, kFile), 7);
  EXPECT_EQ(Prof_GetInt("param", "half", 0, kFile), 1);
}

TEST_F(ProfileFile, OnlyADecimal32BitIntegerIsAValue) {
  const struct {
    const char* stored;
    int expected;  // the default is -99
  } cases[] = {
      {"3", 3},
      {"  12\t", 12},
      {"-4", -4},
      {"+5", 5},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", -99},
      {"-2147483649", -99},
      {"99999999999999999999", -99},
      {"18446744073709551621", -99},  // 2^64 + 5: a 64-bit sum that wrapped would give 5
      {"", -99},
      {"3x", -99},
      {"0x10", -99},
      {"1.5", -99},
      {"3 ; note", -99},
      {"- 3", -99},
      {"-", -99},
      {"\"3\"", -99},
  };
  for (const auto& c : cases) {
    Put(std::string("[param]\ngamma=") + c.stored + "\n");
    EXPECT_EQ(Prof_GetInt("param", "gamma", -99, kFile), c.expected) << "stored: '" << c.stored << "'";
  }
}

TEST_F(ProfileFile, NamesIgnoreCaseAndTheFirstKeyWins) {
  Put("; settings\r\n[PARAM]\r\n  Detail = 3 \r\ndetail=4\r\n[param]\r\nland=1\r\n");
  EXPECT_EQ(Prof_GetInt("param", "detail", 2, kFile), 3);
  EXPECT_EQ(Prof_GetInt("param", "land", 0, kFile), 1);  // a second section of the same name
}

// Each of LF, CR LF and a lone CR ends a line, so no key hides in the line
// before it.
TEST_F(ProfileFile, EveryLineEndEndsALine) {
  const struct {
    const char* text;
    int detail, land;  // the defaults are -1
  } cases[] = {
      {"[param]\rdetail=3\rland=1\r", 3, 1},
      {"; old\r[param]\rdetail=3\r[x]\rland=1", 3, -1},
      {"[param]\ndetail=3\r\nland=1\rhalf=0\n", 3, 1},
      {"[param]\r\rdetail=3\r\r\nland=1", 3, 1},
  };
  for (const auto& c : cases) {
    Put(c.text);
    EXPECT_EQ(Prof_GetInt("param", "detail", -1, kFile), c.detail) << c.text;
    EXPECT_EQ(Prof_GetInt("param", "land", -1, kFile), c.land) << c.text;
  }
}

TEST_F(ProfileFile, WritingChangesOnlyThatKey) {
  const struct {
    const char* before;
    const char* after;  // with detail set to 4
  } cases[] = {
      {"", "[param]\ndetail=4\n"},
      {"; mine\n[other]\ndetail=1\n", "; mine\n[other]\ndetail=1\n[param]\ndetail=4\n"},
      {"[param]\nhalf=0\n; keep me\n\n[x]\ny=1\n", "[param]\nhalf=0\n; keep me\ndetail=4\n\n[x]\ny=1\n"},
      {"[Param]\r\n Detail = 3   \r\n;keep\r\n", "[Param]\r\n Detail = 4\r\n;keep\r\n"},
      {"[param]\nhalf=1", "[param]\nhalf=1\ndetail=4\n"},
      {"x=1\n[param]\ndetail=bad\ngamma=12\n", "x=1\n[param]\ndetail=4\ngamma=12\n"},
      // A missing key goes into the first of two sections of the name.
      {"[param]\nhalf=1\n[x]\ny=1\n[param]\ngamma=12\n", "[param]\nhalf=1\ndetail=4\n[x]\ny=1\n[param]\ngamma=12\n"},
      {"[param]\r\n", "[param]\r\ndetail=4\r\n"},
      // A last line ending in a lone CR keeps it and gets only the LF (a
      // second CR would join its value); the new line ends like the others.
      {"[param]\r\ngamma=12\r", "[param]\r\ngamma=12\r\ndetail=4\r\n"},
      {"[param]\ngamma=12\r", "[param]\ngamma=12\r\ndetail=4\n"},
      {"[param]\r\ngamma=12\r\n[x]\r\ny=1\r", "[param]\r\ngamma=12\r\ndetail=4\r\n[x]\r\ny=1\r"},
      {"[x]\r\ngamma=12\r\ny=1\r", "[x]\r\ngamma=12\r\ny=1\r\n[param]\r\ndetail=4\r\n"},
      // Lines ended by a lone CR, as old editors write them, are lines, and
      // new lines end the same way.
      {"[param]\r", "[param]\rdetail=4\r"},
      {"[param]\rhalf=1\r\r[x]\ry=1\r", "[param]\rhalf=1\rdetail=4\r\r[x]\ry=1\r"},
      {"[Param]\rdetail=1\rgamma=12", "[Param]\rdetail=4\rgamma=12"},
      {"[x]\ry=1", "[x]\ry=1\r[param]\rdetail=4\r"},
  };
  // Keys that must read the same after the write as before it.
  const struct {
    const char *section, *key;
  } others[] = {{"param", "half"}, {"param", "gamma"}, {"x", "y"}, {"x", "gamma"}, {"other", "detail"}};
  for (const auto& c : cases) {
    Put(c.before);
    int before[5];
    for (int i = 0; i < 5; ++i) before[i] = Prof_GetInt(others[i].section, others[i].key, -1, kFile);
    ASSERT_TRUE(Prof_WriteString("param", "detail", "4", kFile)) << c.before;
    EXPECT_EQ(Get(), c.after) << "from: " << c.before;
    EXPECT_EQ(Prof_GetInt("param", "detail", 0, kFile), 4);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Prof_GetInt(others[i].section, others[i].key, -1, kFile), before[i])
          << others[i].section << "." << others[i].key << " from: " << c.before;
  }
}

TEST_F(ProfileFile, SavingIntoNoFileCreatesFolderFileAndSection) {
  Prof_SetFolder((folder_ + "/deeper/still").c_str());
  for (const char* key : {"detail", "half", "gamma", "land"})
    ASSERT_TRUE(Prof_WriteString("param", key, key[0] == 'g' ? "10" : "0", kFile));
  folder_ += "/deeper/still";
  EXPECT_EQ(Get(), "[param]\ndetail=0\nhalf=0\ngamma=10\nland=0\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{kFile});  // no temporary file left
}

TEST_F(ProfileFile, ALineBreakInAnyPartIsRefused) {
  Put("[param]\ndetail=3\n");
  EXPECT_FALSE(Prof_WriteString("param", "detail", "4\n[evil]", kFile));
  EXPECT_FALSE(Prof_WriteString("param", "det\nail", "4", kFile));
  EXPECT_FALSE(Prof_WriteString("pa]ram", "detail", "4", kFile));
  EXPECT_EQ(Get(), "[param]\ndetail=3\n");
}

TEST_F(ProfileFile, WritingThroughALinkKeepsTheLink) {
  mkdir(folder_.c_str(), 0700);
  const std::string real = root_ + "/real.ini";
  std::ofstream(real) << "[param]\ndetail=1\n";
  ASSERT_EQ(symlink(real.c_str(), Path().c_str()), 0);
  ASSERT_TRUE(Prof_WriteString("param", "detail", "3", kFile));
  struct stat st;
  ASSERT_EQ(lstat(Path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Get(), "[param]\ndetail=3\n");
}

// A write that fails part-way, as on a full disk: the file limit stops the
// temporary file after a few bytes.
TEST_F(ProfileFile, AFailedWriteLeavesTheOldFile) {
  const std::string old = "[param]\ndetail=3\n; a comment long enough to pass the limit\n";
  Put(old);
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = Prof_WriteString("param", "detail", "4", kFile);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_FALSE(written);
  EXPECT_EQ(Get(), old);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{kFile});
}

// A folder the writer may not change. Root may change any folder, so the
// write then runs in a child that has given up root.
TEST_F(ProfileFile, AnUnwritableFolderLeavesTheOldFileAndReportsFalse) {
  const std::string old = "[param]\ndetail=3\n";
  Put(old);
  chmod(Path().c_str(), 0666);  // only the folder stands in the way
  chmod(folder_.c_str(), 0555);
  chmod(root_.c_str(), 0755);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    if (Prof_WriteString("param", "detail", "4", kFile)) _exit(1);
    // The box names the reason and sends the user to the folder's permissions.
    const std::string box = Prof_WriteErrorText(kFile);
    _exit(box.find(": Permission denied.\n\nCheck the folder's permissions") == std::string::npos ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: the write claimed success; 2: the box gives other advice; 3: could not drop root";
  EXPECT_EQ(Get(), old);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{kFile});
}

// A FIFO would block the open, a device would be read without end: anything
// but a regular file counts as no file, said in one line, and is never
// written into. A child does the reads so that a hang ends the test.
TEST_F(ProfileFile, AnythingButARegularFileIsNoFileAndStaysAsItIs) {
  const struct {
    const char* what;
    mode_t type;
    int (*make)(const std::string& path, const std::string& root);
  } cases[] = {
      {"a FIFO", S_IFIFO, [](const std::string& p, const std::string&) { return mkfifo(p.c_str(), 0600); }},
      {"a folder", S_IFDIR, [](const std::string& p, const std::string&) { return mkdir(p.c_str(), 0700); }},
      {"a link to /dev/zero", S_IFCHR,
       [](const std::string& p, const std::string&) { return symlink("/dev/zero", p.c_str()); }},
      {"a link to a FIFO", S_IFIFO,
       [](const std::string& p, const std::string& root) {
         const std::string fifo = root + "/fifo";
         return mkfifo(fifo.c_str(), 0600) == 0 ? symlink(fifo.c_str(), p.c_str()) : -1;
       }},
  };
  for (const auto& c : cases) {
    mkdir(folder_.c_str(), 0700);
    ASSERT_EQ(c.make(Path(), root_), 0) << c.what;
    std::string err;
    const int code = InChild(
        [] {
          int wrong = 0;
          for (const char* key : {"detail", "half", "land", "gamma"})
            wrong += Prof_GetInt("param", key, 77, kFile) != 77;
          for (const char* key : {"detail", "half", "gamma", "land"})
            wrong += Prof_WriteString("param", key, "4", kFile);
          return wrong;
        },
        &err);
    EXPECT_EQ(code, 0) << c.what << " (-1: blocked, killed)";
    // One line for reading all keys, one for writing them.
    const std::string said = Path() + " is not a regular file; ";
    const std::size_t end = err.find('\n');
    EXPECT_NE(err.substr(0, end).find(said + "the defaults are used"), std::string::npos) << c.what << ":\n" << err;
    EXPECT_EQ(err.find(said + "the settings were not saved"), err.find(':', end) + 2) << c.what << ":\n" << err;
    EXPECT_EQ(err.find('\n', end + 1), err.size() - 1) << c.what << ":\n" << err;
    struct stat st;
    ASSERT_EQ(stat(Path().c_str(), &st), 0) << c.what;
    EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.what << " was replaced";
    ASSERT_EQ(std::system(("rm -rf '" + folder_ + "' '" + root_ + "/fifo'").c_str()), 0);
  }
}

// A regular file far beyond any settings file (one that keeps growing, say):
// read up to a fixed size, then given up on, and never replaced.
TEST_F(ProfileFile, AHugeFileIsNoFileAndIsNotReplaced) {
  const std::string huge = "[param]\ndetail=3\n" + std::string(2 << 20, ';') + "\n";
  Put(huge);
  std::string err;
  const int code = InChild(
      [] {
        return (Prof_GetInt("param", "detail", 2, kFile) == 2 ? 0 : 1) + Prof_WriteString("param", "gamma", "9", kFile);
      },
      &err);
  EXPECT_EQ(code, 0);
  EXPECT_NE(err.find(Path() + " is larger than "), std::string::npos) << err;
  EXPECT_TRUE(Get() == huge);
}

// Lines without '=' or with '[' and no ']' once made every line search the
// rest of the file. Ten times the lines may take about ten times as long,
// never a hundred; the bound is loose so that a busy machine stays inside it.
TEST(IniText, ParsingTimeGrowsLinearlyWithTheFile) {
  const auto text = [](int lines) {
    std::string t = "[param]\n";
    for (int i = 0; i < lines; ++i) t += i % 2 ? "no equals sign\n" : "[no bracket\n";
    return t + "detail=3\n";
  };
  // Fastest of a few rounds of `repeat` parses, per parse.
  const auto seconds = [](const std::string& t, int repeat) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < repeat; ++i) {
        std::string value;
        EXPECT_TRUE(IniFind(t, "param", "detail", &value));
        EXPECT_EQ(value, "3");
        EXPECT_EQ(IniSet(t, "param", "gamma", "9").size(), t.size() + 8);
      }
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best / repeat;
  };
  const std::string small = text(5000), large = text(50000);
  const double smallSeconds = seconds(small, 10), largeSeconds = seconds(large, 1);
  RecordProperty("small_ms", std::to_string(smallSeconds * 1e3));
  RecordProperty("large_ms", std::to_string(largeSeconds * 1e3));
  std::printf("parse: %d bytes %.3f ms, %d bytes %.3f ms, ratio %.1f\n", int(small.size()), smallSeconds * 1e3,
              int(large.size()), largeSeconds * 1e3, largeSeconds / smallSeconds);
  EXPECT_LT(largeSeconds, 30 * smallSeconds);
}

TEST(ProfileFolder, FollowsTheConfigHomeConvention) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string config = savedConfig ? savedConfig : "", home = savedHome ? savedHome : "";
  const struct {
    const char* xdg;  // null: unset
    const char* expected;
  } cases[] = {
      {"/etc/xdg-test", "/etc/xdg-test/korvella"},
      {nullptr, "/home/tester/.config/korvella"},
      {"relative/dir", "/home/tester/.config/korvella"},  // not absolute: ignored
  };
  setenv("HOME", "/home/tester", 1);
  Prof_SetFolder(nullptr);
  for (const auto& c : cases) {
    if (c.xdg)
      setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Prof_Folder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  Prof_SetFolder("/somewhere/else");
  EXPECT_EQ(Prof_Path(kFile), "/somewhere/else/Kvconfig.ini");
  Prof_SetFolder(nullptr);
  if (savedConfig)
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  if (savedHome)
    setenv("HOME", home.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
