#include "platform/headless/dialog.h"

#include "saver/dialog.h"

namespace {

struct ControlEntry {
  int id;
  MemoryControlKind kind;
};

// The controls of the configuration dialog that have ids, in creation order.
constexpr ControlEntry kControls[] = {
    {IDC_HIGH, MemoryControlKind::RadioButton},   {IDC_MID, MemoryControlKind::RadioButton},
    {IDC_LOW, MemoryControlKind::RadioButton},    {IDC_OK, MemoryControlKind::PushButton},
    {IDC_CANCEL, MemoryControlKind::PushButton},  {IDC_MAXIMUM, MemoryControlKind::RadioButton},
    {IDC_DEFAULT, MemoryControlKind::PushButton}, {IDC_HALF_SIZE, MemoryControlKind::CheckBox},
    {IDC_GAMMA, MemoryControlKind::Trackbar},     {IDC_LANDSCAPE, MemoryControlKind::CheckBox},
};
// ResetMemoryDialog writes one slot per table entry without a bounds check, so a longer table
// would run past the controls array.
static_assert(sizeof kControls / sizeof kControls[0] == kMemoryDialogControls);

MemoryControl* FindControl(MemoryDialog& dialog, int id) {
  for (int i = 0; i < dialog.controlCount; ++i)
    if (dialog.controls[i].id == id) return &dialog.controls[i];
  return nullptr;
}

// The slider's range and position live in dialog.gamma, not in its controls entry, so the one
// trackbar id is matched here directly.
MemoryTrackbar* FindTrackbar(HWND window, int id) {
  MemoryDialog* dialog = MemoryDialogOf(window);
  if (!dialog || id != IDC_GAMMA) return nullptr;
  return &dialog->gamma;
}

// Expects low <= high; the range setters restore that order before they call it.
int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

void ResetMemoryDialog(MemoryDialog& dialog) {
  // Puts controlCount back to 0, so the loop below fills from the first slot even when a used
  // dialog is reset.
  dialog = MemoryDialog{};
  for (const ControlEntry& entry : kControls) {
    MemoryControl& control = dialog.controls[dialog.controlCount++];
    control.id = entry.id;
    control.kind = entry.kind;
  }
}

// The handle is the record's address; only this file turns it back.
HWND MemoryDialogWindow(MemoryDialog& dialog) { return reinterpret_cast<HWND>(&dialog); }
MemoryDialog* MemoryDialogOf(HWND window) { return reinterpret_cast<MemoryDialog*>(window); }

int SendMemoryDialog(MemoryDialog& dialog, unsigned message, WPARAM wParam, LPARAM lParam) {
  return ScreenSaverConfigureDialog(MemoryDialogWindow(dialog), message, wParam, lParam);
}

int OpenMemoryDialog(MemoryDialog& dialog) {
  // A failed registration returns 0 without sending any message.
  if (!RegisterDialogClasses(nullptr)) return 0;
  return SendMemoryDialog(dialog, WM_INITDIALOG);
}

int ClickMemoryDialog(MemoryDialog& dialog, int id) {
  if (MemoryControl* control = FindControl(dialog, id)) {
    if (control->kind == MemoryControlKind::CheckBox) {
      control->checked = !control->checked;
    } else if (control->kind == MemoryControlKind::RadioButton) {
      // The four detail buttons are the dialog's one radio group.
      for (int i = 0; i < dialog.controlCount; ++i)
        if (dialog.controls[i].kind == MemoryControlKind::RadioButton) dialog.controls[i].checked = false;
      control->checked = true;
    }
  }
  return SendMemoryDialog(dialog, WM_COMMAND, static_cast<WPARAM>(id));
}

bool MemoryDialogChecked(const MemoryDialog& dialog, int id) {
  // The cast only serves to form the handle; the query does not modify the dialog.
  return Dlg_IsButtonChecked(MemoryDialogWindow(const_cast<MemoryDialog&>(dialog)), id);
}

void DragMemoryTrackbar(MemoryDialog& dialog, int position) {
  // Moves the position only: the procedure gets no message, and redraws stays as it was.
  dialog.gamma.position = Clamp(position, dialog.gamma.minimum, dialog.gamma.maximum);
}

// ---- The Dlg_* services of host.h -------------------------------------------

void Dlg_CheckButton(HWND window, int id, bool checked) {
  MemoryDialog* dialog = MemoryDialogOf(window);
  if (!dialog) return;
  MemoryControl* control = FindControl(*dialog, id);
  if (control && (control->kind == MemoryControlKind::CheckBox || control->kind == MemoryControlKind::RadioButton))
    control->checked = checked;
}

bool Dlg_IsButtonChecked(HWND window, int id) {
  MemoryDialog* dialog = MemoryDialogOf(window);
  if (!dialog) return false;
  const MemoryControl* control = FindControl(*dialog, id);
  return control && control->checked;
}

// Moving an end past the position drags the position along, as a trackbar does.
void Dlg_TrackbarSetRangeMin(HWND window, int id, int minimum, bool redraw) {
  MemoryTrackbar* bar = FindTrackbar(window, id);
  if (!bar) return;
  bar->minimum = minimum;
  // The other end moves first so that the clamp gets an ordered range: with 0..100 and position
  // 50, a minimum of 120 gives 120..120 and position 120.
  if (bar->maximum < minimum) bar->maximum = minimum;
  bar->position = Clamp(bar->position, bar->minimum, bar->maximum);
  bar->redraws += redraw ? 1 : 0;
}

void Dlg_TrackbarSetRangeMax(HWND window, int id, int maximum, bool redraw) {
  MemoryTrackbar* bar = FindTrackbar(window, id);
  if (!bar) return;
  bar->maximum = maximum;
  // The mirror case: with 0..100 and position 50, a maximum of -5 pulls the minimum and the
  // position to -5.
  if (bar->minimum > maximum) bar->minimum = maximum;
  bar->position = Clamp(bar->position, bar->minimum, bar->maximum);
  bar->redraws += redraw ? 1 : 0;
}

void Dlg_TrackbarSetPos(HWND window, int id, int position, bool redraw) {
  MemoryTrackbar* bar = FindTrackbar(window, id);
  if (!bar) return;
  bar->position = Clamp(position, bar->minimum, bar->maximum);
  bar->redraws += redraw ? 1 : 0;
}

int Dlg_TrackbarGetPos(HWND window, int id) {
  MemoryTrackbar* bar = FindTrackbar(window, id);
  // 0 can also be a real position, so the result does not tell a missing trackbar from one at 0.
  return bar ? bar->position : 0;
}

void Dlg_End(HWND window, int result) {
  MemoryDialog* dialog = MemoryDialogOf(window);
  if (!dialog) return;
  // Ending only records the fact and the result; the record stays readable, and a later call
  // overwrites the result.
  dialog->ended = true;
  dialog->result = result;
}
