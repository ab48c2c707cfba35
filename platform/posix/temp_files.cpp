#include "platform/posix/temp_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/posix/stop_signals.h"

namespace {

// Fixed slots: a handler may neither allocate nor take a lock. The stop
// signals are blocked while a slot changes, so the handler never sees a
// half-written path.
struct Slot {
  std::atomic<int> used;  // lock-free, so the handler may read it
  char path[PATH_MAX];
};
constexpr int kSlots = 8;  // a trace and a picture at once is the most a run has
Slot slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// Keeps errno as it was, so a failed open's errno reaches the caller.
class StopSignalsBlocked {
 public:
  StopSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : kStopSignals) sigaddset(&set, number);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~StopSignalsBlocked() {
    const int error = errno;
    sigprocmask(SIG_SETMASK, &saved_, nullptr);
    errno = error;
  }

 private:
  sigset_t saved_;
};

void OnStopSignal(int number) {
  for (Slot& slot : slots)
    if (slot.used.load()) unlink(slot.path);
  signal(number, SIG_DFL);
  raise(number);  // delivered when the handler returns, as the mask then allows it
}

}  // namespace

int TempFiles_Open(const char* path) {
  StopSignalsBlocked blocked;
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 || std::strlen(path) >= PATH_MAX) return fd;
  for (Slot& slot : slots) {
    if (slot.used.load()) continue;
    std::strcpy(slot.path, path);
    slot.used.store(1);
    break;
  }
  return fd;
}

void TempFiles_Remove(const char* path) {
  if (!path) return;
  StopSignalsBlocked blocked;
  for (Slot& slot : slots)
    if (slot.used.load() && std::strcmp(slot.path, path) == 0) {
      slot.used.store(0);
      return;
    }
}

void RemoveTempFilesOnStopSignals() { CatchStopSignals(OnStopSignal); }
