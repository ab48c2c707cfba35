// --idle SECONDS: waits on the compositor's idle notification for the seat
// (or, on GNOME, the session bus's IdleMonitor: gnome_idle.cpp), runs the
// saver full screen, and after it ends waits for the next idle period. Each
// run is a child process (this program with /s): a run starts and ends the
// saver's whole life, as swayidle's command would.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ext-idle-notify-v1-client.h"
#include "kde-idle-client.h"
#include "platform/posix/command_line.h"
#include "platform/wayland/wayland_local.h"

namespace {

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

// Something the next run would not repeat ended this one: the output it
// drew on or its surface went away (status 1, its line said). Any other
// error (status 2) would come back every time.
bool RunMayComeBack(int status) { return !WIFEXITED(status) || WEXITSTATUS(status) <= 1; }

// The parent's own connection is gone too. A run that ended by a failure
// has said it (the compositor went for both); otherwise it is said here.
int EndByLostConnection(int runStatus) {
  if (!(WIFEXITED(runStatus) && WEXITSTATUS(runStatus) == 1)) SayFailure();
  return 1;
}

// The compositor's events, and the session bus's where it says when the
// seat is idle.
void WaitForEvents(int timeoutMs) {
  if (WatchingGnomeIdle())
    WaitForWorkAndBus(timeoutMs);
  else
    WaitForWork(timeoutMs);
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
      WaitForEvents(50);
    else
      Sys_Sleep(50);
  }
}

}  // namespace

bool FollowIdleParent() {
  const char* parent = std::getenv(kParentVariable);
  if (!parent) return true;
  const pid_t pid = static_cast<pid_t>(std::atol(parent));
  unsetenv(kParentVariable);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // A parent that died before the line above sent nothing: we are someone
  // else's child already.
  return getppid() == pid;
}

namespace {

// What every run needs and would lack each time, found before waiting:
// a source of idleness (the protocols first, where the compositor has
// them), the output named, EGL. The settings on the command line were
// checked with it.
bool CanRunWhenIdle(std::uint32_t timeoutMs) {
  if (!host.seat) {
    std::fputs("korvella-wayland: the compositor has no seat, so there is no idleness to wait for\n", stderr);
    return false;
  }
  if (!host.idleNotifier && !host.kdeIdle && !WatchGnomeIdle(timeoutMs, &idle)) {
    std::fputs("korvella-wayland: nothing tells this program when the seat is idle (neither "
               "ext-idle-notify nor the KDE idle protocol, nor GNOME's IdleMonitor on the session bus); "
               "start 'korvella-wayland /s' from the desktop's idle tool instead\n",
               stderr);
    return false;
  }
  if (host.wantedOutput && !ChooseOutput(true)) return false;
  if (!EglCanDraw()) {
    std::fprintf(stderr, "korvella-wayland: %s\n", kEglCannotDraw);
    return false;
  }
  return true;
}

}  // namespace

int RunIdleLoop(int seconds, int argc, char** argv) {
  const std::uint32_t timeoutMs = static_cast<std::uint32_t>(seconds) * 1000u;
  if (!CanRunWhenIdle(timeoutMs)) return 2;
  // A failure while a run shows is the run's to say: the parent says only
  // what the run did not.
  host.holdFailure = true;
  if (host.idleNotifier) {
    ext_idle_notification_v1* n = ext_idle_notifier_v1_get_idle_notification(host.idleNotifier, timeoutMs, host.seat);
    ext_idle_notification_v1_add_listener(n, &kNotificationListener, nullptr);
  } else if (host.kdeIdle) {
    org_kde_kwin_idle_timeout* t = org_kde_kwin_idle_get_idle_timeout(host.kdeIdle, host.seat, timeoutMs);
    org_kde_kwin_idle_timeout_add_listener(t, &kKdeListener, nullptr);
  }
  const std::vector<std::string> args = RunArguments(argc, argv);
  for (;;) {
    while (!idle && !StopRequested()) WaitForEvents(-1);
    if (stopSignal) return 0;
    if (host.failed) return EndByLostConnection(0);
    idle = false;
    // Another saver shows, or the output to draw on is unplugged: this idle
    // period is not ours.
    if (AnotherSaverShows() || !ChooseOutput(false)) continue;
    pid_t pid = SpawnSelf(args, nullptr, -1, -1);
    if (pid < 0) {
      std::perror("korvella-wayland: cannot start the saver");
      return 1;
    }
    const int status = WaitForRun(pid);
    if (stopSignal) return 0;
    if (host.failed) return EndByLostConnection(status);
    if (!RunMayComeBack(status)) return WEXITSTATUS(status);
    // What the compositor sent up to now, the activity that ended the run
    // included, before waiting for the next idle period.
    if (wl_display_roundtrip(host.display) < 0) {
      Fail("lost the connection to the compositor");
      return EndByLostConnection(status);
    }
  }
}
