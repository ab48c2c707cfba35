// Message boxes: nobody can press OK here, so a box is a line on stderr,
// noted for the tests, and returns at once.
#include <cstdio>

#include "platform/headless/headless_local.h"
#include "platform/headless/progress.h"

void Sys_MessageBox(HWND, const char* text, const char* caption) {
  ++session.messageBoxes;
  std::snprintf(session.lastMessageBox, sizeof session.lastMessageBox, "%s: %s", caption ? caption : "",
                text ? text : "");
  ClearProgressLine();
  std::fprintf(stderr, "%s\n", session.lastMessageBox);
}
