// The settings file on Windows: the user's own folder first, the Windows
// directory's file while the user has none, the decimal rule, and writes
// that keep every other line. Both folders are private to each test.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/host.h"
#include "platform/win32/profile.h"
#include "saver/settings.h"
#include "text_files.h"

namespace {

std::string MakeTempFolder() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static int counter = 0;
  const std::string folder = std::string(base) + "korvella-profile-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(counter++);
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

// Names in a folder other than . and ..
int EntriesIn(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") ++n;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return n;
}

class Win32Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempFolder();
    user_ = root_ + "\\AppData\\Korvella";  // made by the first write
    windows_ = root_ + "\\Windows";
    CreateDirectoryA(windows_.c_str(), nullptr);
    Prof_SetFolder(user_.c_str(), windows_.c_str());
    settings = Settings{};
  }
  void TearDown() override {
    Prof_SetFolder(nullptr, nullptr);
    DeleteFileA(UserFile().c_str());
    DeleteFileA(WindowsFile().c_str());
    RemoveDirectoryA(user_.c_str());
    RemoveDirectoryA((root_ + "\\AppData").c_str());
    RemoveDirectoryA(windows_.c_str());
    RemoveDirectoryA(root_.c_str());
  }
  std::string UserFile() const { return user_ + "\\Kvconfig.ini"; }
  std::string WindowsFile() const { return windows_ + "\\Kvconfig.ini"; }
  int Read(const char* key, int fallback = -99) const { return Prof_GetInt("param", key, fallback, "Kvconfig.ini"); }

  std::string root_, user_, windows_;
};

TEST_F(Win32Profile, ValuesAreReadByTheDecimalRuleNotThePlatformsOwn) {
  struct Case {
    const char* text;
    int value;  // -99: missing
  };
  const Case cases[] = {{"12", 12}, {" -7 ", -7},  {"abc", -99},        {"12abc", -99},
                        {"", -99},  {"0x10", -99}, {"2147483648", -99}, {"-2147483648", INT_MIN}};
  CreateDirectoryA((root_ + "\\AppData").c_str(), nullptr);
  CreateDirectoryA(user_.c_str(), nullptr);
  for (const Case& c : cases) {
    WriteText(UserFile(), std::string("[param]\r\ngamma=") + c.text + "\r\n");
    EXPECT_EQ(Read("gamma"), c.value) << "gamma=" << c.text;
  }
}

TEST_F(Win32Profile, TheWindowsFoldersFileIsReadOnlyWhileTheUserHasNone) {
  EXPECT_EQ(Read("detail"), -99);
  WriteText(WindowsFile(), "[param]\ndetail=3\ngamma=7\n");
  EXPECT_EQ(Read("detail"), 3);
  CreateDirectoryA((root_ + "\\AppData").c_str(), nullptr);
  CreateDirectoryA(user_.c_str(), nullptr);
  WriteText(UserFile(), "[param]\ndetail=1\n");
  EXPECT_EQ(Read("detail"), 1);
  EXPECT_EQ(Read("gamma"), -99);  // the user's file is the whole truth once it exists
}

TEST_F(Win32Profile, SavingWithNoFileCreatesTheUsersFolderAndFile) {
  SaveSettings();
  // A new file has Windows' own line ends.
  EXPECT_EQ(ReadText(UserFile()), "[param]\r\ndetail=2\r\nhalf=0\r\ngamma=10\r\nland=0\r\n");
  EXPECT_EQ(EntriesIn(user_), 1);  // no temporary file left behind
  EXPECT_EQ(ReadText(WindowsFile()), "<none>");
}

TEST_F(Win32Profile, TheFirstSaveCarriesTheWindowsFoldersOtherLinesOver) {
  const std::string old = "; old install\r\n[param]\r\ngamma=30\r\n[other]\r\nx=1\r\n";
  WriteText(WindowsFile(), old);
  LoadSettings();
  EXPECT_EQ(settings.gamma, 30);
  settings.detail = 4;
  SaveSettings();
  EXPECT_EQ(ReadText(UserFile()),
            "; old install\r\n[param]\r\ngamma=30\r\ndetail=4\r\nhalf=0\r\nland=0\r\n[other]\r\nx=1\r\n");
  EXPECT_EQ(ReadText(WindowsFile()), old);  // left for the older install
}

// Whatever its line ends (a lone CR from an old editor too), a file is read
// line by line and keeps them when saved.
TEST_F(Win32Profile, ASaveReplacesOnlyItsKeysAndKeepsTheLineEnds) {
  CreateDirectoryA((root_ + "\\AppData").c_str(), nullptr);
  CreateDirectoryA(user_.c_str(), nullptr);
  for (const std::string eol : {"\n", "\r", "\r\n"}) {
    const auto lines = [&eol](std::initializer_list<const char*> each) {
      std::string text;
      for (const char* line : each) text += line + eol;
      return text;
    };
    WriteText(UserFile(), lines({"[param]", "detail = 9", "mine=keep", "land=3"}));
    settings = Settings{};
    LoadSettings();
    EXPECT_EQ(settings.detail, 4);
    EXPECT_TRUE(settings.land);
    settings.half = true;
    SaveSettings();
    EXPECT_EQ(ReadText(UserFile()), lines({"[param]", "detail = 4", "mine=keep", "land=1", "half=1", "gamma=10"}));
    EXPECT_EQ(EntriesIn(user_), 1);
  }
}

TEST_F(Win32Profile, AnEntryThatWouldSplitIntoLinesIsRefused) {
  EXPECT_FALSE(Prof_WriteString("param", "gamma", "1\r\n[x]", "Kvconfig.ini"));
  EXPECT_FALSE(Prof_WriteString("param", "a=b", "1", "Kvconfig.ini"));
  EXPECT_EQ(ReadText(UserFile()), "<none>");
}

TEST_F(Win32Profile, TheDefaultFoldersAreTheUsersAppDataAndTheWindowsDirectory) {
  Prof_SetFolder(nullptr, nullptr);
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_EQ(Prof_WindowsFolder(), windows);
  char appData[MAX_PATH];
  ASSERT_TRUE(GetEnvironmentVariableA("APPDATA", appData, MAX_PATH) > 0);
  EXPECT_EQ(Prof_UserFolder(), std::string(appData) + "\\Korvella");
}

}  // namespace
