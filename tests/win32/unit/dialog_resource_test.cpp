// Dialog 2003 as the resource script made it, created in this process with
// the saver's own procedure: caption, style, and every control's id, class,
// kind, text and place in dialog units, in creation order.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/win32/profile.h"
#include "platform/win32/win32_local.h"
#include "resources/resource_ids.h"

namespace {

// Every message goes on unchanged, so the fixture's dialog runs on ScreenSaverConfigureDialog. The
// DialogFont test at the end passes ConfigureDialogProc directly instead.
INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return ScreenSaverConfigureDialog(dialog, message, wParam, lParam);
}

// One expected child window. A row's index in kControls is also the child's expected place in
// creation order, so rows must not be sorted or regrouped.
struct ControlRow {
  int id;  // -1: none
  const char* windowClass;
  // For the trackbar these are flags that must be present, and other style bits may be set too.
  DWORD kind;  // the button or static kind, masked
  // Null skips the text check, as for the picture; an empty string still requires the control to
  // have no text.
  const char* text;
  // Dialog units, not pixels; they are mapped with the dialog's own font when compared.
  int x, y, width, height;
};

// The layout the dialog was drawn with.
const ControlRow kControls[] = {
    {1002, "Button", BS_AUTORADIOBUTTON, "HIGH", 136, 35, 31, 10},
    {-1, "Button", BS_GROUPBOX, "Detail", 121, 5, 89, 80},
    {1003, "Button", BS_AUTORADIOBUTTON, "MID", 136, 49, 27, 10},
    {1004, "Button", BS_AUTORADIOBUTTON, "LOW", 136, 63, 29, 10},
    {1005, "Button", BS_PUSHBUTTON, "OK", 130, 147, 85, 17},
    {1006, "Button", BS_PUSHBUTTON, "Cancel", 81, 147, 40, 17},
    {-1, "Button", BS_GROUPBOX, "Screen Mode", 121, 91, 89, 48},
    {1019, "Button", BS_AUTORADIOBUTTON, "MAXIMUM", 136, 21, 46, 10},
    {1032, "Button", BS_PUSHBUTTON, "Default", 34, 147, 40, 17},
    {1040, "Button", BS_AUTOCHECKBOX, "Half size", 130, 110, 42, 10},
    {-1, "Button", BS_GROUPBOX, "Visual setting", 9, 72, 103, 72},
    {1042, "msctls_trackbar32", TBS_AUTOTICKS | TBS_TOP, "", 15, 118, 85, 20},
    {-1, "Static", SS_LEFT, "Gamma", 19, 109, 23, 8},
    {1030, "Button", BS_AUTOCHECKBOX, "Display Landscape", 19, 88, 71, 10},
    {-1, "Static", SS_BITMAP, nullptr, 3, 3, 146, 85},
};

class DialogResource : public ::testing::Test {
 protected:
  void SetUp() override {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    folder_ = std::string(base) + "korvella-dialog-" + std::to_string(GetCurrentProcessId());
    Prof_SetFolder(folder_.c_str(), folder_.c_str());  // no settings file: the defaults
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONFIG), nullptr, Procedure, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    if (dialog_) DestroyWindow(dialog_);
    Prof_SetFolder(nullptr, nullptr);
  }
  std::string folder_;
  HWND dialog_ = nullptr;
};

TEST_F(DialogResource, CaptionStyleAndSize) {
  char caption[64] = {};
  GetWindowTextA(dialog_, caption, sizeof caption);
  EXPECT_STREQ(caption, "KORVELLA v1.62 (OPENGL)");
  const LONG style = GetWindowLongA(dialog_, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & DS_MODALFRAME);
  RECT size{0, 0, 223, 171};
  MapDialogRect(dialog_, &size);
  RECT client{};
  GetClientRect(dialog_, &client);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
}

