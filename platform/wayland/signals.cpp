// SIGTERM, SIGINT and SIGHUP stop a run through its orderly teardown; a
// byte on a pipe wakes the loop's wait.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>

#include "platform/wayland/wayland_local.h"

volatile std::sig_atomic_t stopSignal = 0;

namespace {

void OnStopSignal(int number) {
  stopSignal = number;
  if (host.signalPipe[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(host.signalPipe[1], &byte, 1);
    (void)ignored;
  }
}

}  // namespace

void InstallStopSignals() {
  if (host.signalPipe[0] < 0 && pipe(host.signalPipe) == 0) {
    for (int fd : host.signalPipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a sleep or a wait ends at once
  sigaction(SIGTERM, &action, nullptr);
  // An interrupt or hang-up ignored at start (nohup, a background job) was
  // meant to pass us by.
  for (int number : {SIGINT, SIGHUP})
    if (!SignalIgnored(number)) sigaction(number, &action, nullptr);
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

void DrainSignalPipe() {
  char bytes[16];
  if (host.signalPipe[0] >= 0)
    while (read(host.signalPipe[0], bytes, sizeof bytes) > 0) {
    }
}
