#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "headless/settings_fixture.h"
#include "platform/common/ini_text.h"
#include "platform/headless/dialog.h"
#include "platform/headless/headless.h"
#include "saver/dialog.h"

namespace {

constexpr int kDetailButtons[] = {IDC_LOW, IDC_MID, IDC_HIGH, IDC_MAXIMUM};

class SettingsDialog : public SettingsFileTest {
 protected:
  void SetUp() override {
    SettingsFileTest::SetUp();
    ResetMemoryDialog(dialog);
  }
  void Open() { ASSERT_EQ(OpenMemoryDialog(dialog), 1); }
  bool Checked(int id) const { return MemoryDialogChecked(dialog, id); }
  // Which detail button is checked; 0 when none or more than one is.
  int CheckedDetail() const {
    int found = 0;
    for (int id : kDetailButtons)
      if (Checked(id)) found = found ? -1 : id;
    return found < 0 ? 0 : found;
  }
  // The four values; in write order when the file was created by this save.
  void ExpectSaved(int detail, int half, int gamma, int land, bool created = true) {
    const std::size_t d = Find("detail=" + std::to_string(detail));
    const std::size_t h = Find("half=" + std::to_string(half));
    const std::size_t g = Find("gamma=" + std::to_string(gamma));
    const std::size_t l = Find("land=" + std::to_string(land));
    ASSERT_NE(d, std::string::npos) << ReadFile();
    ASSERT_NE(h, std::string::npos) << ReadFile();
    ASSERT_NE(g, std::string::npos) << ReadFile();
    ASSERT_NE(l, std::string::npos) << ReadFile();
    if (!created) return;
    EXPECT_LT(d, h);
    EXPECT_LT(h, g);
    EXPECT_LT(g, l);
  }

