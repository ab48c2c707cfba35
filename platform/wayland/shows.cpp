// /s on every output: the saver core runs once per process with its
// globals, so each output gets a show of its own, a child process (this
// program with /s --output NAME), started and ended together by this
// parent, which holds the session's lock and read the settings file once.
// A show is told who it is by KORVELLA_WAYLAND_SHOW: the end of a socket
// pair it talks to the parent on, the settings, and how far to move its
// clock (the scene is seeded from the tick count).
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/clock.h"
#include "platform/posix/printable.h"
#include "platform/posix/profile.h"
#include "platform/wayland/launch_options.h"
#include "platform/wayland/wayland_local.h"
#include "saver/settings.h"

extern char** environ;

namespace {

constexpr const char* kShowVariable = "KORVELLA_WAYLAND_SHOW";
// The show's end of its socket pair, in the show.
constexpr int kShowFd = 3;
// Shows started by one parent draw different skies: each one's clock is
// this much further on (a prime, so that no two seeds meet).
constexpr std::uint32_t kClockStep = 104729;

// What the parent and a show say to each other, one byte each. Full-screen
// windows take the keyboard from each other as they map, so a show's
// window losing the keyboard may be a sibling's gain: a show reports, and
// the parent ends the group only when no show has it.
constexpr char kEnter = 'e';    // show: its window has the keyboard
constexpr char kLeave = 'l';    // show: its window lost it
constexpr char kAsk = 'q';      // parent: answer once the compositor has answered a round trip
constexpr char kAnswer = 'r';   // show: the compositor answered; every enter it sent before came first
constexpr char kStarted = 's';  // show: its surface is there and EGL can draw

struct Show {
  pid_t pid = -1;  // -1: slot free
  int fd = -1;     // our end of its socket pair
  std::uint32_t outputGlobal = 0;
  char output[kOutputNameChars + 1] = "";
  bool keyboard = false;  // its window has the keyboard
  bool asked = false;     // its answer is awaited
  bool started = false;   // it said so: an end now is no start failure
};

Show shows[2 * kMaxOutputs];  // a removed output's show may still be ending when its successor starts
std::uint32_t started = 0;
bool asking = false;         // the shows were asked whether one has the keyboard
bool keyboardTaken = false;  // none has: another program's window took it
// A show has started. Until then the outputs whose shows could not start
// wait, unsaid and uncovered: when none can start (no EGL anywhere), the
// group ends with one line, not one per output over black outputs.
bool anyStarted = false;

void Tell(int fd, char word) {
  if (fd >= 0) send(fd, &word, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool HasShow(const Output& o) {
  for (const Show& s : shows)
    if (s.pid > 0 && s.outputGlobal == o.globalName) return true;
  return false;
}

int RunningShows() {
  int count = 0;
  for (const Show& s : shows) count += s.pid > 0;
  return count;
}

Show* FreeSlot() {
  for (Show& s : shows)
    if (s.pid <= 0) return &s;
  return nullptr;
}

// The show is no longer ours to wait for.
void Forget(Show& s) {
  if (s.fd >= 0) close(s.fd);
  s = Show();
}

bool StartShow(Output& o, const LaunchOptions& options) {
  Show* s = FreeSlot();
  if (!s || !o.name[0]) return false;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  char orders[96];
  std::snprintf(orders, sizeof orders, "%s=%d %d %d %d %d %u", kShowVariable, kShowFd, settings.detail,
                settings.half ? 1 : 0, settings.land ? 1 : 0, settings.gamma, started * kClockStep);
  std::vector<std::string> args = {"korvella-wayland", "/s", "--output", o.name};
  if (options.run.fps) args.push_back("-fps");
  const pid_t pid = SpawnSelf(args, orders, pair[1], kShowFd);
  close(pair[1]);
  if (pid < 0) {
    close(pair[0]);
    return false;
  }
  ++started;
  s->pid = pid;
  s->fd = pair[0];
  s->outputGlobal = o.globalName;
  std::snprintf(s->output, sizeof s->output, "%s", o.name);
  return true;
}

// The outputs whose shows could not start, said (one line each) and
// covered black, once a show has started.
void CoverNoShows() {
  if (!anyStarted) return;
  for (Output& o : host.outputs) {
    if (!o.output || !o.noShowWhy) continue;
    const bool black = CoverWithBlack(o);
    std::fprintf(stderr, "korvella-wayland: no show on the output '%s': %s; %s\n", Printable(o.name).c_str(),
                 o.noShowWhy, black ? "it is black" : "it is left uncovered");
    o.noShowWhy = nullptr;
  }
}

void NoShow(Output& o, const char* why) {
  o.noShow = true;
  o.noShowWhy = why;
  CoverNoShows();
}

// Why no show could start anywhere: the first output's reason.
const char* NoShowAnywhere() {
  for (const Output& o : host.outputs)
    if (o.output && o.noShowWhy) return o.noShowWhy;
  return nullptr;
}

// Every output described has a show, or cannot have one.
void StartMissingShows(const LaunchOptions& options) {
  for (Output& o : host.outputs) {
    if (!o.output || !o.described || o.noShow || HasShow(o)) continue;
    if (!o.name[0])
      NoShow(o, "it has no name to start a show with");
    else if (!StartShow(o, options))
      NoShow(o, "its show's process could not be started");
  }
}

bool OutputThere(std::uint32_t global) {
  for (const Output& o : host.outputs)
    if (o.output && o.globalName == global) return true;
  return false;
}

bool AShowHasTheKeyboard() {
  for (const Show& s : shows)
    if (s.pid > 0 && s.keyboard) return true;
  return false;
}

// A leave and the sibling's enter reach us in either order, from two
// connections. So every show is asked for a round trip: the compositor
// sent the enter with the leave, so a show's answer comes after its enter.
void Ask() {
  asking = true;
  for (Show& s : shows) {
    s.asked = s.pid > 0;
    Tell(s.fd, kAsk);
  }
}

// What the shows said; a show whose socket closed has ended.
void ReadShows(const pollfd* fds, int count) {
  for (int i = 0; i < count; ++i) {
    if (!(fds[i].revents & POLLIN)) continue;
    for (Show& s : shows) {
      if (s.fd != fds[i].fd) continue;
      char words[16];
      const ssize_t got = recv(s.fd, words, sizeof words, MSG_DONTWAIT);
      for (ssize_t k = 0; k < got; ++k) {
        if (words[k] == kEnter) s.keyboard = true;
        if (words[k] == kAnswer) s.asked = false;
        if (words[k] == kStarted && !s.started) {
          s.started = true;
          anyStarted = true;
          CoverNoShows();
        }
        if (words[k] == kLeave) {
          s.keyboard = false;
          if (!asking && !AShowHasTheKeyboard()) Ask();
        }
      }
    }
  }
  if (!asking) return;
  for (const Show& s : shows)
    if (s.pid > 0 && s.asked) return;
  asking = false;
  keyboardTaken = !AShowHasTheKeyboard();
}

void WaitForShows(int timeoutMs) {
  pollfd fds[kMaxOtherFds];
  int count = 0;
  for (const Show& s : shows)
    if (s.fd >= 0 && count < kMaxOtherFds) fds[count++] = {s.fd, POLLIN, 0};
  if (host.failed)
    poll(fds, count, timeoutMs);
  else
    WaitForWork(timeoutMs, fds, count);
  ReadShows(fds, count);
}

// A show's teardown, before it is killed: within the --idle parent's bound
// for its run (kChildStopMs), so that a stuck show is killed by us, not
// left behind when the --idle parent kills its run.
constexpr int kShowStopMs = kChildStopMs - 1000;

// Each show asked to stop by `signal`, given its teardown, then killed.
void EndShows(int signal) {
  for (Show& s : shows)
    if (s.pid > 0) kill(s.pid, signal);
  const std::uint32_t start = Sys_Milliseconds();
  bool killed = false;
  while (RunningShows() > 0) {
    for (Show& s : shows)
      if (s.pid > 0 && waitpid(s.pid, nullptr, WNOHANG) == s.pid) Forget(s);
    if (RunningShows() == 0) break;
    if (!killed && Sys_Milliseconds() - start > kShowStopMs) {
      killed = true;
      for (Show& s : shows)
        if (s.pid > 0) kill(s.pid, SIGKILL);
    }
    DrainStopSignalFd();
    WaitForShows(50);
  }
}

Output* OutputOf(const Show& s) {
  for (Output& o : host.outputs)
    if (o.output && o.globalName == s.outputGlobal) return &o;
  return nullptr;
}

// A show's end: -1 while the others go on, else the group's exit code.
int JudgeEnd(Show& s, int status) {
  // It could not start (EGL, said by us; anything else, said by it): its
  // output goes black, the others go on.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!s.started && !host.failed && (code == kShowCannotDraw || code == 2)) {
    if (Output* o = OutputOf(s))
      NoShow(*o, code == kShowCannotDraw ? kEglCannotDraw : "its show could not start (its line says why)");
    return -1;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) <= 1) {
    // Its output removed ends a show by status 1, or by 0 where the pointer
    // left its surface as the output went: said by nobody, and the others
    // go on. The compositor's events up to now tell; a compositor gone is
    // said by the parent.
    if (!host.failed && wl_display_roundtrip(host.display) < 0) Fail("lost the connection to the compositor");
    if (host.failed) return 1;
    if (!OutputThere(s.outputGlobal)) return -1;
    return WEXITSTATUS(status);  // 0: input; 1: its surface closed, said by the show
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);  // said by the show
  std::fprintf(stderr, "korvella-wayland: the show on the output '%s' ended by signal %d\n",
               Printable(s.output).c_str(), WTERMSIG(status));
  return 1;
}

}  // namespace

