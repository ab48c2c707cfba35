// The configuration dialog's procedure: shows the settings, and writes them
// back only on OK.
#include "platform/host.h"
#include "saver/dialog.h"
#include "saver/settings.h"

namespace {

int DetailButton(int detail) {
  switch (detail) {
    case 1:
      return IDC_LOW;
    case 3:
      return IDC_HIGH;
    case 4:
      return IDC_MAXIMUM;
    default:
      return IDC_MID;
  }
}

void ShowSettings(HWND dialog) {
  LoadSettings();
  Dlg_CheckButton(dialog, IDC_HALF_SIZE, settings.half);
  Dlg_CheckButton(dialog, DetailButton(settings.detail), true);
  Dlg_TrackbarSetRangeMax(dialog, IDC_GAMMA, kGammaHighest, false);
  Dlg_TrackbarSetRangeMin(dialog, IDC_GAMMA, kGammaLowest, false);
  // A stored value outside 5..15 lands on the nearer end.
  Dlg_TrackbarSetPos(dialog, IDC_GAMMA, settings.gamma, true);
  Dlg_CheckButton(dialog, IDC_LANDSCAPE, settings.land);
}

bool StoreSettings(HWND dialog) {
  settings.half = Dlg_IsButtonChecked(dialog, IDC_HALF_SIZE);
  settings.gamma = Dlg_TrackbarGetPos(dialog, IDC_GAMMA);
  settings.land = Dlg_IsButtonChecked(dialog, IDC_LANDSCAPE);
  if (Dlg_IsButtonChecked(dialog, IDC_HIGH))
    settings.detail = 3;
  else if (Dlg_IsButtonChecked(dialog, IDC_MID))
    settings.detail = 2;
  else if (Dlg_IsButtonChecked(dialog, IDC_MAXIMUM))
    settings.detail = 4;
  else
    settings.detail = 1;
  return SaveSettings();
}

// Back to the defaults on screen only; Half size is left as it is.
void ShowDefaults(HWND dialog) {
  Dlg_CheckButton(dialog, IDC_MID, true);
  Dlg_CheckButton(dialog, IDC_HIGH, false);
  Dlg_CheckButton(dialog, IDC_LOW, false);
  Dlg_CheckButton(dialog, IDC_MAXIMUM, false);
  Dlg_TrackbarSetPos(dialog, IDC_GAMMA, 10, true);
  Dlg_CheckButton(dialog, IDC_LANDSCAPE, false);
}

}  // namespace

int ScreenSaverConfigureDialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowSettings(dialog);
      return 1;
    case WM_CLOSE:
      Dlg_End(dialog, 0);
      return 1;
    case WM_COMMAND:
      // The whole wParam: a click on the control, notification code 0.
      switch (wParam) {
        case IDC_OK:
          // A save that failed is said, and the dialog stays open: the user
          // may fix the folder and press OK again, or cancel.
          if (!StoreSettings(dialog)) {
            Prof_ShowWriteError(dialog, kSettingsFile);
            return 1;
          }
          Dlg_End(dialog, 0);
          return 1;
        case IDC_CANCEL:
          Dlg_End(dialog, 0);
          return 1;
        case IDC_DEFAULT:
          ShowDefaults(dialog);
          return 0;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

int RegisterDialogClasses(void*) { return 1; }
