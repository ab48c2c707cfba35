// The settings dialog driven from the keyboard, as a person would: Tab
// moves through the controls in the order of the layout (the detail group,
// "Display Landscape", "Half size", the gamma slider, "Default", "Cancel",
// "OK"), the arrow keys choose within the detail group and move the slider,
// space presses.
#include "xvfb_harness.h"  // first: gtest before Xlib

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/host.h"

namespace {

constexpr const char* kCaption = "KORVELLA v1.62 (OPENGL)";
constexpr int kOpenMs = 60000;

using Keys = std::vector<std::string>;

class DialogE2E : public KorvellaTest {
 protected:
  // Opens the dialog and gives it the keyboard; 0 when it never appears.
  Window Open() {
    if (!Launch({"/c"})) return 0;
    Window dialog = 0;
    PollUntil([&] { return (dialog = x.FindByName(kCaption)) != 0; }, kOpenMs);
    if (dialog) Xdotool(x.name, {"windowfocus", "--sync", std::to_string(dialog)});
    return dialog;
  }
  bool Press(const Keys& keys) {
    if (keys.empty()) return true;
    Keys args = {"key", "--delay", "60"};
    args.insert(args.end(), keys.begin(), keys.end());
    return Xdotool(x.name, args);
  }
  // Escape and Enter are no way out; only the buttons and the close box are.
  void ExpectEscapeAndEnterKeepItOpen() {
    ASSERT_TRUE(Press({"Escape", "Return", "KP_Enter"}));
    EXPECT_FALSE(korvella.WaitExit(1500)) << "Escape or Enter closed the dialog";
  }
  static int Read(const char* key) { return Prof_GetInt("param", key, -1, "Kvconfig.ini"); }
  // The keys that move the focus from where the dialog opens to the slider.
  static Keys ToSlider() { return {"Tab", "Tab", "Tab"}; }
};

struct OkCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> before;  // the settings file beforehand
  Keys keys;                                                // the changes
  Keys toOk;                                                // from where the changes leave the focus to "OK"
  int detail, half, land, gamma;                            // what OK must store
};

void PrintTo(const OkCase& c, std::ostream* out) { *out << c.name; }

class DialogOk : public DialogE2E, public ::testing::WithParamInterface<OkCase> {};

TEST_P(DialogOk, StoresWhatTheDialogShows) {
  const OkCase& c = GetParam();
  for (const auto& [key, value] : c.before) ASSERT_TRUE(Prof_WriteString("param", key, value, "Kvconfig.ini"));
  ASSERT_NE(Open(), 0u) << korvella.Stderr();
  ASSERT_TRUE(Press(c.keys));
  ExpectEscapeAndEnterKeepItOpen();
  ASSERT_TRUE(Press(c.toOk));
  ASSERT_TRUE(Press({"space"}));
  ASSERT_TRUE(korvella.WaitExit(30000)) << "OK did not close the dialog";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  EXPECT_EQ(Read("detail"), c.detail);
  EXPECT_EQ(Read("half"), c.half);
  EXPECT_EQ(Read("land"), c.land);
  EXPECT_EQ(Read("gamma"), c.gamma);
}

