#include "wayland_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <stb_image.h>

namespace {

constexpr const char* kTestUser = "korvella-test";
constexpr int kCompositorStartMs = 10000;
constexpr int kGrimMs = 10000;

std::uint32_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TestAccount FindAccount() {
  TestAccount account;
  if (geteuid() != 0) {
    account.uid = geteuid();
    account.gid = getegid();
    return account;
  }
  passwd* entry = getpwnam(kTestUser);
  if (!entry) {
    // A system account without a home: it only runs the compositor and clients.
    std::string command = std::string("useradd -M -r -s /usr/sbin/nologin -d /nonexistent ") + kTestUser +
                          " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !getpwnam(kTestUser)) {
      account.error = std::string("cannot create the user ") + kTestUser;
      return account;
    }
    entry = getpwnam(kTestUser);
  }
  if (!entry) {
    account.error = std::string("no user ") + kTestUser;
    return account;
  }
  account.uid = entry->pw_uid;
  account.gid = entry->pw_gid;
  account.switchUser = true;
  return account;
}

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return remove(path); }

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// P6 with maxval 255, as grim writes it.
Screenshot ParsePpm(const std::string& data) {
  Screenshot shot;
  std::istringstream in(data);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return shot;
  in.get();
  const std::size_t size = static_cast<std::size_t>(width) * height * 3;
  const std::size_t offset = static_cast<std::size_t>(in.tellg());
  if (data.size() < offset + size) return shot;
  shot.width = width;
  shot.height = height;
  shot.rgb.assign(data.begin() + offset, data.begin() + offset + size);
  return shot;
}

}  // namespace

const TestAccount& Account() {
  static const TestAccount account = FindAccount();
  return account;
}

bool RuntimeFolder::Make() {
  char pattern[] = "/tmp/korvella-wayland-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  path = pattern;
  const TestAccount& a = Account();
  return chmod(path.c_str(), 0700) == 0 && chown(path.c_str(), a.uid, a.gid) == 0;
}

RuntimeFolder::~RuntimeFolder() {
  if (!path.empty()) nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::uint32_t Screenshot::At(int x, int y) const {
  const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  return (p[0] << 16) | (p[1] << 8) | p[2];
}

int Screenshot::CountColoured(int top) const {
  int count = 0;
  for (int y = top; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      count += !(p[0] == p[1] && p[1] == p[2]);
    }
  return count;
}

int Screenshot::CountOtherThan(std::uint32_t colour) const {
  int count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) count += At(x, y) != colour;
  return count;
}

int Screenshot::CountDifferent(const Screenshot& other) const {
  if (width != other.width || height != other.height) return width * height;
  int count = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    count += rgb[i] != other.rgb[i] || rgb[i + 1] != other.rgb[i + 1] || rgb[i + 2] != other.rgb[i + 2];
  return count;
}

int Screenshot::CountMixedBlocks(int top) const {
  int mixed = 0;
  for (int y = top; y + 1 < height; y += 2)
    for (int x = 0; x + 1 < width; x += 2) {
      const std::uint32_t c = At(x, y);
      mixed += At(x + 1, y) != c || At(x, y + 1) != c || At(x + 1, y + 1) != c;
    }
  return mixed;
}

int Screenshot::CountThinDetail() const {
  constexpr int kStep = 64;
  const auto brightness = [&](int x, int y) {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return std::max({p[0], p[1], p[2]});
  };
  int count = 0;
  for (int y = 1; y + 1 < height; ++y)
    for (int x = 1; x + 1 < width; ++x) {
      const int b = brightness(x, y);
      count += (b - brightness(x - 1, y) > kStep && b - brightness(x + 1, y) > kStep) ||
               (b - brightness(x, y - 1) > kStep && b - brightness(x, y + 1) > kStep);
    }
  return count;
}

bool ChildProcess::Start(const std::vector<std::string>& args, const RuntimeFolder& folder,
                         const std::map<std::string, std::string>& environment, bool pipes) {
  Reset();
  static int serial = 0;
  stderrPath = folder.path + "/stderr-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (pipes && (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)) return false;
  std::vector<std::string> env;
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const TestAccount& account = Account();
  pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setpgid(0, 0);  // so a terminal's signals reach only the test
    int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
    int null = open("/dev/null", O_RDWR);
    int outFile = stdoutPath.empty() ? null : open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(pipes ? in[0] : null, 0);
    dup2(pipes ? out[1] : outFile, 1);
    if (err >= 0 && account.switchUser && fchown(err, account.uid, account.gid) != 0) _exit(126);
    if (account.switchUser &&
        (setgroups(0, nullptr) != 0 || setgid(account.gid) != 0 || setuid(account.uid) != 0))
      _exit(126);
    if (chdir(folder.path.c_str()) != 0) _exit(126);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pipes) {
    close(in[0]);
    close(out[1]);
    stdinFd = in[1];
    stdoutFd = out[0];
  }
  return true;
}

