// What the user is told when the settings file could not be written: the
// file's path and the system's reason, in the words every host uses
// (platform/common/save_error.h), in a message box over the dialog.
#include <cerrno>
#include <cstring>

#include "platform/common/save_error.h"
#include "platform/posix/profile.h"

std::string Prof_WriteErrorText(const char* fileName) {
  const int reason = errno;
  return SaveErrorText(Prof_Path(fileName), reason ? std::strerror(reason) : "");
}

void Prof_ShowWriteError(HWND owner, const char* fileName) {
  Sys_MessageBox(owner, Prof_WriteErrorText(fileName).c_str(), "Korvella");
}
