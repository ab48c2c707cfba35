// A settings file the saver may not read or write on Windows: one made
// read-only (attrib +r) and one another program holds open without sharing
// it. Neither is replaced, and the box names the file, not the folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "platform/win32/profile.h"
#include "text_files.h"

namespace {

const char kOld[] = "[param]\r\ndetail=3\r\n";

class Win32ProfileAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int counter = 0;
    user_ = std::string(base) + "korvella-access-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(counter++);
    windows_ = user_ + "-windows";  // never made: only the user's file counts
    WriteText(File(), kOld);
    Prof_SetFolder(user_.c_str(), windows_.c_str());
  }
  void TearDown() override {
    Prof_SetFolder(nullptr, nullptr);
    SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(File().c_str());
    EXPECT_TRUE(RemoveDirectoryA(user_.c_str())) << "a temporary file was left behind";
  }
  std::string File() const { return user_ + "\\Kvconfig.ini"; }
  int Read(const char* key) const { return Prof_GetInt("param", key, 77, "Kvconfig.ini"); }

  std::string user_, windows_;
};

TEST_F(Win32ProfileAccess, AReadOnlyFileKeepsItsSettingsAndTheBoxSaysHowToAllowWriting) {
  ASSERT_TRUE(SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Read("detail"), 3);
  EXPECT_FALSE(Prof_WriteString("param", "detail", "4", "Kvconfig.ini"));
  const std::string box = Prof_WriteErrorText("Kvconfig.ini");
  EXPECT_NE(box.find(File() + ": the file is read-only.\n\nTo change the settings, clear the file's Read-only "
                              "attribute"),
            std::string::npos)
      << box;
  EXPECT_EQ(ReadText(File()), kOld);
  EXPECT_NE(GetFileAttributesA(File().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(Win32ProfileAccess, AFileThatCannotBeReadIsSaidOnceAndNotReplaced) {
  const HANDLE held = CreateFileA(File().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  testing::internal::CaptureStderr();
  const int detail = Read("detail"), gamma = Read("gamma");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(detail, 77);
  EXPECT_EQ(gamma, 77);
  const std::string said = "korvella.scr: " + File() + " cannot be read (";
  EXPECT_EQ(err.rfind(said, 0), 0u) << err;
  EXPECT_EQ(err.find("); the defaults are used\n"), err.size() - 25) << "one line for all keys: " << err;
  EXPECT_FALSE(Prof_WriteString("param", "detail", "4", "Kvconfig.ini"));
  const std::string box = Prof_WriteErrorText("Kvconfig.ini");
  EXPECT_NE(box.find(File() + ": the file there cannot be read.\n\nCheck the file's permissions"), std::string::npos)
      << box;
  CloseHandle(held);
  EXPECT_EQ(ReadText(File()), kOld);
}

}  // namespace
