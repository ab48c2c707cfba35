// The configuration dialog held in memory: the headless host's dialog, and
// the one the tests drive. It implements the Dlg_* services of host.h for
// any window handle made by MemoryDialogWindow, and behaves as the platform's
// controls do: auto radio buttons of the detail group uncheck each other when
// clicked, Dlg_CheckButton sets only the named button, the trackbar keeps its
// position inside its range.
#pragma once

#include "platform/host.h"

enum class MemoryControlKind { RadioButton, CheckBox, PushButton, Trackbar };

struct MemoryControl {
  int id = 0;
  MemoryControlKind kind = MemoryControlKind::PushButton;
  bool checked = false;
};

struct MemoryTrackbar {
  int minimum = 0, maximum = 100;  // a new trackbar's range
  int position = 0;
  int redraws = 0;  // operations that asked for a redraw
};

constexpr int kMemoryDialogControls = 10;

struct MemoryDialog {
  MemoryControl controls[kMemoryDialogControls];
  int controlCount = 0;
  MemoryTrackbar gamma;
  bool ended = false;
  int result = -1;
};

// A fresh dialog with the configuration dialog's controls, nothing checked.
void ResetMemoryDialog(MemoryDialog& dialog);
HWND MemoryDialogWindow(MemoryDialog& dialog);
// The dialog behind a handle made by MemoryDialogWindow.
MemoryDialog* MemoryDialogOf(HWND window);

// RegisterDialogClasses, then WM_INITDIALOG; the procedure's answer.
int OpenMemoryDialog(MemoryDialog& dialog);
// A user's click: the control changes as the platform's would, then the
// procedure gets WM_COMMAND with the id. Returns the procedure's answer.
int ClickMemoryDialog(MemoryDialog& dialog, int id);
// Any message straight to the procedure.
int SendMemoryDialog(MemoryDialog& dialog, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

bool MemoryDialogChecked(const MemoryDialog& dialog, int id);
// The user drags the slider; clamped into the range.
void DragMemoryTrackbar(MemoryDialog& dialog, int position);
