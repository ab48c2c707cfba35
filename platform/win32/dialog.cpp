// The settings dialog: resource 2003 shown modally with
// ScreenSaverConfigureDialog as its procedure, and the control operations of
// host.h on its real controls.
#include "platform/win32/win32_local.h"

#include <commctrl.h>

#include <initializer_list>

#include "resources/resource_ids.h"
#include "saver/dialog.h"

namespace {

// The Detail buttons from top to bottom. In creation order, which is also
// the Tab order, they stand between the group boxes and OK and Cancel, and
// MAXIMUM comes last; a dialog's arrow keys walk the controls of a group in
// window order, so the group would run on over those controls.
constexpr int kDetailButtons[] = {IDC_MAXIMUM, IDC_HIGH, IDC_MID, IDC_LOW};

// Puts MID, LOW and MAXIMUM right after HIGH in window order, where HIGH was
// created, and starts a new group with the control after them: the arrow
// keys then go round the four and stop nowhere else. The other controls keep
// their order, so Tab still meets them in creation order.
void CloseDetailGroup(HWND dialog) {
  HWND previous = GetDlgItem(dialog, IDC_HIGH);
  for (int id : {IDC_MID, IDC_LOW, IDC_MAXIMUM}) {
    const HWND button = GetDlgItem(dialog, id);
    SetWindowPos(button, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    previous = button;
  }
  const HWND after = GetWindow(previous, GW_HWNDNEXT);
  if (after) SetWindowLongPtrA(after, GWL_STYLE, GetWindowLongPtrA(after, GWL_STYLE) | WS_GROUP);
}

// Tab enters the group at its checked button, as in any Windows dialog: the
// tab stop moves with the check. Answers the checked button.
HWND MoveTabStopToChecked(HWND dialog) {
  HWND checked = nullptr;
  for (int id : kDetailButtons) {
    const HWND button = GetDlgItem(dialog, id);
    const LONG_PTR style = GetWindowLongPtrA(button, GWL_STYLE);
    const bool on = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
    if (on) checked = button;
    SetWindowLongPtrA(button, GWL_STYLE, on ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
  return checked;
}

}  // namespace

INT_PTR CALLBACK ConfigureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The dialog procedure's return type is pointer-sized; the saver's is an int.
  const INT_PTR result = ScreenSaverConfigureDialog(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    FitDialogFont(dialog);
    CloseDetailGroup(dialog);
    // The first focus on the checked Detail button; FALSE keeps it there.
    if (const HWND checked = MoveTabStopToChecked(dialog)) {
      SetFocus(checked);
      return FALSE;
    }
  } else if (message == WM_COMMAND) {
    MoveTabStopToChecked(dialog);
  } else if (message == WM_NCDESTROY) {
    ForgetDialogFont(dialog);
  }
  return result;
}

int RunConfigureDialog(HWND owner) {
  // The trackbar's window class lives in comctl32.
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_BAR_CLASSES;
  InitCommonControlsEx(&controls);
  if (!RegisterDialogClasses(library.instance)) return 1;
  const INT_PTR result = DialogBoxParamA(library.instance, MAKEINTRESOURCEA(IDD_CONFIG),
                                         IsWindow(owner) ? owner : nullptr, ConfigureDialogProc, 0);
  return result == -1 ? 1 : 0;
}

void Dlg_CheckButton(HWND dialog, int id, bool checked) {
  CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool Dlg_IsButtonChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void Dlg_TrackbarSetRangeMin(HWND dialog, int id, int minimum, bool redraw) {
  SendDlgItemMessageA(dialog, id, TBM_SETRANGEMIN, redraw, minimum);
}

void Dlg_TrackbarSetRangeMax(HWND dialog, int id, int maximum, bool redraw) {
  SendDlgItemMessageA(dialog, id, TBM_SETRANGEMAX, redraw, maximum);
}

void Dlg_TrackbarSetPos(HWND dialog, int id, int position, bool redraw) {
  SendDlgItemMessageA(dialog, id, TBM_SETPOS, redraw, position);
}

int Dlg_TrackbarGetPos(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0));
}

void Dlg_End(HWND dialog, int result) { EndDialog(dialog, result); }