bool ChildProcess::WaitExit(int timeoutMs) {
  if (pid < 0) return exited;
  const std::uint32_t start = NowMs();
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      exited = true;
      pid = -1;
      return true;
    }
    if (static_cast<int>(NowMs() - start) >= timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool ChildProcess::Running() { return pid > 0 && !WaitExit(0); }

void ChildProcess::Signal(int number) {
  if (pid > 0) kill(pid, number);
}

std::string ChildProcess::Stderr() const { return ReadWhole(stderrPath); }

std::string ChildProcess::ReadLine(int timeoutMs) {
  std::string line;
  const std::uint32_t start = NowMs();
  while (stdoutFd >= 0) {
    const int left = timeoutMs - static_cast<int>(NowMs() - start);
    pollfd fd = {stdoutFd, POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, left) <= 0) return "";
    char c = 0;
    if (read(stdoutFd, &c, 1) != 1) return "";
    if (c == '\n') return line;
    line += c;
  }
  return line;
}

void ChildProcess::Reset() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  pid = -1;
  exited = false;
  status = 0;
  if (stdinFd >= 0) close(stdinFd);
  if (stdoutFd >= 0) close(stdoutFd);
  stdinFd = stdoutFd = -1;
}

// A session bus with no service folders: nothing is started on demand.
bool StartSessionBus(Compositor& c) {
  const std::string socketPath = c.folder.path + "/bus";
  const std::string config = c.folder.path + "/bus.conf";
  std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path=" << socketPath
                        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>\n";
  if (!c.bus.Start({DBUS_DAEMON_BINARY, "--nofork", "--config-file=" + config}, c.folder,
                   {{"PATH", "/usr/bin:/bin"}, {"HOME", c.folder.path}}))
    return false;
  c.busAddress = "unix:path=" + socketPath;
  struct stat info;
  return PollUntil([&] { return c.bus.Running() && stat(socketPath.c_str(), &info) == 0; }, kCompositorStartMs);
}

