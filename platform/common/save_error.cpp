#include "platform/common/save_error.h"

#include <iterator>

#include "platform/common/ini_text.h"

namespace {

struct CauseRow {
  SaveCause cause;
  // What is wrong, when the system has no words for it or the host's own
  // check found it; the system's words win only where they are as clear.
  const char* what;
  bool systemWordsFirst;
  const char* advice;  // followed by the way on
};

// How to unfreeze a file is each system's own; the rest of the words are
// shared.
#if defined(_WIN32)
const char kReadTheFile[] =
    "Check the file's permissions (this user must be able to read and write it) and close any program "
    "that holds it open";
const char kWriteTheFile[] = "To change the settings, clear the file's Read-only attribute (Properties, or attrib -r)";
#else
const char kReadTheFile[] = "Check the file's owner and permissions (this user must be able to read and write it)";
const char kWriteTheFile[] =
    "To change the settings, make the file writable for this user (its owner can run chmod u+w on it)";
#endif

const CauseRow kCauses[] = {
    {SaveCause::NoSpace, "the disk is full", true, "Free some space on the disk"},
    {SaveCause::NotAllowed, "this user may not write there", true,
     "Check the folder's permissions (this user must be able to write in it)"},
    {SaveCause::FolderInPlace, "a folder stands where the file belongs", false, "Move or remove that folder"},
    {SaveCause::DeviceInPlace, "a device or a pipe stands where the file belongs", false,
     "Move or remove what stands there"},
    {SaveCause::TooLarge, "the file there is larger than 1 MiB, too large to be a settings file", false,
     "Move or remove that file (the saver makes a new one)"},
    {SaveCause::FileUnreadable, "the file there cannot be read", false, kReadTheFile},
    {SaveCause::ReadOnlyFile, "the file is read-only", false, kWriteTheFile},
    {SaveCause::Unknown, "the reason is unknown", true,
     "Check that the folder exists and that this user can write in it"},
};

static_assert(kMaxSettingsBytes == 1024 * 1024, "the too-large row names the limit");

const CauseRow& RowOf(SaveCause cause) {
  for (const CauseRow& row : kCauses)
    if (row.cause == cause) return row;
  return kCauses[std::size(kCauses) - 1];
}

}  // namespace

std::string SaveErrorText(const std::string& path, SaveCause cause, const std::string& reason) {
  const CauseRow& row = RowOf(cause);
  const std::string what = row.systemWordsFirst && !reason.empty() ? reason : row.what;
  return "The settings could not be saved to " + path + ": " + what + ".\n\n" + row.advice +
         ", then press OK again, or press Cancel to leave the settings as they were.";
}
