// Prof_GetInt and Prof_WriteString of host.h on Windows, with the project's
// own rules rather than the platform's profile functions: values are read by
// the decimal rule (GetPrivateProfileInt reads "12abc" as 12), and a write
// keeps every other line and replaces the file atomically.
#include <windows.h>

#include <shlobj.h>

#include <cstdio>

#include "platform/common/atomic_file.h"
#include "platform/common/ini_text.h"
#include "platform/common/save_error.h"
#include "platform/host.h"
#include "platform/win32/profile.h"
#include "platform/win32/utf8.h"

namespace {

std::string userOverride, windowsOverride;

// Why the last Prof_WriteString failed, for the message box that follows it:
// what the host's own check found in the file's place, else the system's
// error (the cause then Unknown until the box sorts it).
DWORD lastWriteError = 0;
SaveCause lastRefusal = SaveCause::Unknown;

// The same causes as every host's box, from the system's error codes.
SaveCause CauseOfError(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return SaveCause::NoSpace;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return SaveCause::NotAllowed;
    default:
      return SaveCause::Unknown;
  }
}

DWORD AttributesOf(const std::string& path) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  if (n <= 0) return INVALID_FILE_ATTRIBUTES;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], n);
  return GetFileAttributesW(wide.c_str());
}

bool IsFolderAt(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The system's words for an error in the user's language, UTF-8 like the
// path, without the full stop and line end they come with.
std::string SystemWords(DWORD error) {
  std::string words;
  wchar_t* message = nullptr;
  if (error &&
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr)) {
    words = Narrow(message);
    LocalFree(message);
  }
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' || words.back() == ' '))
    words.pop_back();
  return words;
}

// The file's text: the user's, else the Windows directory's. Missing when
// neither exists; Failed when the one there cannot be read. fromUser: the
// user's file is there, and the result is its own.
ReadResult ReadSettingsText(const char* fileName, std::string* text, bool* fromUser) {
  const ReadResult user = ReadWholeFile(Prof_UserFolder() + "\\" + fileName, text, kMaxSettingsBytes);
  *fromUser = user != ReadResult::Missing;
  if (user != ReadResult::Missing) return user;
  const std::string windows = Prof_WindowsFolder();
  if (windows.empty()) return ReadResult::Missing;
  return ReadWholeFile(windows + "\\" + fileName, text, kMaxSettingsBytes);
}

}  // namespace

void Prof_SetFolder(const char* userFolder, const char* windowsFolder) {
  userOverride = userFolder ? userFolder : "";
  windowsOverride = windowsFolder ? windowsFolder : "";
}

std::string Prof_UserFolder() {
  if (!userOverride.empty()) return userOverride;
  wchar_t* appData = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &appData))) folder = Narrow(appData);
  CoTaskMemFree(appData);
  return folder.empty() ? std::string() : folder + "\\Korvella";
}

std::string Prof_WindowsFolder() {
  if (!windowsOverride.empty()) return windowsOverride;
  wchar_t folder[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(folder, MAX_PATH);
  return n > 0 && n < MAX_PATH ? Narrow(folder) : std::string();
}

int Prof_GetInt(const char* section, const char* key, int defaultValue, const char* fileName) {
  if (!section || !key || !fileName) return defaultValue;
  std::string text, value;
  bool fromUser = false;
  int result = defaultValue;
  const ReadResult read = ReadSettingsText(fileName, &text, &fromUser);
  if (read == ReadResult::Failed) {
    const std::string reason = SystemWords(GetLastError());
    // Each key is read on its own: the line is said once.
    static std::string said;
    const std::string line = (fromUser ? Prof_UserFolder() : Prof_WindowsFolder()) + "\\" + fileName +
                             " cannot be read (" + reason + "); the defaults are used";
    if (line != said) std::fprintf(stderr, "korvella.scr: %s\n", line.c_str());
    said = line;
  }
  if (read == ReadResult::Ok && IniFind(text, section, key, &value) && ParseDecimalInt(value, &result)) return result;
  return defaultValue;
}

namespace {

bool WriteSettings(const char* section, const char* key, const char* value, const char* fileName) {
  if (!fileName || !IniEntryFits(section, key, value)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  const std::string folder = Prof_UserFolder();
  if (folder.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (!MakeFolders(folder)) return false;
  std::string text;
  bool fromUser = false;
  const ReadResult read = ReadSettingsText(fileName, &text, &fromUser);
  // Never replace what could not be read whole, nor what is no regular file.
  if (read == ReadResult::NotRegular || read == ReadResult::TooLarge) {
    const std::string windows = Prof_WindowsFolder();
    const bool folderThere = IsFolderAt(folder + "\\" + fileName) ||
                             (!windows.empty() && IsFolderAt(windows + "\\" + fileName));
    lastRefusal = read == ReadResult::TooLarge ? SaveCause::TooLarge
                  : folderThere                ? SaveCause::FolderInPlace
                                               : SaveCause::DeviceInPlace;
    SetLastError(ERROR_INVALID_DATA);
  }
  if (read == ReadResult::Failed && fromUser) lastRefusal = SaveCause::FileUnreadable;
  if (read != ReadResult::Ok && read != ReadResult::Missing) return false;
  const std::string updated = IniSet(text, section, key, value);
  if (fromUser && updated == text) return true;
  const std::string path = folder + "\\" + fileName;
  // A file made read-only keeps its settings; ReplaceFile would only fail
  // with a bare "access denied".
  const DWORD attributes = AttributesOf(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    lastRefusal = SaveCause::ReadOnlyFile;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return ReplaceFileAtomically(path, updated);
}

}  // namespace

bool Prof_WriteString(const char* section, const char* key, const char* value, const char* fileName) {
  lastRefusal = SaveCause::Unknown;
  const bool ok = WriteSettings(section, key, value, fileName);
  lastWriteError = ok ? 0 : GetLastError();
  return ok;
}

std::string Prof_WriteErrorText(const char* fileName) {
  const std::string path = Prof_UserFolder() + "\\" + (fileName ? fileName : "");
  if (lastRefusal != SaveCause::Unknown) return SaveErrorText(path, lastRefusal, "");
  return SaveErrorText(path, CauseOfError(lastWriteError), SystemWords(lastWriteError));
}

void Prof_ShowWriteError(HWND owner, const char* fileName) {
  Sys_MessageBox(owner, Prof_WriteErrorText(fileName).c_str(), "Korvella");
}
