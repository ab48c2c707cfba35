// Message boxes of host.h on Win32.
#include "platform/win32/win32_local.h"

void Sys_MessageBox(HWND owner, const char* text, const char* caption) {
  MessageBoxA(owner, text, caption, MB_OK);
}
