// What a message box says when the settings file could not be written, the
// same words on every host: one table of causes, each with what is wrong and
// what to do about it. Each host sorts its own failures (errno, GetLastError,
// its own refusals) into these causes.
#pragma once

#include <string>

enum class SaveCause {
  NoSpace,         // the disk or the user's quota is full
  NotAllowed,      // permission denied, a read-only file system
  FolderInPlace,   // a folder stands where the file belongs
  DeviceInPlace,   // a device or a pipe stands where the file belongs
  TooLarge,        // the file there is too large to be a settings file
  FileUnreadable,  // the file is there but cannot be read, so cannot be kept
  ReadOnlyFile,    // the file is there but read-only, kept as it is
  Unknown,         // anything else
};

// path as the user knows it; reason as the system words it ("No space left
// on device"), or empty when it is unknown or the cause says it better.
std::string SaveErrorText(const std::string& path, SaveCause cause, const std::string& reason);