bool Compositor::Start(const std::vector<std::string>& cageClient) {
  if (!Account().error.empty() || !folder.Make()) return false;
  if (OwnBus() && !StartSessionBus(*this)) return false;
  std::map<std::string, std::string> env = {
      {"XDG_RUNTIME_DIR", folder.path}, {"PATH", "/usr/bin:/bin"}, {"HOME", folder.path},
      {"WLR_BACKENDS", "headless"},     {"WLR_RENDERER", "pixman"}, {"WLR_LIBINPUT_NO_DEVICES", "1"},
      {"WLR_HEADLESS_OUTPUTS", std::to_string(outputs)}};
  if (nestedIn) {
    env.erase("WLR_HEADLESS_OUTPUTS");
    env["WLR_BACKENDS"] = "wayland";
    env["WLR_WL_OUTPUTS"] = std::to_string(outputs);
    env["WAYLAND_DISPLAY"] = nestedIn->folder.path + "/" + nestedIn->socket;
  }
  std::vector<std::string> args;
  if (kind == CompositorKind::Sway) {
    const std::string config = folder.path + "/sway.conf";
    std::ofstream out(config);
    out << "xwayland disable\n";
    if (!outputConfig.empty())
      out << outputConfig;
    else
      out << "output HEADLESS-1 resolution 1024x768 position 0 0 scale " << scale
          << "\n"
             "output HEADLESS-2 resolution 800x600 position "
          << 1024 / scale << " 0\n";
    out.close();
    args = {SWAY_BINARY, "-c", config};
  } else if (kind == CompositorKind::Weston) {
    // Xvfb writes its display's number to stdout, a pipe here.
    const std::string screen = std::to_string(1024 * outputs) + "x768x24";
    if (!xserver.Start({XVFB_BINARY, "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}, folder,
                       {{"PATH", "/usr/bin:/bin"}}, true))
      return false;
    const std::string number = xserver.ReadLine(kCompositorStartMs);
    if (number.empty()) return false;
    xDisplay = ":" + number;
    env = {{"XDG_RUNTIME_DIR", folder.path}, {"PATH", "/usr/bin:/bin"}, {"HOME", folder.path}, {"DISPLAY", xDisplay}};
    args = {WESTON_BINARY, "--backend=x11-backend.so", "--use-pixman", "--width=1024", "--height=768",
            "--socket=wayland-1", "--debug", "--output-count=" + std::to_string(outputs)};
  } else if (kind == CompositorKind::Kwin) {
    // A copy does not carry the original's file capability.
    const std::string copy = folder.path + "/kwin_wayland";
    {
      std::ifstream from(KWIN_BINARY, std::ios::binary);
      std::ofstream to(copy, std::ios::binary);
      to << from.rdbuf();
    }
    if (chmod(copy.c_str(), 0755) != 0) return false;
    // Any client may use the fake input protocol (the tests' keyboard and
    // pointer) and take screenshots.
    env = {{"XDG_RUNTIME_DIR", folder.path}, {"PATH", "/usr/bin:/bin"}, {"HOME", folder.path},
           {"DBUS_SESSION_BUS_ADDRESS", busAddress}, {"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"},
           {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"}};
    args = {copy, "--virtual", "--width", "1024", "--height", "768", "--output-count", std::to_string(outputs),
            "--socket", "wayland-1"};
  } else if (Gnome()) {
    env = {{"XDG_RUNTIME_DIR", folder.path}, {"PATH", "/usr/bin:/bin"}, {"HOME", folder.path},
           {"DBUS_SESSION_BUS_ADDRESS", busAddress}};
    if (kind == CompositorKind::GnomeShell) env["DBUS_SYSTEM_BUS_ADDRESS"] = busAddress;
    args = {kind == CompositorKind::Mutter ? MUTTER_BINARY : GNOME_SHELL_BINARY, "--headless", "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
            "--wayland-display", "wayland-1"};
    if (outputs > 1) args.insert(args.end(), {"--virtual-monitor", "800x600"});
  } else {
    args = {CAGE_BINARY, "--"};
    args.insert(args.end(), cageClient.begin(), cageClient.end());
  }
  if (!process.Start(args, folder, env)) return false;
  // Ready once its socket is there and answers.
  const bool ready = PollUntil(
      [&] {
        DIR* dir = opendir(folder.path.c_str());
        if (!dir) return false;
        while (dirent* e = readdir(dir)) {
          std::string name = e->d_name;
          if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) socket = name;
        }
        closedir(dir);
        if (socket.empty() || !process.Running()) return false;
        return kind != CompositorKind::Sway || Swaymsg({"-t", "get_version"});
      },
      kCompositorStartMs);
  if (!ready || kind != CompositorKind::Kwin || outputs < 2) return ready;
  // KWin's virtual outputs are all alike: the second gets scale 2.
  ChildProcess scaling;
  return scaling.Start({KWIN_OUTPUT_CONFIG_BINARY, "Virtual-1", "2"}, folder, ClientEnvironment()) &&
         scaling.WaitExit(kCompositorStartMs) && WIFEXITED(scaling.status) && WEXITSTATUS(scaling.status) == 0;
}

void Compositor::Stop() {
  if (process.Running()) {
    process.Signal(SIGTERM);
    if (!process.WaitExit(5000)) process.Reset();
  }
  process.Reset();
  wireplumber.Reset();
  pipewire.Reset();
  bus.Reset();
  xserver.Reset();
}

bool Compositor::StartPipeWire() {
  const std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", folder.path},
                                                  {"PATH", "/usr/bin:/bin"},
                                                  {"HOME", folder.path},
                                                  {"DBUS_SESSION_BUS_ADDRESS", busAddress}};
  const std::string socketPath = folder.path + "/pipewire-0";
  struct stat info;
  // wireplumber started before the socket exists gives up on it.
  return pipewire.Start({PIPEWIRE_BINARY}, folder, env) &&
         PollUntil([&] { return pipewire.Running() && stat(socketPath.c_str(), &info) == 0; }, kCompositorStartMs) &&
         wireplumber.Start({WIREPLUMBER_BINARY}, folder, env);
}

std::map<std::string, std::string> Compositor::ClientEnvironment() const {
  std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", folder.path},
                                            {"WAYLAND_DISPLAY", socket},
                                            {"PATH", "/usr/bin:/bin"},
                                            {"HOME", folder.path},
                                            {"XDG_CONFIG_HOME", folder.path + "/config"},
                                            {"GALLIUM_DRIVER", "llvmpipe"}};
  if (!busAddress.empty()) env["DBUS_SESSION_BUS_ADDRESS"] = busAddress;
  return env;
}

