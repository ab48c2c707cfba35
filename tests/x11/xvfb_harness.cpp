/*
 * Runs a private Xvfb server and a program against it as child processes, and inspects the result
 * through the tests' own X connection. KorvellaTest ties these together: the server starts first,
 * and its display name then goes into the child's environment. Waiting for a condition goes
 * through PollUntil, which also drives the reaping of children with non-blocking waitpid calls. A
 * child's stderr goes to a temporary file that can be read while it runs, and its wait status is
 * kept for ExitedWith and EndedBySignal.
 */
#include "xvfb_harness.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

long long NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

// Xlib's default handler ends the process on a protocol error; with this one, a window that
// vanishes during a call just makes that call fail.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool PollUntil(const std::function<bool()>& done, int timeoutMs) {
  long long end = NowMs() + timeoutMs;
  while (true) {
    // The condition is tested before the deadline, so it runs at least once even with a timeout of
    // 0. A slow condition is not cut short.
    if (done()) return true;
    if (NowMs() > end) return false;
    SleepMs(25);
  }
}

int Screenshot::CountLit(int x0, int y0, int x1, int y1) const {
  int lit = 0;
  // The far edges are exclusive and clipped to the image, so an empty screenshot counts 0. The
  // near edges are not clipped and must not be negative.
  for (int y = y0; y < y1 && y < height; ++y)
    for (int x = x0; x < x1 && x < width; ++x) lit += At(x, y) != 0;
  return lit;
}

bool Screenshot::Mostly(std::uint32_t colour) const {
  if (rgb.empty()) return false;
  std::size_t same = 0;
  for (std::uint32_t c : rgb) same += c == colour;
  // The comparison is strict: of 100 pixels, 90 matches give 900 > 900 and fail, while 91 pass.
  return same * 10 > rgb.size() * 9;
}