TEST_F(DialogResource, ControlsInCreationOrder) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(dialog_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  ASSERT_EQ(children.size(), sizeof kControls / sizeof kControls[0]);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ControlRow& row = kControls[i];
    HWND c = children[i];
    char windowClass[64] = {}, text[64] = {};
    GetClassNameA(c, windowClass, sizeof windowClass);
    GetWindowTextA(c, text, sizeof text);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE));
    SCOPED_TRACE(std::string("control ") + std::to_string(i) + " " + (row.text ? row.text : "picture"));
    EXPECT_EQ(GetDlgCtrlID(c), row.id);
    EXPECT_STRCASEEQ(windowClass, row.windowClass);
    if (std::string(row.windowClass) == "msctls_trackbar32") {
      EXPECT_EQ(style & row.kind, row.kind);
    } else {
      EXPECT_EQ(style & (row.windowClass[0] == 'S' ? SS_TYPEMASK : BS_TYPEMASK), row.kind);
    }
    if (row.text) {
      EXPECT_STREQ(text, row.text);
    }
    // Each of the four is scaled on its own, as the dialog manager does.
    RECT units{row.x, row.y, row.width, row.height};
    MapDialogRect(dialog_, &units);
    const RECT want{units.left, units.top, units.left + units.right, units.top + units.bottom};
    RECT got{};
    GetWindowRect(c, &got);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&got), 2);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    if (row.kind != SS_BITMAP) {  // a picture takes its bitmap's size
      EXPECT_EQ(got.right, want.right);
      EXPECT_EQ(got.bottom, want.bottom);
    }
  }
  // The title picture is bitmap 121, 192 x 96.
  HBITMAP title = reinterpret_cast<HBITMAP>(SendMessageA(children.back(), STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  ASSERT_TRUE(title && GetObjectA(title, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 192);
  EXPECT_EQ(info.bmHeight, 96);
}

TEST_F(DialogResource, OpensOnTheDefaults) {
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1003), BST_CHECKED);
  for (int id : {1002, 1004, 1019, 1040, 1030}) EXPECT_EQ(IsDlgButtonChecked(dialog_, id), BST_UNCHECKED) << id;
  EXPECT_EQ(SendDlgItemMessageA(dialog_, 1042, TBM_GETRANGEMIN, 0, 0), 5);
  EXPECT_EQ(SendDlgItemMessageA(dialog_, 1042, TBM_GETRANGEMAX, 0, 0), 15);
  EXPECT_EQ(SendDlgItemMessageA(dialog_, 1042, TBM_GETPOS, 0, 0), 10);
}

TEST_F(DialogResource, DefaultChecksMidAndKeepsHalfSize) {
  CheckDlgButton(dialog_, 1002, BST_CHECKED);
  CheckDlgButton(dialog_, 1003, BST_UNCHECKED);
  CheckDlgButton(dialog_, 1040, BST_CHECKED);
  CheckDlgButton(dialog_, 1030, BST_CHECKED);
  SendDlgItemMessageA(dialog_, 1042, TBM_SETPOS, TRUE, 14);
  SendMessageA(dialog_, WM_COMMAND, 1032, reinterpret_cast<LPARAM>(GetDlgItem(dialog_, 1032)));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1003), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1002), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1030), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1040), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageA(dialog_, 1042, TBM_GETPOS, 0, 0), 10);
}

// The room a control leaves its label, in pixels, and the label's width in
// font (null: the control's own); false for a control without a label.
bool LabelAndRoom(HWND c, HDC dc, HFONT font, int* width, int* room, std::string* label) {
  wchar_t text[128];
  const int n = GetWindowTextW(c, text, 128);
  char windowClass[32] = {};
  GetClassNameA(c, windowClass, sizeof windowClass);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE));
  const std::string kindOf = windowClass;
  if (n == 0 || (kindOf != "Button" && kindOf != "Static") ||
      (kindOf == "Static" && (style & SS_TYPEMASK) == SS_BITMAP))
    return false;
  const HGDIOBJ old = SelectObject(dc, font ? font : reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text, n, &size);
  SelectObject(dc, old);
  RECT r{};
  GetClientRect(c, &r);
  const DWORD kind = style & BS_TYPEMASK;
  *room = r.right;
  if (kindOf == "Button") {
    if (kind == BS_AUTORADIOBUTTON || kind == BS_AUTOCHECKBOX)
      *room -= GetSystemMetrics(SM_CXMENUCHECK) + 4;  // the box and its gap
    else if (kind == BS_GROUPBOX)
      *room -= 16;  // the frame's inset either side
    else
      *room -= 2 * GetSystemMetrics(SM_CXEDGE) + 4;
  }
  *width = size.cx;
  char narrow[128] = {};
  GetWindowTextA(c, narrow, sizeof narrow);
  *label = narrow;
  return true;
}