pid_t SpawnSelf(const std::vector<std::string>& args, const char* variable, int passFd, int asFd) {
  std::vector<char*> pointers;
  for (const std::string& a : args) pointers.push_back(const_cast<char*>(a.c_str()));
  pointers.push_back(nullptr);
  const std::string parent = std::string(kParentVariable) + "=" + std::to_string(getpid());
  std::vector<char*> environment;
  for (char** e = environ; *e; ++e) environment.push_back(*e);
  environment.push_back(const_cast<char*>(parent.c_str()));
  if (variable) environment.push_back(const_cast<char*>(variable));
  environment.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, asFd);  // dup2 clears close-on-exec
  pid_t pid = -1;
  const int error = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, pointers.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

bool TakeShowOrders() {
  const char* orders = std::getenv(kShowVariable);
  if (!orders) return false;
  int fd = -1, detail = 0, half = 0, land = 0, gamma = 0;
  unsigned offset = 0;
  const bool read = std::sscanf(orders, "%d %d %d %d %d %u", &fd, &detail, &half, &land, &gamma, &offset) == 6;
  unsetenv(kShowVariable);
  if (!read) return false;
  host.groupShow = true;
  host.parentFd = fd;
  settingOverrides = {detail, half, land, gamma};
  Prof_Detach();
  Sys_OffsetClock(offset);
  return true;
}

