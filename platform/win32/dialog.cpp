// The settings dialog: resource 2003 shown modally with
// ScreenSaverConfigureDialog as its procedure, and the control operations of
// host.h on its real controls.
#include "platform/win32/win32_local.h"

#include <commctrl.h>

#include "resources/resource_ids.h"

namespace {

// The dialog procedure's return type is pointer-sized; the saver's is an int.
INT_PTR CALLBACK ConfigureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return ScreenSaverConfigureDialog(dialog, message, wParam, lParam);
}

}  // namespace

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