// The first label that font (null: each control's own) clips; empty when
// every label is whole.
std::string ClippedLabel(HWND dialog, HFONT font) {
  const HDC dc = GetDC(dialog);
  std::string clipped;
  for (HWND c = GetWindow(dialog, GW_CHILD); c && clipped.empty(); c = GetWindow(c, GW_HWNDNEXT)) {
    int width = 0, room = 0;
    std::string label;
    if (LabelAndRoom(c, dc, font, &width, &room, &label) && width > room)
      clipped = "\"" + label + "\" is clipped: " + std::to_string(width) + " > " + std::to_string(room);
  }
  ReleaseDC(dialog, dc);
  return clipped;
}

HWND CreateConfigureDialog() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONFIG), nullptr, ConfigureDialogProc, 0);
}

// Under wine the dialog's face is missing and another stands in: every
// label must still be whole with the font its control actually uses.
TEST(DialogFont, EveryLabelIsWholeWithTheFontItIsDrawnWith) {
  HWND dialog = CreateConfigureDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ClippedLabel(dialog, nullptr), "");
  DestroyWindow(dialog);
}

// Where the dialog's own face would clip a label, the stand-in is the
// system's dialog font at 8 points when every label fits at 8, and only
// else at 7.
TEST(DialogFont, TheStandInIsAsLargeAsLetsEveryLabelFit) {
  HWND dialog = CreateConfigureDialog();
  ASSERT_NE(dialog, nullptr);
  const HFONT used = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, 1005, WM_GETFONT, 0, 0));
  LOGFONTW drawn{};
  ASSERT_NE(GetObjectW(used, sizeof drawn, &drawn), 0);
  if (lstrcmpW(drawn.lfFaceName, L"MS Shell Dlg 2") != 0) {
    DestroyWindow(dialog);
    GTEST_SKIP() << "the dialog's own face is whole here; no stand-in";
  }
  const HDC dc = GetDC(dialog);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(dialog, dc);
  const HFONT eight = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  L"MS Shell Dlg 2");
  const int points = ClippedLabel(dialog, eight).empty() ? 8 : 7;
  DeleteObject(eight);
  EXPECT_EQ(drawn.lfHeight, -MulDiv(points, dpi, 72)) << "expected " << points << " points";
  DestroyWindow(dialog);
}

// The same rule where 8 points fit: every control made exactly as wide as
// its label needs at 8 points, so that the dialog's own font still clips
// them. The stand-in must then be 8 points, not the 7 that fit as well.
TEST(DialogFont, TheStandInIsEightPointsWhereTheyFit) {
  HWND dialog = CreateConfigureDialog();
  ASSERT_NE(dialog, nullptr);
  const HDC dc = GetDC(dialog);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  const HFONT eight = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  L"MS Shell Dlg 2");
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int width = 0, room = 0;
    std::string label;
    if (!LabelAndRoom(c, dc, eight, &width, &room, &label)) continue;
    RECT r{};
    GetClientRect(c, &r);
    SetWindowPos(c, nullptr, 0, 0, r.right + width - room, r.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ReleaseDC(dialog, dc);
  const HFONT own = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  if (ClippedLabel(dialog, own).empty()) {
    DestroyWindow(dialog);
    DeleteObject(eight);
    GTEST_SKIP() << "the dialog's own font is no wider than 8 points here";
  }
  ASSERT_EQ(ClippedLabel(dialog, eight), "");
  FitDialogFont(dialog);
  LOGFONTW drawn{};
  ASSERT_NE(
      GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, 1005, WM_GETFONT, 0, 0)), sizeof drawn, &drawn),
      0);
  EXPECT_EQ(drawn.lfHeight, -MulDiv(8, dpi, 72));
  DestroyWindow(dialog);
  DeleteObject(eight);
}

}  // namespace
