// One saver per session: the saver holds a lock on a file in the user's
// runtime folder, named after the compositor's socket, for its whole life.
// A second saver of the same session finds it held and ends; the kernel
// lets go of the lock of a saver that crashed.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/wayland/wayland_local.h"

namespace {

// -1: nothing to lock with (no runtime folder, or the file cannot be made).
int OpenLockFile() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (!folder || !*folder) return -1;
  const char* display = std::getenv("WAYLAND_DISPLAY");
  // Handed a socket (WAYLAND_SOCKET), the session has no name of its own:
  // libwayland's default one it is.
  std::string session = display && *display ? display : "wayland-0";
  // An absolute socket path names its session too; keep it one file name.
  for (char& c : session)
    if (c == '/') c = '_';
  const std::string path = std::string(folder) + "/korvella-wayland." + session + ".lock";
  return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// Takes the lock; false only when another process holds it (a file system
// without locks leaves the saver unguarded).
bool TakeLock(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

}  // namespace

bool TakeSaverLock() {
  const int fd = OpenLockFile();
  if (fd < 0) return true;
  if (TakeLock(fd)) return true;  // held until the process ends
  close(fd);
  // An idle tool needs no word; someone at a terminal may wonder.
  if (isatty(STDERR_FILENO)) std::fputs("korvella-wayland: another saver shows in this session already\n", stderr);
  return false;
}

bool AnotherSaverShows() {
  const int fd = OpenLockFile();
  if (fd < 0) return false;
  const bool free = TakeLock(fd);
  close(fd);  // and the lock with it
  return !free;
}