bool Compositor::Swaymsg(const std::vector<std::string>& args, std::string* output) const {
  // swaymsg finds the compositor through its socket in the runtime folder.
  std::string ipc;
  if (DIR* dir = opendir(folder.path.c_str())) {
    while (dirent* e = readdir(dir))
      if (std::strncmp(e->d_name, "sway-ipc.", 9) == 0) ipc = folder.path + "/" + e->d_name;
    closedir(dir);
  }
  if (ipc.empty()) return false;
  std::vector<std::string> command = {SWAYMSG_BINARY, "-s", ipc};
  command.insert(command.end(), args.begin(), args.end());
  ChildProcess run;
  static int serial = 0;
  run.stdoutPath = folder.path + "/swaymsg-" + std::to_string(++serial);
  const bool ok = run.Start(command, folder, ClientEnvironment()) && run.WaitExit(5000) && WIFEXITED(run.status) &&
                  WEXITSTATUS(run.status) == 0;
  if (output) *output = ReadWhole(run.stdoutPath);
  unlink(run.stdoutPath.c_str());
  return ok;
}

namespace {

// weston-screenshooter writes a PNG of the whole output into its working
// folder, alpha included, which is not looked at.
Screenshot GrabWeston(const Compositor& c) {
  ChildProcess shooter;
  Screenshot shot;
  if (!shooter.Start({WESTON_SCREENSHOOTER_BINARY}, c.folder, c.ClientEnvironment()) || !shooter.WaitExit(kGrimMs) ||
      !WIFEXITED(shooter.status) || WEXITSTATUS(shooter.status) != 0)
    return shot;
  std::string png;
  if (DIR* dir = opendir(c.folder.path.c_str())) {
    while (dirent* e = readdir(dir))
      if (std::strncmp(e->d_name, "wayland-screenshot-", 19) == 0) png = c.folder.path + "/" + e->d_name;
    closedir(dir);
  }
  if (png.empty()) return shot;
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
  unlink(png.c_str());
  if (!pixels) return shot;
  shot.width = width;
  shot.height = height;
  shot.rgb.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
  stbi_image_free(pixels);
  return shot;
}

}  // namespace

Screenshot Compositor::Grab(const std::string& output) const {
  static int serial = 0;
  const std::string path = folder.path + "/shot-" + std::to_string(++serial) + ".ppm";
  std::vector<std::string> args = {GRIM_BINARY, "-t", "ppm"};
  if (!output.empty()) args.insert(args.end(), {"-o", output});
  args.push_back(path);
  if (kind == CompositorKind::Kwin) {
    args = {KWIN_SCREENSHOT_BINARY, path};
    if (!output.empty()) args.push_back(output);
  }
  if (Gnome()) {
    args = {GNOME_SCREENCAST_BINARY, path};
    if (!output.empty()) args.push_back(output);
  }
  if (kind == CompositorKind::Weston) return GrabWeston(*this);
  ChildProcess grim;
  Screenshot shot;
  if (grim.Start(args, folder, ClientEnvironment()) && grim.WaitExit(kGrimMs) && WIFEXITED(grim.status) &&
      WEXITSTATUS(grim.status) == 0)
    shot = ParsePpm(ReadWhole(path));
  unlink(path.c_str());
  return shot;
}

bool VirtualInput::Start(const Compositor& compositor) {
  if (compositor.kind == CompositorKind::Weston) {
    xdotoolFor = &compositor;
    return true;
  }
  const char* helper = compositor.Gnome()                        ? REMOTE_DESKTOP_INPUT_BINARY
                       : compositor.kind == CompositorKind::Kwin ? FAKE_INPUT_BINARY
                                                                 : VIRTUAL_INPUT_BINARY;
  std::vector<std::string> args = {helper};
  if (compositor.kind == CompositorKind::GnomeShell) args.push_back("--gnome-shell");
  return process.Start(args, compositor.folder, compositor.ClientEnvironment(), true) &&
         process.ReadLine(2 * kStartMs) == "ready";
}

namespace {

// An input command as xdotool's arguments on weston's X display, whose one
// window is weston's output.
std::vector<std::string> XdotoolArgs(const std::string& command) {
  int x = 0, y = 0, w = 0, h = 0;
  if (std::sscanf(command.c_str(), "place %d %d %d %d", &x, &y, &w, &h) == 4)
    return {"mousemove", std::to_string(x), std::to_string(y)};
  if (std::sscanf(command.c_str(), "move %d %d", &x, &y) == 2)
    return {"mousemove_relative", "--", std::to_string(x), std::to_string(y)};
  if (command == "click") return {"click", "1"};
  if (command == "key") return {"key", "x"};
  return {};
}

}  // namespace

