// Process-wide services of the host: the cursor count, the quit message and
// message boxes.
#include <cstdio>

#include "platform/common/profile_error.h"
#include "platform/headless/headless_state.h"

HeadlessSession session;

int Sys_ShowCursor(bool show) {
  session.cursorCount += show ? 1 : -1;
  return session.cursorCount;
}

void Sys_PostQuit(int exitCode) {
  session.quitPosted = true;
  session.exitCode = exitCode;
}

// Nobody can press OK here: the box is a line on stderr and returns at once.
void Sys_MessageBox(HWND, const char* text, const char* caption) {
  ++session.messageBoxes;
  std::snprintf(session.lastMessageBox, sizeof session.lastMessageBox, "%s: %s",
                caption ? caption : "", text ? text : "");
  std::fprintf(stderr, "%s\n", session.lastMessageBox);
}

void Prof_ShowWriteError(HWND owner, const char* fileName) {
  Sys_MessageBox(owner, Prof_WriteErrorText(fileName).c_str(), "Korvella");
}

int Headless_CursorCount() { return session.cursorCount; }

bool Headless_QuitPosted(int* exitCode) {
  if (session.quitPosted && exitCode) *exitCode = session.exitCode;
  return session.quitPosted;
}

int Headless_MessageBoxCount() { return session.messageBoxes; }
const char* Headless_LastMessageBox() { return session.lastMessageBox; }

void Headless_ResetSession() {
  const HeadlessScreen screen = session.screen;
  session = HeadlessSession();
  session.screen = screen;
}