  MemoryDialog dialog;
};

TEST_F(SettingsDialog, NoFileShowsDefaultsAndOkCreatesTheFile) {
  Open();
  EXPECT_EQ(CheckedDetail(), IDC_MID);
  EXPECT_EQ(dialog.gamma.position, 10);
  EXPECT_EQ(dialog.gamma.minimum, 5);
  EXPECT_EQ(dialog.gamma.maximum, 15);
  EXPECT_EQ(dialog.gamma.redraws, 1);  // only the position is redrawn
  EXPECT_FALSE(Checked(IDC_HALF_SIZE));
  EXPECT_FALSE(Checked(IDC_LANDSCAPE));
  EXPECT_EQ(ReadFile(), "<none>");

  EXPECT_EQ(ClickMemoryDialog(dialog, IDC_OK), 1);
  EXPECT_TRUE(dialog.ended);
  EXPECT_EQ(dialog.result, 0);
  ExpectSaved(2, 0, 10, 0);
}

TEST_F(SettingsDialog, StoredValuesAreShown) {
  struct Case {
    const char* file;
    int button;
    bool half, land;
    int slider;
  } cases[] = {
      {"[param]\ndetail=1\nhalf=1\nland=1\ngamma=7\n", IDC_LOW, true, true, 7},
      {"[param]\ndetail=3\n", IDC_HIGH, false, false, 10},
      {"[param]\ndetail=9\ngamma=30\n", IDC_MAXIMUM, false, false, 15},
      {"[param]\ndetail=0\ngamma=2\n", IDC_LOW, false, false, 5},
  };
  for (const Case& c : cases) {
    WriteFile(c.file);
    ResetMemoryDialog(dialog);
    Open();
    EXPECT_EQ(CheckedDetail(), c.button) << c.file;
    EXPECT_EQ(Checked(IDC_HALF_SIZE), c.half) << c.file;
    EXPECT_EQ(Checked(IDC_LANDSCAPE), c.land) << c.file;
    EXPECT_EQ(dialog.gamma.position, c.slider) << c.file;
  }
}

TEST_F(SettingsDialog, GammaOutsideTheSliderIsSavedAtTheNearerEnd) {
  WriteFile("[param]\ngamma=30\n");
  Open();
  EXPECT_EQ(dialog.gamma.position, 15);
  ClickMemoryDialog(dialog, IDC_OK);
  ExpectSaved(2, 0, 15, 0, false);
}

TEST_F(SettingsDialog, OkSavesWhatTheControlsShow) {
  struct Case {
    int button, detail;
  } cases[] = {{IDC_LOW, 1}, {IDC_MID, 2}, {IDC_HIGH, 3}, {IDC_MAXIMUM, 4}};
  for (const Case& c : cases) {
    std::remove(Path().c_str());
    ResetMemoryDialog(dialog);
    Open();
    EXPECT_EQ(ClickMemoryDialog(dialog, c.button), 0);
    EXPECT_EQ(CheckedDetail(), c.button);
    ClickMemoryDialog(dialog, IDC_HALF_SIZE);
    ClickMemoryDialog(dialog, IDC_LANDSCAPE);
    DragMemoryTrackbar(dialog, 13);
    EXPECT_EQ(ClickMemoryDialog(dialog, IDC_OK), 1);
    ExpectSaved(c.detail, 1, 13, 1);
  }
}

TEST_F(SettingsDialog, DetailPrecedenceWhenButtonsAreSetDirectly) {
  Open();
  HWND window = MemoryDialogWindow(dialog);
  Dlg_CheckButton(window, IDC_HIGH, true);  // sets only that one
  EXPECT_TRUE(Checked(IDC_MID));
  ClickMemoryDialog(dialog, IDC_OK);
  ExpectSaved(3, 0, 10, 0);  // HIGH is tested before MID

  Dlg_CheckButton(window, IDC_HIGH, false);
  Dlg_CheckButton(window, IDC_MAXIMUM, true);
  ClickMemoryDialog(dialog, IDC_OK);
  ExpectSaved(2, 0, 10, 0);  // MID is tested before MAXIMUM

  Dlg_CheckButton(window, IDC_MID, false);
  Dlg_CheckButton(window, IDC_MAXIMUM, false);
  ClickMemoryDialog(dialog, IDC_OK);
  ExpectSaved(1, 0, 10, 0);  // none checked reads as LOW
}

TEST_F(SettingsDialog, DefaultResetsTheControlsButNotHalfSizeAndSavesNothing) {
  // From each other detail, so that every button it unchecks is seen.
  for (const char* detail : {"1", "3", "4"}) {
    const std::string file = std::string("[param]\ndetail=") + detail + "\nhalf=1\nland=1\ngamma=14\n";
    WriteFile(file);
    ResetMemoryDialog(dialog);
    Open();
    const int redraws = dialog.gamma.redraws;
    EXPECT_EQ(ClickMemoryDialog(dialog, IDC_DEFAULT), 0);
    EXPECT_EQ(CheckedDetail(), IDC_MID) << file;
    EXPECT_EQ(dialog.gamma.position, 10);
    EXPECT_EQ(dialog.gamma.redraws, redraws + 1);  // the slider is seen to move
    EXPECT_FALSE(Checked(IDC_LANDSCAPE));
    EXPECT_TRUE(Checked(IDC_HALF_SIZE));
    EXPECT_FALSE(dialog.ended);

    EXPECT_EQ(ClickMemoryDialog(dialog, IDC_CANCEL), 1);
    EXPECT_TRUE(dialog.ended);
    EXPECT_EQ(dialog.result, 0);
    EXPECT_EQ(ReadFile(), file);
  }
}

TEST_F(SettingsDialog, CloseBoxEndsWithoutSaving) {
  Open();
  ClickMemoryDialog(dialog, IDC_LANDSCAPE);
  EXPECT_EQ(SendMemoryDialog(dialog, WM_CLOSE), 1);
  EXPECT_TRUE(dialog.ended);
  EXPECT_EQ(dialog.result, 0);
  EXPECT_EQ(ReadFile(), "<none>");
}

// A save that fails says so in one box naming the file and the reason, and
// the dialog stays open for another OK (which then works) or a Cancel.
TEST_F(SettingsDialog, AFailedSaveShowsOneBoxAndKeepsTheDialogOpen) {
  // The settings folder cannot be made: its parent is a plain file.
  const std::string blocker = home_ + "/blocker";
  std::ofstream(blocker) << "not a folder\n";
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  Open();
  ClickMemoryDialog(dialog, IDC_LANDSCAPE);
  const int boxes = Headless_MessageBoxCount();
  EXPECT_EQ(ClickMemoryDialog(dialog, IDC_OK), 1);
  EXPECT_FALSE(dialog.ended) << "a failed save closed the dialog as if it had worked";
  EXPECT_EQ(Headless_MessageBoxCount(), boxes + 1);
  const std::string box = Headless_LastMessageBox();
  EXPECT_NE(box.find(blocker + "/korvella/Kvconfig.ini"), std::string::npos) << box;
  EXPECT_NE(box.find(std::strerror(ENOTDIR)), std::string::npos) << box;
  EXPECT_NE(box.find("\n\nCheck that the folder exists"), std::string::npos) << box;

  // The folder is fixed; OK again saves what the dialog shows.
  ASSERT_EQ(std::remove(blocker.c_str()), 0);
  EXPECT_EQ(ClickMemoryDialog(dialog, IDC_OK), 1);
  EXPECT_TRUE(dialog.ended);
  EXPECT_EQ(Headless_MessageBoxCount(), boxes + 1);
  std::ifstream saved(blocker + "/korvella/Kvconfig.ini");
  std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("land=1"), std::string::npos) << text;
  std::remove((blocker + "/korvella/Kvconfig.ini").c_str());
  std::remove((blocker + "/korvella").c_str());
  std::remove(blocker.c_str());
}

