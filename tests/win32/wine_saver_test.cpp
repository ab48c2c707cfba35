// The real korvella.scr under wine, driven from another process: full screen
// showing fireworks and closing on input, the settings dialog and the files
// it reads and writes.
#include "wine_harness.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kSaverClass = "WindowsScreenSaverClass";
constexpr const char* kCaption = "KORVELLA v1.62 (OPENGL)";
// Generous: a cold start of wine and llvmpipe on a busy 2-core machine.
constexpr DWORD kStartMs = 30000;
constexpr DWORD kExitMs = 15000;

// Each test starts from no settings file anywhere.
class WineSaver : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveFile(UserSettingsPath());
    RemoveFile(WindowsSettingsPath());
  }
  void TearDown() override {
    EndSaver(saver_);
    RemoveFile(UserSettingsPath());
    RemoveFile(WindowsSettingsPath());
  }
  SaverProcess saver_;
};

// ---- Full screen ------------------------------------------------------------

class FullScreen : public WineSaver {
 protected:
  // Every saver starts with the pointer resting where wine and the X server
  // both have it: the moves of an earlier test would otherwise leave them
  // apart, and the next saver close on a move nobody made.
  void SetUp() override {
    WineSaver::SetUp();
    ASSERT_TRUE(ParkPointer(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, kExitMs))
        << "the X pointer did not follow wine's";
  }
  // Starts /s and waits until its window covers the screen and shows sparks.
  void StartShowingFireworks() {
    StartedAndShowing();
    const int status = WaitForExit(saver_, 0);
    ASSERT_GE(coloured_, 20) << "no fireworks on the screen; the saver "
                             << (status == -1 ? std::string("still runs")
                                              : "ended with status " + std::to_string(status));
    GetCursorPos(&start_);
  }
  bool StartedAndShowing() {
    saver_ = StartSaver("/s");
    EXPECT_TRUE(saver_.started);
    if (!saver_.started) return false;
    window_ = WaitForWindowOfClass(saver_, kSaverClass, kStartMs);
    EXPECT_NE(window_, nullptr) << "no saver window";
    if (!window_) return false;
    RECT r{};
    GetWindowRect(window_, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The first shell rises within a few seconds of the start.
    coloured_ = 0;
    const DWORD start = GetTickCount();
    while (coloured_ < 20 && GetTickCount() - start < kStartMs &&
           WaitForSingleObject(saver_.info.hProcess, 100) == WAIT_TIMEOUT)
      coloured_ = CountColouredPixels(r);
    return coloured_ >= 20;
  }
  int coloured_ = 0;
  HWND window_ = nullptr;
  POINT start_{};
};

TEST_F(FullScreen, ShowsFireworksAndAKeyEndsItWithStatusZero) {
  StartShowingFireworks();
  PressKey(VK_SPACE);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
}

// A user's key comes through the X server, which wine reads only when the
// saver's thread waits in the message system or every 200 messages (about
// 100 frames). Pressed 0.3 s after the window shows, it is handled within a
// frame or so, measured by the saver's own pace so that a busy machine does
// not change the verdict.
TEST_F(FullScreen, AKeyFromTheWindowSystemIsHandledAtOnce) {
  saver_ = StartSaver("/s", true);
  ASSERT_TRUE(saver_.started);
  window_ = WaitForWindowOfClass(saver_, kSaverClass, kStartMs);
  ASSERT_NE(window_, nullptr) << "no saver window";
  Sleep(300);  // when the user presses it, not a wait for the saver
  ASSERT_TRUE(PressXKey("space")) << "xdotool did not run";
  const DWORD sent = GetTickCount();
  ASSERT_EQ(WaitForExit(saver_, kExitMs), 0);
  const DWORD ended = GetTickCount();
  const std::string log = SaverLog(saver_);
  unsigned long shownMs = 0, tick = 0, frame = 0;
  const std::size_t at = log.find("korvella.scr: closing ");
  ASSERT_NE(at, std::string::npos) << log;
  ASSERT_EQ(std::sscanf(log.c_str() + at, "korvella.scr: closing %lu ms after the window showed (tick %lu, frame %lu)",
                        &shownMs, &tick, &frame),
            3)
      << log;
  EXPECT_NE(log.find("): a key;", at), std::string::npos) << log;
  const long lateMs = static_cast<long>(tick - sent);
  const double framesAfterKey = shownMs && lateMs > 0 ? static_cast<double>(frame) * lateMs / shownMs : 0;
  std::printf("the key was handled %ld ms after xdotool had sent it (about %.1f frames), at frame %lu, "
              "%lu ms after the window showed; the saver had ended %lu ms after\n",
              lateMs, framesAfterKey, frame, shownMs, static_cast<unsigned long>(ended - sent));
  EXPECT_LE(framesAfterKey, 10.0) << log;
}

TEST_F(FullScreen, AJiggleKeepsItRunningAndALargeMoveEndsIt) {
  StartShowingFireworks();
  MovePointerTo(start_.x + 2, start_.y - 2);
  // Nothing should come of it: the saver is still there a while later.
  EXPECT_EQ(WaitForExit(saver_, 1500), -1) << "a 2-pixel jiggle closed the saver";
  MovePointerTo(start_.x + 200, start_.y + 150);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(FullScreen, AnotherWindowTakingTheFocusEndsIt) {
  StartShowingFireworks();
  WNDCLASSA plain{};
  plain.lpfnWndProc = PlainProc;
  plain.hInstance = GetModuleHandleA(nullptr);
  plain.lpszClassName = "KorvellaTestFocus";
  RegisterClassA(&plain);
  HWND other = CreateWindowExA(WS_EX_TOPMOST, "KorvellaTestFocus", "focus", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  int status = -1;
  const DWORD start = GetTickCount();
  while (status == -1 && GetTickCount() - start < kExitMs) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    status = WaitForExit(saver_, 50);
  }
  DestroyWindow(other);
  EXPECT_EQ(status, 0);
}

// While the system settles the focus it may hand it to the desktop window
// (wine does when the X focus leaves a new window) or to a window nobody
// sees: that is no user's doing, and the saver keeps running; a large move
// still ends it, and so does a key, which reaches the saver only once it
// has taken the focus back.
struct SettlingCase {
  const char* name;
  bool desktop;  // else a hidden window of this process
  bool key;      // ended by a key, else by a large move
};

class FocusSettling : public FullScreen, public ::testing::WithParamInterface<SettlingCase> {};

TEST_P(FocusSettling, KeepsItRunning) {
  StartShowingFireworks();
  HWND hidden = nullptr;
  if (GetParam().desktop) {
    SetForegroundWindow(GetDesktopWindow());
  } else {
    WNDCLASSA plain{};
    plain.lpfnWndProc = PlainProc;
    plain.hInstance = GetModuleHandleA(nullptr);
    plain.lpszClassName = "KorvellaTestHidden";
    RegisterClassA(&plain);
    hidden = CreateWindowExA(0, "KorvellaTestHidden", "hidden", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hidden, nullptr);
    SetForegroundWindow(hidden);
  }
  int status = -1;
  const DWORD start = GetTickCount();
  while (status == -1 && GetTickCount() - start < 2000) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    status = WaitForExit(saver_, 50);
  }
  if (hidden) DestroyWindow(hidden);
  EXPECT_EQ(status, -1) << "the saver closed when the focus went to no user's window";
  if (GetParam().key)
    PressKey(VK_SPACE);
  else
    MovePointerTo(start_.x + 200, start_.y + 150);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
}

INSTANTIATE_TEST_SUITE_P(Focus, FocusSettling,
                         ::testing::Values(SettlingCase{"ToTheDesktop", true, false},
                                           SettlingCase{"ToAHiddenWindow", false, false},
                                           SettlingCase{"ToTheDesktopThenAKey", true, true},
                                           SettlingCase{"ToAHiddenWindowThenAKey", false, true}),
                         [](const ::testing::TestParamInfo<SettlingCase>& info) { return info.param.name; });

// ---- The command line -------------------------------------------------------

struct BadLine {
  const char* name;
  const char* arguments;
};

class BadCommandLine : public WineSaver, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadCommandLine, EndsWithStatusTwo) {
  saver_ = StartSaver(GetParam().arguments);
  ASSERT_TRUE(saver_.started);
  EXPECT_EQ(WaitForExit(saver_, kStartMs), 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, BadCommandLine,
                         ::testing::Values(BadLine{"PreviewWithoutWindow", "/p"},
                                           BadLine{"PreviewOfNoWindow", "/p 4242"}, BadLine{"UnknownMode", "/x"}),
                         [](const ::testing::TestParamInfo<BadLine>& info) { return info.param.name; });

TEST_F(WineSaver, PasswordChangeIsOneMessageBox) {
  saver_ = StartSaver("/a");
  ASSERT_TRUE(saver_.started);
  HWND box = WaitForWindowWithCaption(saver_, "Korvella", kStartMs);
  ASSERT_NE(box, nullptr) << "no message box";
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
}

// What Windows' file properties show of korvella.scr.
TEST(SaverFile, CarriesItsVersionInformation) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path = std::wstring(self, n).substr(0, std::wstring(self, n).find_last_of(L"\\/") + 1) +
                            L"korvella.scr";
  DWORD ignored = 0;
  std::vector<char> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  ASSERT_FALSE(info.empty()) << "no version information";
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
  const struct {
    const wchar_t* name;
    const wchar_t* value;
  } fields[] = {
      {L"FileDescription", L"Korvella"},
      {L"ProductName", L"Korvella"},
      {L"CompanyName", L"The Korvella developers"},
      {L"LegalCopyright", L"Copyright (C) The Korvella developers"},
      {L"OriginalFilename", L"korvella.scr"},
      {L"InternalName", L"korvella"},
      {L"FileVersion", L"1.62"},
      {L"ProductVersion", L"1.62"},
  };
  for (const auto& field : fields) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + field.name;
    const bool found = VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length);
    EXPECT_TRUE(found) << Narrow(field.name);
    if (found) {
      EXPECT_EQ(std::wstring(value), field.value) << Narrow(field.name);
    }
  }
  // The numbers Windows compares versions by, not only the text: 1.62.0.0.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof *fixed);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 62u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, (1u << 16) | 62u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
}

