// Message boxes, on stderr until the GTK boxes are shared with this host.
#include <cstdio>

#include "platform/common/printable.h"
#include "platform/common/profile_error.h"
#include "platform/wayland/wayland_local.h"

void Sys_MessageBox(HWND, const char* text, const char* caption) {
  std::fprintf(stderr, "korvella-wayland: %s: %s\n", Printable(caption ? caption : "").c_str(),
               Printable(text ? text : "").c_str());
}

void Prof_ShowWriteError(HWND owner, const char* fileName) {
  Sys_MessageBox(owner, Prof_WriteErrorText(fileName).c_str(), "Korvella");
}
