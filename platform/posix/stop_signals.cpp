#include "platform/posix/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

volatile std::sig_atomic_t stopSignal = 0;

namespace {

int signalPipe[2] = {-1, -1};

void OnStopSignal(int number) {
  stopSignal = number;
  if (signalPipe[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(signalPipe[1], &byte, 1);
    (void)ignored;
  }
}

}  // namespace

void InstallStopSignals() {
  if (signalPipe[0] < 0 && pipe(signalPipe) == 0) {
    for (int fd : signalPipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  CatchStopSignals(OnStopSignal);
}

void CatchStopSignals(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int number : kStopSignals) sigaddset(&action.sa_mask, number);
  action.sa_flags = 0;  // no SA_RESTART: a sleep or a wait ends at once
  // An interrupt or hang-up ignored when we start was meant to pass us by:
  // leave it ignored. The daemon stops us with SIGTERM, which is always ours.
  for (int number : kStopSignals)
    if (number == SIGTERM || !SignalIgnored(number)) sigaction(number, &action, nullptr);
}

bool SignalIgnored(int number) {
  struct sigaction current = {};
  return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void EndBySignal(int number) {
  std::fflush(nullptr);
  signal(number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(number);
}

int StopSignalFd() { return signalPipe[0]; }

void DrainStopSignalFd() {
  char bytes[16];
  if (signalPipe[0] >= 0)
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
}
