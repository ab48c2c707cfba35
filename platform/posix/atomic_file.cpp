#include "platform/common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/posix/output_file.h"
#include "platform/posix/temp_files.h"

namespace {

// "a/b" gives "a", "b" gives "." and "/b" gives "/". Since "/" and "." give themselves,
// MakeFolders can tell when there is no parent left to make.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new file next to path that nobody else has opened.
int CreateTemporary(const std::string& path, std::string* tempPath) {
  static unsigned counter = 0;
  // The temporary shares the target's folder because rename cannot cross file systems. For
  // "/a/b.ini" in process 42 the first name is "/a/.b.ini.tmp-42-0".
  const std::string base = FolderOf(path) + "/." + NameOf(path) + ".tmp-" + std::to_string(getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath = base + "-" + std::to_string(counter++);
    const int fd = TempFiles_Open(tempPath->c_str());
    // Only a name already taken is worth another number; any other error would recur, so it goes
    // back to the caller in errno.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Keeps the first error, since later ones are often only its consequences. An error of 0 becomes
// EIO, so a nonzero out.error marks every failure; the false result lets callers return the call
// directly.
bool Fail(OutputFile& out, int error) {
  if (out.error == 0) out.error = error ? error : EIO;
  return false;
}

// inPlace: an existing file that is no regular one is written as it is,
// else refused.
bool Open(OutputFile& out, const std::string& path, bool inPlace) {
  out = OutputFile{};
  out.path = path;
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (!inPlace || S_ISDIR(st.st_mode)) return Fail(out, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // tempPath stays empty here, which is how CloseOutput knows there is nothing to sync, rename
    // or delete.
    out.fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    return out.fd >= 0 || Fail(out, errno);
  }
  out.fd = CreateTemporary(path, &out.tempPath);
  if (out.fd < 0) {
    // The name was never created by us, so CloseOutput must not find it and unlink or rename it.
    out.tempPath.clear();
    return Fail(out, errno);
  }
  return true;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string* contents, std::size_t maxBytes) {
  contents->clear();
  // stat first: opening a FIFO or a device may block or act on the device.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  if (!S_ISREG(st.st_mode)) return ReadResult::NotRegular;
  // O_NONBLOCK keeps the open from hanging if a FIFO took the file's place after the stat.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  // It may have been swapped for something else since the stat.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return ReadResult::NotRegular;
  }
  char buffer[4096];
  ReadResult result = ReadResult::Ok;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = ReadResult::Failed;
      break;
    }
    if (n == 0) break;
    // Checked before appending, so contents never grows past the limit. With maxBytes 5000, reads
    // of 4096 and 904 bytes pass, and one byte more gives TooLarge.
    if (contents->size() + static_cast<std::size_t>(n) > maxBytes) {
      result = ReadResult::TooLarge;
      break;
    }
    contents->append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  if (result != ReadResult::Ok) contents->clear();
  return result;
}

// Renaming onto a symbolic link would replace the link and leave its target untouched, so a caller
// resolves the path first. A path that is no link, or does not exist, comes back unchanged; an
// empty result means failure.
std::string ResolveLink(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return std::string();  // dangling: refuse
  return resolved;
}

bool OpenOutput(OutputFile& out, const std::string& path) { return Open(out, path, true); }

bool WriteOutput(OutputFile& out, const void* data, std::size_t size) {
  if (out.fd < 0 || out.error != 0) return false;
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(out.fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // write may take fewer bytes than asked, hence the loop; a result of 0 counts as a full disk,
    // or the loop would never end.
    if (n <= 0) return Fail(out, n < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void FailOutput(OutputFile& out, int error) { Fail(out, error); }

bool CloseOutput(OutputFile& out, bool sync) {
  if (out.fd >= 0) {
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (out.error == 0 && sync && !out.tempPath.empty() && fsync(out.fd) != 0) Fail(out, errno);
    // Some file systems report a failed write only at close, so this still stops the rename.
    if (close(out.fd) != 0) Fail(out, errno);
    out.fd = -1;
  }
  if (out.tempPath.empty()) return out.error == 0;
  if (out.error == 0 && rename(out.tempPath.c_str(), out.path.c_str()) != 0) Fail(out, errno);
  if (out.error != 0) unlink(out.tempPath.c_str());
  TempFiles_Remove(out.tempPath.c_str());
  out.tempPath.clear();
  if (out.error != 0) return false;
  if (sync) {
    // Make the rename itself durable; the data is safe either way.
    const int folder = open(FolderOf(out.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
  }
  return true;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& contents) {
  OutputFile out;
  if (!Open(out, path, false)) return false;
  struct stat old;
  // The rename puts a new inode in place, so the old file's permission bits are copied to it
  // first.
  if (stat(path.c_str(), &old) == 0 && fchmod(out.fd, old.st_mode & 07777) != 0) FailOutput(out, errno);
  // The result can be ignored: a failure stays in out.error and CloseOutput returns it.
  WriteOutput(out, contents.data(), contents.size());
  return CloseOutput(out, true);
}

bool MakeFolders(const std::string& folder, unsigned mode) {
  if (folder.empty()) return false;
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = FolderOf(folder);
  if (parent != folder && !MakeFolders(parent, mode)) return false;
  // EEXIST covers another process making the folder meanwhile, and a trailing slash: for "a/b/"
  // the parent "a/b" is made first. The stat then confirms it is a folder.
  if (mkdir(folder.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST)
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}
