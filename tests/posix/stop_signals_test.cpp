// Which stop signals the Linux hosts catch: SIGTERM always, even when the
// saver was started with it ignored (the daemon and the idle tool stop it
// so); SIGINT and SIGHUP only when they were not ignored at the start.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/stop_signals.h"

namespace {

TEST(StopSignals, SigtermIsCaughtEvenWhenItWasIgnoredAtTheStart) {
  const struct {
    int number;
    bool ignoredAtStart, caught;
  } cases[] = {
      {SIGTERM, true, true}, {SIGTERM, false, true}, {SIGINT, true, false},
      {SIGINT, false, true}, {SIGHUP, true, false},  {SIGHUP, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.number)) + (c.ignoredAtStart ? ", ignored at the start" : ""));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int number : kStopSignals) signal(number, SIG_DFL);
      if (c.ignoredAtStart) signal(c.number, SIG_IGN);
      InstallStopSignals();
      if (SignalIgnored(c.number) == c.caught) _exit(1);
      raise(c.number);
      // Caught: noted, and the host's wait wakes; ignored: nothing at all.
      pollfd fd = {StopSignalFd(), POLLIN, 0};
      const bool woke = poll(&fd, 1, 0) == 1;
      if (c.caught && (stopSignal != c.number || !woke)) _exit(2);
      if (!c.caught && (stopSignal != 0 || woke)) _exit(3);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "ended by the signal")
        << " (1: the disposition, 2: not noted, 3: noted though ignored)";
  }
}

}  // namespace