bool XvfbServer::Start(const std::vector<std::string>& extraArgs) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  // With -displayfd the server picks a free display number itself and writes it, ended by a
  // newline, to descriptor 3.
  std::vector<std::string> args = {XVFB_BINARY, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
                                   "-noreset"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid = fork();
  if (pid == 0) {
    dup2(fds[1], 3);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    for (int fd = 4; fd < 256; ++fd) close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must drop its write end, or a server that dies early would never show up as end of
  // file on the read below.
  close(fds[1]);
  std::string number;
  long long end = NowMs() + 60000;  // a loaded machine starts servers slowly
  while (NowMs() < end) {
    pollfd p = {fds[0], POLLIN, 0};
    // Waiting in slices of a second lets the loop recheck its deadline; a timeout and an
    // interrupted poll both just go round again.
    if (poll(&p, 1, 1000) <= 0) continue;
    char c;
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // The pid stays set on this failure, so Stop still ends and reaps the child.
  if (number.empty()) return false;
  name = ":" + number;
  PollUntil([&] { return (display = XOpenDisplay(name.c_str())) != nullptr; }, 30000);
  if (display) XSetErrorHandler(IgnoreErrors);
  return display != nullptr;
}

void XvfbServer::Stop() {
  // The connection closes before the server is killed, because Xlib ends the process when it finds
  // its connection broken.
  if (display) XCloseDisplay(display);
  display = nullptr;
  // The guard matters: kill with a pid of -1 would signal every process the user may signal.
  if (pid > 0) {
    kill(pid, SIGTERM);
    if (!PollUntil([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 10000)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  pid = -1;
}

Screenshot XvfbServer::Grab(Window window) const {
  Screenshot shot;
  if (!window) window = DefaultRootWindow(display);
  XWindowAttributes attributes;
  // XGetImage fails with a protocol error on a window that is not viewable, so such windows give
  // the empty screenshot here.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return shot;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.rgb[static_cast<std::size_t>(y) * shot.width + x] = XGetPixel(image, x, y) & 0xffffff;
  XDestroyImage(image);
  return shot;
}

Window XvfbServer::MakeWindow(int x, int y, int width, int height, unsigned long background, int border) const {
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, border, 0, background);
  XMapWindow(display, window);
  // Waits until the server has handled the requests, so the window exists for other clients on
  // return.
  XSync(display, False);
  return window;
}

std::vector<Window> XvfbServer::TopLevels() const {
  std::vector<Window> result;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    result.assign(children, children + count);
    if (children) XFree(children);
  }
  return result;
}

Window XvfbServer::FindByName(const std::string& wanted) const {
  for (Window w : TopLevels()) {
    char* title = nullptr;
    XWindowAttributes attributes;
    bool match = XFetchName(display, w, &title) && title && wanted == title;
    if (title) XFree(title);
    // The list runs bottom to top, so the lowest viewable window wins when several share the
    // title.
    if (match && XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable) return w;
  }
  return 0;
}

void XvfbServer::CloseBox(Window window) const {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

bool XvfbServer::KeyboardGrabbedElsewhere() const {
  // The only way to ask is to try: a successful grab is released at once, and the sync makes sure
  // the server has done so before returning.
  int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return result == AlreadyGrabbed;
}

// Builds the environment in layers, inherited first, then the fixed changes, then the caller's, so
// the caller has the last word even on DISPLAY. Stdout is inherited. A second run on the same
// object needs Reset first, since the exited flag is not cleared here.
bool ChildProcess::Start(const std::vector<std::string>& args, const std::string& display,
                         const std::map<std::string, std::string>& environment) {
  char path[] = "/tmp/korvella-stderr-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  stderrPath = path;

  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) env[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  env["DISPLAY"] = display;
  // The saver's own inputs only: no daemon window, no Wayland, no
  // accessibility bus complaining on stderr.
  env.erase("XSCREENSAVER_WINDOW");
  env.erase("WAYLAND_DISPLAY");
  env["NO_AT_BRIDGE"] = "1";
  env["GDK_BACKEND"] = "x11";
  for (const auto& [key, value] : environment) {
    if (value.empty())
      env.erase(key);
    else
      env[key] = value;
  }
  std::vector<std::string> envStrings;
  for (const auto& [key, value] : env) envStrings.push_back(key + "=" + value);
  std::vector<char*> envp, argv;
  // Pointers are taken only once envStrings is complete, as growing the vector could move the
  // strings.
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argsCopy = args;
  for (std::string& s : argsCopy) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fd, 2);
  // The child's signals must not depend on how the tests were started (a
  // background job ignores SIGINT): reset the stop signals, then ignore what
  // the test asks for. A disposition of SIG_IGN survives exec; posix_spawn
  // cannot set one, so the parent holds it for the moment of the spawn.
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigemptyset(&none);
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&defaults, number);
  struct sigaction ignore = {}, saved[NSIG] = {};
  ignore.sa_handler = SIG_IGN;
  for (int number : ignoredSignals) {
    // A signal left in this set would be put back to its default in the child, undoing the ignore.
    sigdelset(&defaults, number);
    sigaction(number, &ignore, &saved[number]);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  int result = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  for (int number : ignoredSignals) sigaction(number, &saved[number], nullptr);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(fd);
  if (result != 0) pid = -1;
  return pid > 0;
}

bool ChildProcess::Running() {
  // After the child is reaped its pid may belong to another process, so it is never waited for
  // again.
  if (exited || pid <= 0) return false;
  if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
  return !exited;
}

bool ChildProcess::WaitExit(int timeoutMs) {
  // Running fills in the status when it reaps. A child that never started counts as ended at once.
  return PollUntil([&] { return !Running(); }, timeoutMs);
}

void ChildProcess::Signal(int number) {
  if (Running()) kill(pid, number);
}

std::string ChildProcess::Stderr() const { return ReadFile(stderrPath); }

void ChildProcess::Reset() {
  if (Running()) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (!stderrPath.empty()) unlink(stderrPath.c_str());
  pid = -1;
  stderrPath.clear();
  status = 0;
  exited = false;
}

bool Xdotool(const std::string& display, const std::vector<std::string>& args) {
  ChildProcess tool;
  std::vector<std::string> all = {XDOTOOL_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  if (!tool.Start(all, display)) return false;
  if (!tool.WaitExit(60000)) return false;
  return WIFEXITED(tool.status) && WEXITSTATUS(tool.status) == 0;
}

TempFolder::TempFolder() {
  char pattern[] = "/tmp/korvella-config-XXXXXX";
  if (mkdtemp(pattern)) path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports failures without throwing, which a destructor must not do.
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Korvella() { return KORVELLA_BINARY; }

::testing::AssertionResult ExitedWith(int status, int code) {
  if (WIFSIGNALED(status)) return ::testing::AssertionFailure() << "killed by signal " << WTERMSIG(status);
  if (!WIFEXITED(status)) return ::testing::AssertionFailure() << "did not exit";
  if (WEXITSTATUS(status) != code) return ::testing::AssertionFailure() << "exit status " << WEXITSTATUS(status);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult EndedBySignal(int status, int number) {
  if (WIFEXITED(status)) return ::testing::AssertionFailure() << "exited with status " << WEXITSTATUS(status);
  if (!WIFSIGNALED(status)) return ::testing::AssertionFailure() << "did not end";
  if (WTERMSIG(status) != number) return ::testing::AssertionFailure() << "killed by signal " << WTERMSIG(status);
  if (WCOREDUMP(status)) return ::testing::AssertionFailure() << "dumped core";
  return ::testing::AssertionSuccess();
}

// The server must be up before Launch, which passes on its display name. Members are destroyed in
// reverse order: the program is killed first, then the folder is removed, then the server stops.
void KorvellaTest::SetUp() {
  ASSERT_TRUE(x.Start(ServerArgs())) << "Xvfb did not start";
  ASSERT_FALSE(config.path.empty());
  setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
}

bool KorvellaTest::Launch(const std::vector<std::string>& args, std::map<std::string, std::string> environment) {
  // Set after the caller's values, so a test cannot redirect the program away from the temporary
  // folder.
  environment["XDG_CONFIG_HOME"] = config.path;
  std::vector<std::string> all = {Korvella()};
  all.insert(all.end(), args.begin(), args.end());
  return korvella.Start(all, x.name, environment);
}