// ---- The settings dialog ----------------------------------------------------

class Dialog : public WineSaver {
 protected:
  void OpenDialog(const char* arguments = "/c") {
    saver_ = StartSaver(arguments);
    ASSERT_TRUE(saver_.started);
    dialog_ = WaitForWindowWithCaption(saver_, kCaption, kStartMs);
    ASSERT_NE(dialog_, nullptr) << "no dialog captioned " << kCaption;
  }
  HWND Control(int id) const { return GetDlgItem(dialog_, id); }
  bool Checked(int id) const { return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  int Gamma() const { return static_cast<int>(SendMessageA(Control(1042), TBM_GETPOS, 0, 0)); }
  // Posted, so that it is handled after whatever was posted before it.
  void Click(int id) const { PostMessageA(Control(id), BM_CLICK, 0, 0); }
  void PostKey(int id, WORD key) const {
    PostMessageA(Control(id), WM_KEYDOWN, key, 1);
    PostMessageA(Control(id), WM_KEYUP, key, 0xC0000001);
  }
  HWND dialog_ = nullptr;
};

TEST_F(Dialog, ShowsTheDefaultsAndOkWritesTheFourKeys) {
  OpenDialog();
  EXPECT_TRUE(Checked(1003));  // MID
  EXPECT_FALSE(Checked(1002));
  EXPECT_FALSE(Checked(1040));
  EXPECT_FALSE(Checked(1030));
  EXPECT_EQ(Gamma(), 10);
  Click(1002);  // HIGH
  Click(1030);  // Display Landscape
  SendMessageA(Control(1042), TBM_SETPOS, TRUE, 13);
  Click(1005);  // OK
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
  EXPECT_EQ(ReadText(UserSettingsPath()), "[param]\r\ndetail=3\r\nhalf=0\r\ngamma=13\r\nland=1\r\n");
}

TEST_F(Dialog, RadioButtonsAreOneGroup) {
  OpenDialog();
  Click(1019);  // MAXIMUM
  Click(1004);  // LOW
  Click(1005);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
  EXPECT_EQ(ReadText(UserSettingsPath()), "[param]\r\ndetail=1\r\nhalf=0\r\ngamma=10\r\nland=0\r\n");
}

// The Detail buttons are one group of four for the arrow keys, and Tab
// enters and leaves the group at its checked button, as in any Windows
// dialog. Each row: the settings file, the button with the first focus, and
// the buttons Down then reaches one by one (top to bottom, round).
struct KeyboardCase {
  const char* name;
  const char* file;
  int first;
  int down[4];
};

class DialogKeyboard : public Dialog, public ::testing::WithParamInterface<KeyboardCase> {
 protected:
  // Waits up to 5 s for the focus to reach the control.
  bool FocusReaches(int id) const {
    const DWORD start = GetTickCount();
    while (FocusOf(saver_) != Control(id) && GetTickCount() - start < 5000) Sleep(20);
    return FocusOf(saver_) == Control(id);
  }
};

TEST_P(DialogKeyboard, ArrowsGoRoundTheDetailButtonsAndTabLeavesThem) {
  const KeyboardCase& c = GetParam();
  if (c.file) WriteText(UserSettingsPath(), c.file);
  OpenDialog();
  ASSERT_TRUE(FocusReaches(c.first)) << "the first focus is not on the checked Detail button";
  // Keys go to the foreground window, which the dialog becomes a little
  // after its focus is set.
  const DWORD start = GetTickCount();
  while (GetForegroundWindow() != dialog_ && GetTickCount() - start < 5000) Sleep(20);
  ASSERT_EQ(GetForegroundWindow(), dialog_) << "the dialog never came to the front";
  for (int id : c.down) {
    PressKey(VK_DOWN);
    ASSERT_TRUE(FocusReaches(id)) << "Down did not reach " << id;
    EXPECT_TRUE(Checked(id)) << id;
  }
  const int last = c.down[3];
  PressKey(VK_UP);
  EXPECT_TRUE(FocusReaches(c.down[2])) << "Up did not go back";
  PressKey(VK_DOWN);
  ASSERT_TRUE(FocusReaches(last));
  // One more: the checked button is now another than the first focus, so
  // the group's tab stop must have moved with the check.
  PressKey(VK_DOWN);
  ASSERT_TRUE(FocusReaches(c.down[0]));
  // The next control in creation order with a tab stop is OK, wherever the
  // checked button stands.
  PressKey(VK_TAB);
  EXPECT_TRUE(FocusReaches(1005)) << "Tab did not go from the Detail buttons to OK";
  PressKey(VK_TAB, true);
  EXPECT_TRUE(FocusReaches(c.down[0])) << "Shift+Tab did not come back to the checked button";
  Click(1006);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Start, DialogKeyboard,
    ::testing::Values(KeyboardCase{"Mid", nullptr, 1003, {1004, 1019, 1002, 1003}},
                      KeyboardCase{"Maximum", "[param]\ndetail=4\n", 1019, {1002, 1003, 1004, 1019}}),
    [](const ::testing::TestParamInfo<KeyboardCase>& info) { return info.param.name; });

TEST_F(Dialog, EscapeAndEnterDoNotCloseIt) {
  OpenDialog();
  PostKey(1003, VK_ESCAPE);
  PostKey(1003, VK_RETURN);
  Click(1040);  // Half size
  // Had either key ended the dialog, this click would never be seen.
  Click(1005);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
  EXPECT_EQ(ReadText(UserSettingsPath()), "[param]\r\ndetail=2\r\nhalf=1\r\ngamma=10\r\nland=0\r\n");
}

struct LeaveCase {
  const char* name;
  bool closeBox;  // else Cancel
};

class DialogLeave : public Dialog, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DialogLeave, LeavesTheFileAsItWas) {
  const std::string before = "; mine\n[param]\ndetail=4\ngamma=7\n";
  WriteText(UserSettingsPath(), before);
  OpenDialog();
  EXPECT_TRUE(Checked(1019));
  EXPECT_EQ(Gamma(), 7);
  Click(1032);  // Default: on screen only
  Click(1040);
  if (GetParam().closeBox)
    PostMessageA(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
  else
    Click(1006);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
  EXPECT_EQ(ReadText(UserSettingsPath()), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogLeave, ::testing::Values(LeaveCase{"Cancel", false}, LeaveCase{"CloseBox", true}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// A save that fails says so in one box over the dialog, which stays open to
// try again or cancel; nothing of the user's is replaced.
TEST_F(Dialog, AFailedSaveShowsABoxAndKeepsTheDialogOpen) {
  // A plain file where the settings folder belongs: the save cannot make it.
  const std::string path = UserSettingsPath();
  const std::string folder = path.substr(0, path.rfind('\\'));
  RemoveDirectoryA(folder.c_str());
  WriteText(folder, "mine\n");
  OpenDialog();
  Click(1030);  // Display Landscape
  Click(1005);  // OK
  HWND box = WaitForWindowWithCaption(saver_, "Korvella", kStartMs);
  ASSERT_NE(box, nullptr) << "no message box after the failed save";
  EXPECT_TRUE(IsWindow(dialog_)) << "the failed save closed the dialog";
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(WaitForExit(saver_, 1000), -1) << "the box's OK ended the dialog";
  Click(1006);  // Cancel
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
  EXPECT_EQ(ReadText(folder), "mine\n");
  RemoveFile(folder);
}

// The box shows the path as it is named, letters beyond ASCII and all: the
// user's AppData folder is moved, for this test, to a folder named so.
TEST_F(Dialog, AFailedSavesBoxShowsAPathBeyondAsciiAsItIs) {
  const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key), ERROR_SUCCESS);
  wchar_t old[MAX_PATH] = {};
  DWORD oldType = 0, oldSize = sizeof old;
  const bool hadOld = RegQueryValueExW(key, L"AppData", nullptr, &oldType, reinterpret_cast<BYTE*>(old), &oldSize) ==
                      ERROR_SUCCESS;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"J\u00fcrgen \u6771\u4eac";
  CreateDirectoryW(folder.c_str(), nullptr);
  // A plain file where the settings folder belongs: the save cannot make it.
  const std::wstring blocker = folder + L"\\Korvella";
  HANDLE file = CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(file);
  RegSetValueExW(key, L"AppData", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  OpenDialog();
  Click(1005);  // OK
  HWND box = WaitForWindowWithCaption(saver_, "Korvella", kStartMs);
  wchar_t text[1024] = {};
  if (box) GetDlgItemTextW(box, 0xFFFF, text, 1024);  // a message box's text control
  if (hadOld) RegSetValueExW(key, L"AppData", 0, oldType, reinterpret_cast<const BYTE*>(old), oldSize);
  RegCloseKey(key);
  DeleteFileW(blocker.c_str());
  RemoveDirectoryW(folder.c_str());
  ASSERT_NE(box, nullptr) << "no message box after the failed save";
  EXPECT_NE(std::wstring(text).find(blocker), std::wstring::npos)
      << "the box does not name " << Narrow(blocker) << ": " << Narrow(text);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  Click(1006);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
}

TEST_F(Dialog, ReadsTheWindowsFolderFileWhenTheUserHasNone) {
  WriteText(WindowsSettingsPath(), "[param]\r\ndetail=1\r\nland=1\r\ngamma=30\r\nkept=yes\r\n");
  OpenDialog();
  EXPECT_TRUE(Checked(1004));  // LOW
  EXPECT_TRUE(Checked(1030));
  EXPECT_EQ(Gamma(), 15);  // 30 shown at the nearer end
  Click(1005);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
  // The user's own file now, with the old one's other lines; that one stays.
  EXPECT_EQ(ReadText(UserSettingsPath()), "[param]\r\ndetail=1\r\nland=1\r\ngamma=15\r\nkept=yes\r\nhalf=0\r\n");
  EXPECT_EQ(ReadText(WindowsSettingsPath()), "[param]\r\ndetail=1\r\nland=1\r\ngamma=30\r\nkept=yes\r\n");
}

TEST_F(Dialog, TheUsersFileWinsOverTheWindowsFolders) {
  WriteText(WindowsSettingsPath(), "[param]\ndetail=1\n");
  WriteText(UserSettingsPath(), "[param]\ndetail=3\n");
  OpenDialog("/c:0");
  EXPECT_TRUE(Checked(1002));  // HIGH
  Click(1006);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
}

TEST_F(Dialog, ValuesAreReadByTheDecimalRule) {
  // The platform's own reader would take "12abc" as 12 and "abc" as 0.
  WriteText(UserSettingsPath(), "[param]\ndetail=3x\ngamma=12abc\nland=abc\n");
  OpenDialog();
  EXPECT_TRUE(Checked(1003));  // the default MID
  EXPECT_EQ(Gamma(), 10);
  Click(1006);
  EXPECT_EQ(WaitForExit(saver_, kExitMs), 0);
}

}  // namespace
