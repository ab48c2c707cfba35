// The small-file services of platform/common/atomic_file.h on Win32. Paths
// are UTF-8, handed to the wide-character file functions so that a user
// folder with any name works.
#include <windows.h>

#include "platform/common/atomic_file.h"
#include "platform/win32/utf8.h"

namespace {

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

bool WriteAll(HANDLE file, const std::string& contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const std::size_t left = contents.size() - done;
    const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, contents.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// A new file next to path that nobody else has opened.
HANDLE CreateTemporary(const std::wstring& path, std::wstring* tempPath) {
  static unsigned counter = 0;
  const std::wstring base = path + L".tmp-" + std::to_wstring(GetCurrentProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath = base + L"-" + std::to_wstring(counter++);
    const HANDLE file = CreateFileW(tempPath->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeWideFolders(const std::wstring& folder) {
  if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) return IsFolder(folder);
  const std::wstring parent = FolderOf(folder);
  // Down to a drive's root ("C:") or the first folder of a relative path.
  if (parent != folder && parent.size() > 2 && parent != L"." && !MakeWideFolders(parent)) return false;
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  return IsFolder(folder);
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string* contents, std::size_t maxBytes) {
  contents->clear();
  const std::wstring wide = Wide(path);
  if (IsFolder(wide)) return ReadResult::NotRegular;
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::Missing : ReadResult::Failed;
  }
  // A pipe or a device could block or never end.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return ReadResult::NotRegular;
  }
  char buffer[4096];
  ReadResult result = ReadResult::Ok;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      result = ReadResult::Failed;
      break;
    }
    if (n == 0) break;
    if (contents->size() + n > maxBytes) {
      result = ReadResult::TooLarge;
      break;
    }
    contents->append(buffer, n);
  }
  CloseHandle(file);
  if (result != ReadResult::Ok) contents->clear();
  return result;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& contents) {
  const std::wstring target = Wide(path);
  std::wstring tempPath;
  const HANDLE file = CreateTemporary(target, &tempPath);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, contents) && FlushFileBuffers(file);
  ok = CloseHandle(file) && ok;
  if (ok) {
    // Over an existing file ReplaceFile keeps its attributes and security;
    // a new one is simply renamed into place.
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
      ok = ReplaceFileW(target.c_str(), tempPath.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    else
      ok = MoveFileExW(tempPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  if (!ok) {
    // The caller reports why the write failed, not how the clean-up went.
    const DWORD error = GetLastError();
    DeleteFileW(tempPath.c_str());
    SetLastError(error);
  }
  return ok;
}

bool MakeFolders(const std::string& folder, unsigned) { return !folder.empty() && MakeWideFolders(Wide(folder)); }