bool VirtualInput::Send(const std::string& command) {
  if (xdotoolFor) {
    std::vector<std::string> args = XdotoolArgs(command);
    if (args.empty()) return false;
    args.insert(args.begin(), XDOTOOL_BINARY);
    ChildProcess run;
    return run.Start(args, xdotoolFor->folder, {{"DISPLAY", xdotoolFor->xDisplay}, {"PATH", "/usr/bin:/bin"}}) &&
           run.WaitExit(5000) && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
  }
  const std::string line = command + "\n";
  if (process.stdinFd < 0 || write(process.stdinFd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    return false;
  return process.ReadLine(kStartMs) == "ok";
}

bool PollUntil(const std::function<bool()>& done, int timeoutMs) {
  const std::uint32_t start = NowMs();
  for (;;) {
    if (done()) return true;
    if (static_cast<int>(NowMs() - start) >= timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

::testing::AssertionResult ExitedWith(int status, int code) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == code) return ::testing::AssertionSuccess();
  if (WIFEXITED(status)) return ::testing::AssertionFailure() << "exited with " << WEXITSTATUS(status);
  return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
}

::testing::AssertionResult EndedBySignal(int status, int number) {
  if (WIFSIGNALED(status) && WTERMSIG(status) == number) return ::testing::AssertionSuccess();
  if (WIFEXITED(status)) return ::testing::AssertionFailure() << "exited with " << WEXITSTATUS(status);
  return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
}

namespace {

// The mean brightness (the largest channel) of each cell of a grid.
constexpr int kGridX = 16, kGridY = 12;
std::vector<double> CellBrightness(const Screenshot& shot) {
  std::vector<double> sum(kGridX * kGridY, 0.0), count(kGridX * kGridY, 0.0);
  for (int y = kTextBottom; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* p = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
      const int cell = (y - kTextBottom) * kGridY / (shot.height - kTextBottom) * kGridX + x * kGridX / shot.width;
      sum[cell] += std::max({p[0], p[1], p[2]});
      count[cell] += 1;
    }
  for (std::size_t i = 0; i < sum.size(); ++i) sum[i] /= std::max(count[i], 1.0);
  return sum;
}

}  // namespace

double SkyLikeness(const Screenshot& a, const Screenshot& b) {
  if (a.height <= kTextBottom || b.height <= kTextBottom) return 0;
  const std::vector<double> x = CellBrightness(a), y = CellBrightness(b);
  const double n = static_cast<double>(x.size());
  double meanX = 0, meanY = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    meanX += x[i] / n;
    meanY += y[i] / n;
  }
  double cov = 0, varX = 0, varY = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    cov += (x[i] - meanX) * (y[i] - meanY);
    varX += (x[i] - meanX) * (x[i] - meanX);
    varY += (y[i] - meanY) * (y[i] - meanY);
  }
  return varX > 0 && varY > 0 ? cov / std::sqrt(varX * varY) : 0;
}

namespace {

// A process's state and parent from /proc/PID/stat; false when it is gone.
bool ReadStat(pid_t pid, char* state, pid_t* parent) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(in, text)) return false;
  const std::size_t close = text.rfind(')');  // the command name may hold anything
  if (close == std::string::npos) return false;
  int ppid = 0;
  if (std::sscanf(text.c_str() + close + 1, " %c %d", state, &ppid) != 2) return false;
  *parent = ppid;
  return true;
}

}  // namespace

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* dir = opendir("/proc");
  if (!dir) return children;
  while (dirent* e = readdir(dir)) {
    const pid_t pid = std::atoi(e->d_name);
    char state = 0;
    pid_t ppid = 0;
    if (pid > 0 && ReadStat(pid, &state, &ppid) && ppid == parent && state != 'Z') children.push_back(pid);
  }
  closedir(dir);
  return children;
}

bool Ended(pid_t pid) {
  char state = 0;
  pid_t parent = 0;
  return !ReadStat(pid, &state, &parent) || state == 'Z' || state == 'X';
}

int LineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

std::string KorvellaWayland() { return KORVELLA_WAYLAND_BINARY; }

