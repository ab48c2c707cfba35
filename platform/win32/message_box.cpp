// Message boxes of host.h on Win32. The core's text is UTF-8: shown through
// the wide function, so a profile path with letters beyond ASCII reads as
// written.
#include "platform/win32/utf8.h"
#include "platform/win32/win32_local.h"

void Sys_MessageBox(HWND owner, const char* text, const char* caption) {
  MessageBoxW(owner, Wide(text ? text : "").c_str(), Wide(caption ? caption : "").c_str(), MB_OK);
}