INSTANTIATE_TEST_SUITE_P(Runs, DialogOk,
                         ::testing::Values(
                             // From no file: MID up twice is MAXIMUM, Landscape ticked, gamma 10 -> 13.
                             OkCase{"changes",
                                    {},
                                    {"Up", "Up", "Tab", "space", "Tab", "Tab", "Right", "Right", "Right"},
                                    {"Tab", "Tab", "Tab"},
                                    4,
                                    0,
                                    1,
                                    13},
                             // A gamma beyond the slider shows at its end, and OK stores that end.
                             OkCase{"clamped",
                                    {{"gamma", "30"}, {"detail", "1"}, {"half", "1"}},
                                    {},
                                    {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab"},
                                    1,
                                    1,
                                    0,
                                    15}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
  const char* name;
  Keys keys;
  bool closeBox;  // leave through the window's close box instead of the keys
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class DialogLeave : public DialogE2E, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DialogLeave, KeepsTheFileAsItWas) {
  ASSERT_TRUE(Prof_WriteString("param", "detail", "3", "Kvconfig.ini"));
  ASSERT_TRUE(Prof_WriteString("param", "half", "1", "Kvconfig.ini"));
  ASSERT_TRUE(Prof_WriteString("param", "gamma", "7", "Kvconfig.ini"));
  const std::string before = ReadFile(config.SettingsFile());
  ASSERT_FALSE(before.empty());

  Window dialog = Open();
  ASSERT_NE(dialog, 0u) << korvella.Stderr();
  // Change everything first: HIGH down to MID, Landscape on, Half size off, gamma up.
  ASSERT_TRUE(Press({"Down", "Tab", "space", "Tab", "space", "Tab", "Right", "Right"}));
  ExpectEscapeAndEnterKeepItOpen();
  ASSERT_TRUE(Press(GetParam().keys));
  if (GetParam().closeBox) x.CloseBox(dialog);
  ASSERT_TRUE(korvella.WaitExit(30000)) << GetParam().name << " did not close the dialog";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  EXPECT_EQ(ReadFile(config.SettingsFile()), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogLeave,
                         ::testing::Values(
                             // From the slider: Default (which saves nothing), then Cancel.
                             LeaveCase{"default_then_cancel", {"Tab", "space", "Tab", "space"}, false},
                             LeaveCase{"cancel", {"Tab", "Tab", "space"}, false}, LeaveCase{"close_box", {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The slider shows its value: one step to the right moves the knob a little
// from the middle of the trough and changes the number drawn beside it, well
// to the right of the knob. Without the number only the knob's place changes.
TEST_F(DialogE2E, TheGammaSliderShowsItsValue) {
  Window dialog = Open();
  ASSERT_NE(dialog, 0u) << korvella.Stderr();
  ASSERT_TRUE(Press(ToSlider()));
  Screenshot before;
  int alike = 0;
  ASSERT_TRUE(PollUntil(
      [&] {
        // Settled, the focus drawn: five grabs in a row alike, over 100 ms.
        Screenshot shot = x.Grab(dialog);
        alike = !shot.rgb.empty() && shot.rgb == before.rgb ? alike + 1 : 0;
        before = shot;
        return alike >= 4;
      },
      kOpenMs));
  ASSERT_TRUE(Press({"Right"}));
  int runs = 0;
  EXPECT_TRUE(PollUntil(
      [&] {
        Screenshot after = x.Grab(dialog);
        if (after.width != before.width || after.height != before.height) return false;
        // Columns holding a changed pixel, in runs apart by a gap wider than the knob's step.
        runs = 0;
        int lastChanged = -1000;
        for (int column = 0; column < after.width; ++column) {
          bool changed = false;
          for (int row = 0; row < after.height && !changed; ++row)
            changed = after.At(column, row) != before.At(column, row);
          if (!changed) continue;
          if (column - lastChanged > 30) ++runs;
          lastChanged = column;
        }
        return runs >= 2;
      },
      10000))
      << "only " << runs << " changed area(s): the knob moved, but no value changed beside it";
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(30000));
}

// A save that fails is said in one box, titled with the program's name, and
// the dialog stays open; nothing of the user's is replaced. The box goes
// with the dialog when a signal ends it.
TEST_F(DialogE2E, AFailedSaveShowsABoxAndKeepsTheDialogOpen) {
  // A plain file where the settings folder belongs: the save cannot make it.
  const std::string blocker = config.path + "/korvella";
  {
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("mine\n", f);
    std::fclose(f);
  }
  Window dialog = Open();
  ASSERT_NE(dialog, 0u) << korvella.Stderr();
  ASSERT_TRUE(Press({"Tab", "space"}));                              // Landscape on
  ASSERT_TRUE(Press({"Tab", "Tab", "Tab", "Tab", "Tab", "space"}));  // OK
  Window box = 0;
  ASSERT_TRUE(PollUntil([&] { return (box = x.FindByName("Korvella")) != 0; }, kOpenMs))
      << "no message box after the failed save; " << korvella.Stderr();
  EXPECT_TRUE(korvella.Running()) << "the failed save ended the dialog";
  EXPECT_NE(x.FindByName(kCaption), 0u) << "the dialog closed as if the save had worked";
  EXPECT_EQ(ReadFile(blocker), "mine\n");

  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(30000)) << "SIGTERM left the box and the dialog open";
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
  EXPECT_EQ(ReadFile(blocker), "mine\n");
}

// SIGTERM, SIGINT and SIGHUP close the dialog as Cancel does: nothing is
// saved, and the program ends by the signal.
class DialogSignal : public DialogE2E, public ::testing::WithParamInterface<int> {};

TEST_P(DialogSignal, ClosesAsCancelAndEndsByTheSignal) {
  ASSERT_TRUE(Prof_WriteString("param", "detail", "3", "Kvconfig.ini"));
  const std::string before = ReadFile(config.SettingsFile());
  Window dialog = Open();
  ASSERT_NE(dialog, 0u) << korvella.Stderr();
  ASSERT_TRUE(Press({"Down", "Tab", "space"}));
  korvella.Signal(GetParam());
  ASSERT_TRUE(korvella.WaitExit(30000)) << "the signal left the dialog open";
  EXPECT_TRUE(EndedBySignal(korvella.status, GetParam())) << korvella.Stderr();
  EXPECT_EQ(ReadFile(config.SettingsFile()), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, DialogSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Started with hang-ups and interrupts ignored (nohup, a background job),
// the program keeps ignoring them; SIGTERM still ends it.
TEST_F(DialogE2E, SignalsIgnoredAtStartStayIgnored) {
  korvella.ignoredSignals = {SIGHUP, SIGINT};
  ASSERT_NE(Open(), 0u) << korvella.Stderr();
  korvella.Signal(SIGHUP);
  korvella.Signal(SIGINT);
  EXPECT_FALSE(korvella.WaitExit(1500)) << "an ignored signal closed the dialog";
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(30000)) << "SIGTERM left the dialog open";
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

}  // namespace
