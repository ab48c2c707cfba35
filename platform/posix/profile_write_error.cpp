// What the user is told when the settings file could not be written: the
// file's path, what is wrong and what to do, in the words every host uses
// (platform/common/save_error.h), in a message box over the dialog.
#include <cerrno>
#include <cstring>

#include "platform/common/save_error.h"
#include "platform/posix/profile.h"

SaveCause SaveCauseOfErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return SaveCause::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
      return SaveCause::NotAllowed;
    case EISDIR:
      return SaveCause::FolderInPlace;
    default:
      return SaveCause::Unknown;
  }
}

std::string Prof_WriteErrorText(const char* fileName) {
  const int error = errno;
  const SaveCause refused = Prof_WriteRefusal();
  if (refused != SaveCause::Unknown) return SaveErrorText(Prof_Path(fileName), refused, "");
  return SaveErrorText(Prof_Path(fileName), SaveCauseOfErrno(error), error ? std::strerror(error) : "");
}

void Prof_ShowWriteError(HWND owner, const char* fileName) {
  Sys_MessageBox(owner, Prof_WriteErrorText(fileName).c_str(), "Korvella");
}