void WaylandTest::SetUp() {
  ASSERT_TRUE(Account().error.empty()) << Account().error;
  compositor.kind = Kind();
  compositor.outputs = Outputs();
  compositor.scale = Scale();
  compositor.outputConfig = OutputConfig();
  ASSERT_TRUE(compositor.Start()) << compositor.process.Stderr();
  ASSERT_TRUE(input.Start(compositor)) << input.process.Stderr() << "; the compositor said: " << compositor.process.Stderr();
  ASSERT_TRUE(input.Send("place 512 384 " + std::to_string(LayoutWidth()) + " 768"));
  // gnome-shell starts in the Overview.
  if (compositor.kind == CompositorKind::GnomeShell) {
    ASSERT_TRUE(input.Send("escape"));
  }
}

void NestedSwayTest::SetUp() {
  ASSERT_TRUE(Account().error.empty()) << Account().error;
  ASSERT_TRUE(outer.Start()) << outer.process.Stderr();
  compositor.nestedIn = &outer;
  WaylandTest::SetUp();
}

void NestedSwayTest::TearDown() {
  korvella.Reset();
  input.process.Reset();
  compositor.Stop();
  outer.Stop();
}

bool WaylandTest::Launch(const std::vector<std::string>& args) {
  std::vector<std::string> command = {KorvellaWayland()};
  command.insert(command.end(), args.begin(), args.end());
  return korvella.Start(command, compositor.folder, compositor.ClientEnvironment());
}

bool WaylandTest::LaunchCounted(const std::vector<std::string>& args) {
  unlink(SwapFile().c_str());
  std::map<std::string, std::string> env = compositor.ClientEnvironment();
  env["LD_PRELOAD"] = SWAP_COUNTER_LIBRARY;
  env["SWAP_COUNT_FILE"] = SwapFile();
  std::vector<std::string> command = {KorvellaWayland()};
  command.insert(command.end(), args.begin(), args.end());
  return korvella.Start(command, compositor.folder, env);
}

unsigned long WaylandTest::Swaps() const {
  unsigned long swaps = 0;
  std::ifstream(SwapFile()) >> swaps;
  return swaps;
}

void WaylandTest::ExpectIdleRunsAndWaitsAgain(unsigned long drawnSwaps) {
  ASSERT_TRUE(input.Send("move 1 0"));
  ASSERT_TRUE(LaunchCounted({"--idle", "2"}));
  EXPECT_FALSE(PollUntil([&] { return Swaps() > 0; }, 1600)) << "a run started before the seat was idle";
  ASSERT_TRUE(PollUntil([&] { return Swaps() >= drawnSwaps || !korvella.Running(); }, kStartMs))
      << "no run after 2 s of idleness; " << korvella.Stderr();
  ASSERT_TRUE(korvella.Running()) << korvella.Stderr();

  // The run's count goes on in the removed file: a new one is the next run's.
  unlink(SwapFile().c_str());
  ASSERT_TRUE(input.Send("key"));
  EXPECT_FALSE(PollUntil([&] { return Swaps() > 0; }, 1600)) << "the next run came before the next idle period";
  EXPECT_TRUE(PollUntil([&] { return Swaps() > 0; }, kStartMs))
      << "no next run: the key did not end the first, or the wait did not go on; " << korvella.Stderr();

  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(5000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();

}

std::vector<pid_t> WaylandTest::Shows(std::size_t count) {
  std::vector<pid_t> shows;
  PollUntil([&] { return (shows = ChildrenOf(korvella.pid)).size() == count; }, kStartMs);
  return shows;
}

::testing::AssertionResult WaylandTest::AllEnded(const std::vector<pid_t>& shows) {
  for (pid_t pid : shows)
    if (!PollUntil([&] { return Ended(pid); }, 5000)) return ::testing::AssertionFailure() << "show " << pid << " runs on";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult WaylandTest::ShowsFireworks(const std::string& output, int timeoutMs) {
  Screenshot first;
  if (!PollUntil([&] { return (first = compositor.Grab(output)).CountColoured(kTextBottom) > kFireworks; },
                 timeoutMs))
    return ::testing::AssertionFailure() << "no fireworks on '" << output << "' (" << first.CountColoured(kTextBottom)
                                         << " coloured pixels); stderr: " << korvella.Stderr();
  Screenshot second;
  if (!PollUntil([&] { return (second = compositor.Grab(output)).CountDifferent(first) > kFireworks; }, 5000))
    return ::testing::AssertionFailure() << "the picture on '" << output << "' does not change";
  return ::testing::AssertionSuccess();
}