void TellParentOfKeyboard(bool has) { Tell(host.parentFd, has ? kEnter : kLeave); }
void TellParentStarted() { Tell(host.parentFd, kStarted); }

namespace {

void OnAnswered(void*, wl_callback* callback, std::uint32_t) {
  wl_callback_destroy(callback);
  if (host.askCallback == callback) host.askCallback = nullptr;
  Tell(host.parentFd, kAnswer);
}
const wl_callback_listener kAnswerListener = {OnAnswered};

}  // namespace

void ReadParent() {
  if (host.parentFd < 0) return;
  char words[16];
  ssize_t got;
  while ((got = recv(host.parentFd, words, sizeof words, MSG_DONTWAIT)) != 0) {
    if (got < 0) return;  // nothing more now
    for (ssize_t k = 0; k < got; ++k) {
      if (words[k] != kAsk || host.askCallback) continue;
      host.askCallback = wl_display_sync(host.display);
      wl_callback_add_listener(host.askCallback, &kAnswerListener, nullptr);
    }
  }
  // The parent is gone (its death signal is on the way): nothing to poll.
  close(host.parentFd);
  host.parentFd = -1;
}

int RunShows(const LaunchOptions& options) {
  if (!SayFullScreenWay()) return 2;
  // Read once for every show; no show reads or writes the file.
  LoadSettings();
  // Input on the black surfaces of outputs without a show ends the group
  // too, and the cursor is hidden over them as over the shows.
  host.showing = true;
  host.shown = true;
  desktopRun.cursorCount = -1;
  for (;;) {
    if (StopRequested()) break;
    if (keyboardTaken || host.closeRequested) {
      EndShows(SIGTERM);
      return 0;  // input, or as input: another program's window has the keys
    }
    StartMissingShows(options);
    if (RunningShows() == 0 && !anyStarted && NoShowAnywhere()) {
      std::fprintf(stderr, "korvella-wayland: no show could start on any output: %s\n", NoShowAnywhere());
      return 2;
    }
    if (RunningShows() == 0) {
      std::fputs("korvella-wayland: there is no output to show the saver on\n", stderr);
      return 1;
    }
    WaitForShows(1000);
    for (Show& s : shows) {
      int status = 0;
      if (s.pid <= 0 || waitpid(s.pid, &status, WNOHANG) != s.pid) continue;
      const int code = JudgeEnd(s, status);
      Forget(s);
      if (code >= 0) {
        EndShows(SIGTERM);
        return code;
      }
    }
  }
  EndShows(stopSignal ? stopSignal : SIGTERM);
  return 1;  // the compositor went away (said), or a stop signal (the caller ends by it)
}
