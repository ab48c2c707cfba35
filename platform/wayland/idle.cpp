// --idle SECONDS: waits on the compositor's idle notification for the seat,
// runs the saver full screen, and after it ends waits for the next idle
// period. Each run is a child process (this program with /s): a run starts
// and ends the saver's whole life, as swayidle's command would.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <string>
#include <vector>

#include "ext-idle-notify-v1-client.h"
#include "kde-idle-client.h"
#include "platform/posix/command_line.h"
#include "platform/wayland/wayland_local.h"

extern char** environ;

namespace {

// A run asked to stop gets this long for its teardown before it is killed.
constexpr int kChildStopMs = 5000;

// Set by the notification when the seat has been idle for the timeout, and
// cleared by activity; each run needs an idle period of its own.
bool idle = false;

void OnIdled(void*, ext_idle_notification_v1*) { idle = true; }
void OnResumed(void*, ext_idle_notification_v1*) { idle = false; }
const ext_idle_notification_v1_listener kNotificationListener = {OnIdled, OnResumed};

void OnKdeIdle(void*, org_kde_kwin_idle_timeout*) { idle = true; }
void OnKdeResumed(void*, org_kde_kwin_idle_timeout*) { idle = false; }
const org_kde_kwin_idle_timeout_listener kKdeListener = {OnKdeIdle, OnKdeResumed};

// The command line of one run: /s and every option given, without --idle.
std::vector<std::string> RunArguments(int argc, char** argv) {
  std::vector<std::string> args = {"korvella-wayland", "/s"};
  for (int i = 1; i < argc; ++i) {
    const char* glued = nullptr;
    if (IsLongOption(argv[i], "idle", &glued)) {
      if (!glued) ++i;
      continue;
    }
    args.push_back(argv[i]);
  }
  return args;
}

pid_t StartRun(const std::vector<std::string>& args) {
  std::vector<char*> pointers;
  for (const std::string& a : args) pointers.push_back(const_cast<char*>(a.c_str()));
  pointers.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, pointers.data(), environ) != 0) return -1;
  return pid;
}

// Waits for the run to end, reading the compositor's events meanwhile. A
// stop signal is passed on to it. Returns its wait status.
int WaitForRun(pid_t pid) {
  int status = 0;
  bool passedOn = false;
  std::uint32_t stopAt = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return status;
    if (stopSignal && !passedOn) {
      passedOn = true;
      stopAt = Sys_Milliseconds();
      kill(pid, stopSignal);
    }
    if (passedOn && Sys_Milliseconds() - stopAt > kChildStopMs) kill(pid, SIGKILL);
    DrainStopSignalFd();
    if (!host.failed)
      WaitForWork(50);
    else
      Sys_Sleep(50);
  }
}

}  // namespace

int RunIdleLoop(int seconds, int argc, char** argv) {
  const std::uint32_t timeoutMs = static_cast<std::uint32_t>(seconds) * 1000u;
  if (!host.seat) {
    std::fputs("korvella-wayland: the compositor has no seat, so there is no idleness to wait for\n", stderr);
    return 2;
  }
  if (host.idleNotifier) {
    ext_idle_notification_v1* n = ext_idle_notifier_v1_get_idle_notification(host.idleNotifier, timeoutMs, host.seat);
    ext_idle_notification_v1_add_listener(n, &kNotificationListener, nullptr);
  } else if (host.kdeIdle) {
    org_kde_kwin_idle_timeout* t = org_kde_kwin_idle_get_idle_timeout(host.kdeIdle, host.seat, timeoutMs);
    org_kde_kwin_idle_timeout_add_listener(t, &kKdeListener, nullptr);
  } else {
    std::fputs("korvella-wayland: the compositor tells no client when the seat is idle "
               "(neither ext-idle-notify nor the KDE idle protocol); start 'korvella-wayland /s' "
               "from the desktop's idle tool instead\n", stderr);
    return 2;
  }
  const std::vector<std::string> args = RunArguments(argc, argv);
  for (;;) {
    while (!idle && !StopRequested()) WaitForWork(-1);
    if (stopSignal) return 0;
    if (host.failed) return 1;
    idle = false;
    pid_t pid = StartRun(args);
    if (pid < 0) {
      std::perror("korvella-wayland: cannot start the saver");
      return 1;
    }
    const int status = WaitForRun(pid);
    if (stopSignal) return 0;
    if (host.failed) return 1;
    // A run that could not start would fail the same way every time.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return WEXITSTATUS(status);
    // What the compositor sent up to now, the activity that ended the run
    // included, before waiting for the next idle period.
    if (wl_display_roundtrip(host.display) < 0) {
      Fail("lost the connection to the compositor");
      return 1;
    }
  }
}