// What stands in the file's place decides what the box says is wrong and
// what it advises; the dialog stays open each time.
TEST_F(SettingsDialog, AFailedSaveSaysWhatStandsInTheFilesPlace) {
  const struct {
    const char* name;
    int (*make)(const std::string& path);
    const char* what;
    const char* advice;
  } cases[] = {
      {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700); },
       ": a folder stands where the file belongs.", "\n\nMove or remove that folder"},
      {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600); },
       ": a device or a pipe stands where the file belongs.", "\n\nMove or remove what stands there"},
      {"a file over 1 MiB",
       [](const std::string& p) {
         std::ofstream out(p);
         out << "[param]\n" << std::string(kMaxSettingsBytes, ';') << "\n";
         return out ? 0 : -1;
       },
       ": the file there is larger than 1 MiB, too large to be a settings file.", "\n\nMove or remove that file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mkdir((home_ + "/korvella").c_str(), 0700);
    ASSERT_EQ(c.make(Path()), 0);
    ResetMemoryDialog(dialog);
    Open();
    const int boxes = Headless_MessageBoxCount();
    EXPECT_EQ(ClickMemoryDialog(dialog, IDC_OK), 1);
    EXPECT_FALSE(dialog.ended);
    ASSERT_EQ(Headless_MessageBoxCount(), boxes + 1);
    const std::string box = Headless_LastMessageBox();
    EXPECT_NE(box.find(Path() + c.what), std::string::npos) << box;
    EXPECT_NE(box.find(c.advice), std::string::npos) << box;
    ASSERT_EQ(std::remove(Path().c_str()), 0);
  }
}

TEST_F(SettingsDialog, OtherCommandsAndMessagesAreNotHandled) {
  Open();
  const WPARAM unhandled[] = {
      1,
      2,  // the standard OK and Cancel ids: Enter and Escape do nothing
      IDC_HALF_SIZE,
      IDC_LANDSCAPE,
      IDC_GAMMA,
      IDC_HIGH,
      IDC_OK | (1u << 16),
      IDC_CANCEL | (5u << 16),  // not a click
  };
  for (WPARAM command : unhandled) EXPECT_EQ(SendMemoryDialog(dialog, WM_COMMAND, command), 0) << command;
  EXPECT_EQ(SendMemoryDialog(dialog, WM_PAINT), 0);
  EXPECT_EQ(SendMemoryDialog(dialog, WM_TIMER), 0);
  EXPECT_FALSE(dialog.ended);
  EXPECT_EQ(ReadFile(), "<none>");
  EXPECT_EQ(RegisterDialogClasses(nullptr), 1);
}

TEST(MemoryDialog, ControlsBehaveAsThePlatformsDo) {
  MemoryDialog dialog;
  ResetMemoryDialog(dialog);
  HWND window = MemoryDialogWindow(dialog);
  EXPECT_EQ(MemoryDialogOf(window), &dialog);
  // Clicking a radio button unchecks the group; the direct call does not.
  ClickMemoryDialog(dialog, IDC_HIGH);
  ClickMemoryDialog(dialog, IDC_LOW);
  EXPECT_FALSE(MemoryDialogChecked(dialog, IDC_HIGH));
  EXPECT_TRUE(MemoryDialogChecked(dialog, IDC_LOW));
  Dlg_CheckButton(window, IDC_MID, true);
  EXPECT_TRUE(MemoryDialogChecked(dialog, IDC_LOW));
  EXPECT_TRUE(MemoryDialogChecked(dialog, IDC_MID));
  ClickMemoryDialog(dialog, IDC_HALF_SIZE);
  ClickMemoryDialog(dialog, IDC_HALF_SIZE);
  EXPECT_FALSE(MemoryDialogChecked(dialog, IDC_HALF_SIZE));
  // Push buttons and unknown ids hold no state.
  Dlg_CheckButton(window, IDC_OK, true);
  Dlg_CheckButton(window, 4242, true);
  EXPECT_FALSE(Dlg_IsButtonChecked(window, IDC_OK));
  EXPECT_FALSE(Dlg_IsButtonChecked(window, 4242));

  // The trackbar keeps its position inside the range.
  Dlg_TrackbarSetRangeMax(window, IDC_GAMMA, 15, false);
  Dlg_TrackbarSetRangeMin(window, IDC_GAMMA, 5, false);
  EXPECT_EQ(Dlg_TrackbarGetPos(window, IDC_GAMMA), 5);
  const int positions[][2] = {{9, 9}, {30, 15}, {-3, 5}, {15, 15}};
  for (const auto& p : positions) {
    Dlg_TrackbarSetPos(window, IDC_GAMMA, p[0], true);
    EXPECT_EQ(Dlg_TrackbarGetPos(window, IDC_GAMMA), p[1]);
  }
  Dlg_TrackbarSetRangeMax(window, IDC_GAMMA, 12, true);
  EXPECT_EQ(Dlg_TrackbarGetPos(window, IDC_GAMMA), 12);
  EXPECT_EQ(dialog.gamma.redraws, 5);
}

}  // namespace
