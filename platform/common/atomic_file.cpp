/*
 * Reads whole files and replaces them through a temporary file in the same folder, since rename
 * cannot cross file systems. ReplaceFileAtomically creates that file, copies the old permission
 * bits, writes and syncs the data, and only then renames it. A failure at any of these steps
 * removes the temporary file and leaves the old one in place.
 */
#include "platform/common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/x" the substring below would be empty, so the root is named here.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A write may take only part of the data, so each round resumes at the first unwritten byte; a
// signal's interruption just retries.
bool WriteAll(int fd, const std::string& contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A new file next to path that nobody else has opened.
int CreateTemporary(const std::string& path, std::string* tempPath) {
  static unsigned counter = 0;
  const std::string base = FolderOf(path) + "/." + NameOf(path) + ".tmp-" + std::to_string(getpid());
  // O_EXCL refuses an existing name, such as one left by an earlier process with the same id; the
  // next counter value is then tried.
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath = base + "-" + std::to_string(counter++);
    const int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string* contents) {
  contents->clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    contents->append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return ReadResult::Ok;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& contents) {
  std::string tempPath;
  const int fd = CreateTemporary(path, &tempPath);
  if (fd < 0) return false;
  struct stat old;
  bool ok = true;
  // The umask trims the mode given to open, so an existing file's bits are set explicitly; a new
  // file keeps the trimmed mode.
  if (stat(path.c_str(), &old) == 0) ok = fchmod(fd, old.st_mode & 07777) == 0;
  // Syncing before the rename keeps a crash from leaving the final name on incomplete data.
  ok = ok && WriteAll(fd, contents) && fsync(fd) == 0;
  // close stands first so that it runs even after a failure.
  ok = close(fd) == 0 && ok;
  ok = ok && rename(tempPath.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(tempPath.c_str());
    return false;
  }
  // Make the rename itself durable; the data is safe either way.
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

bool MakeFolders(const std::string& folder, unsigned mode) {
  if (folder.empty()) return false;
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = FolderOf(folder);
  // The recursion stops at "/" or ".", which are their own parents.
  if (parent != folder && !MakeFolders(parent, mode)) return false;
  // Another process may create the folder after the first stat, so EEXIST counts as success if it
  // is a folder.
  if (mkdir(folder.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST)
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}
