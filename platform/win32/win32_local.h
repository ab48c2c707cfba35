// The Windows host's records, shared by its source files only.
#pragma once

#include "platform/common/close_rules.h"
#include "platform/host.h"
#include "platform/win32/saver_command.h"

struct TextQueue;

// The running saver's library state: one saver window per process.
struct ScreenSaverLibrary {
  HINSTANCE instance = nullptr;
  SaverMode mode = SaverMode::Configure;
  HWND window = nullptr;    // the saver window
  HWND parent = nullptr;    // the preview's parent
  PointerRest pointerRest;  // where the pointer was when the saver started
  bool closing = false;     // a close was requested: no more frames
  DWORD shownAt = 0;        // GetTickCount when the saver window was made
  bool focusLost = false;   // deactivated; where the focus went is judged next
  DWORD frames = 0;         // paint messages handled, for the close log
};

extern ScreenSaverLibrary library;

// Runs the saver window (full screen or preview) until it is destroyed;
// answers the process's exit status.
int RunSaverWindow();
// Shows dialog 2003 owned by owner; answers the exit status.
int RunConfigureDialog(HWND owner);
// Dialog 2003's procedure: the saver's, and the keyboard of a Windows dialog.
INT_PTR CALLBACK ConfigureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Whether every control's text fits it with the font; FitDialogFont gives
// the controls the system's dialog font when the dialog's own does not fit
// (a missing face replaced), ForgetDialogFont frees it as the dialog goes.
bool DialogLabelsFit(HWND dialog, HFONT font);
void FitDialogFont(HWND dialog);
void ForgetDialogFont(HWND dialog);

// The text queue of a window's own device context, null for any other.
TextQueue* QueueOf(HDC dc);
// Forgets a window's queue when the window goes.
void ForgetQueue(HWND window);
