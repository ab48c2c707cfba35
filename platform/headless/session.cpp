// The session's record and the controls that read and reset it.

#include "platform/headless/headless_local.h"

HeadlessSession session;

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
