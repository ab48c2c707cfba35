#include "wayland_harness.h"

#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <stb_image.h>

namespace {

constexpr const char* kTestUser = "korvella-test";
constexpr int kCompositorStartMs = 10000;
constexpr int kGrimMs = 10000;

// Without root the current ids are kept and switchUser stays false. Failure is reported only
// through error, which callers must check before using the ids.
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
    // A failed useradd is accepted if the user exists by now, for instance because another test
    // process has just created it.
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
  return FromRgbBytes(width, height, reinterpret_cast<const std::uint8_t*>(data.data() + offset));
}

}  // namespace

// The lookup, and with it a possible useradd, runs once per process, on the first call.
const TestAccount& Account() {
  static const TestAccount account = FindAccount();
  return account;
}

bool RuntimeFolder::Make() {
  if (!TempFolder::Make("korvella-wayland")) return false;
  const TestAccount& a = Account();
  return chmod(path.c_str(), 0700) == 0 && chown(path.c_str(), a.uid, a.gid) == 0;
}

bool ChildProcess::Start(const std::vector<std::string>& args, const RuntimeFolder& folder,
                         const std::map<std::string, std::string>& environment, bool pipes) {
  const TestAccount& account = Account();
  ChildSetup setup;
  setup.environment = environment;
  setup.folder = folder.path;
  setup.switchUser = account.switchUser;
  setup.uid = account.uid;
  setup.gid = account.gid;
  setup.ownGroup = true;
  setup.pipes = pipes;
  return Subprocess::Start(args, setup);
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
  std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", folder.path},
                                            {"PATH", "/usr/bin:/bin"},
                                            {"HOME", folder.path},
                                            {"WLR_BACKENDS", "headless"},
                                            {"WLR_RENDERER", "pixman"},
                                            {"WLR_LIBINPUT_NO_DEVICES", "1"},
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
    args = {WESTON_BINARY,  "--backend=x11-backend.so", "--use-pixman", "--width=1024",
            "--height=768", "--socket=wayland-1",       "--debug",      "--output-count=" + std::to_string(outputs)};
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
    env = {{"XDG_RUNTIME_DIR", folder.path},
           {"PATH", "/usr/bin:/bin"},
           {"HOME", folder.path},
           {"DBUS_SESSION_BUS_ADDRESS", busAddress},
           {"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"},
           {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"}};
    args = {copy,       "--virtual", "--width", "1024", "--height", "768", "--output-count", std::to_string(outputs),
            "--socket", "wayland-1"};
  } else if (Gnome()) {
    env = {{"XDG_RUNTIME_DIR", folder.path},
           {"PATH", "/usr/bin:/bin"},
           {"HOME", folder.path},
           {"DBUS_SESSION_BUS_ADDRESS", busAddress}};
    if (kind == CompositorKind::GnomeShell) env["DBUS_SYSTEM_BUS_ADDRESS"] = busAddress;
    args = {kind == CompositorKind::Mutter ? MUTTER_BINARY : GNOME_SHELL_BINARY,
            "--headless",
            "--wayland",
            "--no-x11",
            "--virtual-monitor",
            "1024x768",
            "--wayland-display",
            "wayland-1"};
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

namespace {

// The children of `parent` that still run its own program: forks that
// never reached their exec.
std::vector<pid_t> HungForks(pid_t parent) {
  std::vector<pid_t> hung;
  char own[4096], child[4096];
  const ssize_t n = readlink(("/proc/" + std::to_string(parent) + "/exe").c_str(), own, sizeof own - 1);
  if (n <= 0) return hung;
  own[n] = 0;
  for (const pid_t pid : ChildrenOf(parent)) {
    const ssize_t m = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), child, sizeof child - 1);
    if (m > 0 && (child[m] = 0, std::strcmp(own, child) == 0)) hung.push_back(pid);
  }
  return hung;
}

}  // namespace

bool Compositor::ForkHung() const { return process.pid > 0 && !HungForks(process.pid).empty(); }

void Compositor::Stop() {
  // A fork that hung before its exec (ForkHung) outlives the shell
  // otherwise; while the shell lives its pid cannot be another's.
  if (process.Running())
    for (const pid_t pid : HungForks(process.pid)) kill(pid, SIGKILL);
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
  if (output) *output = ReadFile(run.stdoutPath);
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
  shot = FromRgbBytes(width, height, pixels);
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
    shot = ParsePpm(ReadFile(path));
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
  // Longer than remote_desktop_input's own bounds (about 150 s in all on a
  // loaded machine), so that a helper that gives up says why first.
  return process.Start(args, compositor.folder, compositor.ClientEnvironment(), true) &&
         process.ReadLine(6 * kStartMs) == "ready";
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

namespace {

// The mean brightness (the largest channel) of each cell of a grid.
constexpr int kGridX = 16, kGridY = 12;
std::vector<double> CellBrightness(const Screenshot& shot) {
  std::vector<double> sum(kGridX * kGridY, 0.0), count(kGridX * kGridY, 0.0);
  for (int y = kTextBottom; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const std::uint32_t c = shot.At(x, y);
      const int cell = (y - kTextBottom) * kGridY / (shot.height - kTextBottom) * kGridX + x * kGridX / shot.width;
      sum[cell] += std::max({(c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff});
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

// Both "a\nb" and "a\nb\n" give 2; an empty text gives 0.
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
  if (!input.Start(compositor)) {
    // A fault of gnome-shell's own start, not of what the test checks: said
    // as a skip with its cause, never retried.
    if (compositor.kind == CompositorKind::GnomeShell && compositor.ForkHung())
      GTEST_SKIP() << "gnome-shell hung at its start: its fork to start ibus-daemon waits on GObject's type lock";
    FAIL() << input.process.Stderr() << "; the compositor said: " << compositor.process.Stderr();
  }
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
    if (!PollUntil([&] { return Ended(pid); }, 5000))
      return ::testing::AssertionFailure() << "show " << pid << " runs on";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult WaylandTest::ShowsFireworks(const std::string& output, int timeoutMs) {
  Screenshot first;
  if (!PollUntil([&] { return (first = compositor.Grab(output)).CountColoured(kTextBottom) > kFireworks; }, timeoutMs))
    return ::testing::AssertionFailure() << "no fireworks on '" << output << "' (" << first.CountColoured(kTextBottom)
                                         << " coloured pixels); stderr: " << korvella.Stderr();
  Screenshot second;
  if (!PollUntil([&] { return (second = compositor.Grab(output)).CountDifferent(first) > kFireworks; }, 5000))
    return ::testing::AssertionFailure() << "the picture on '" << output << "' does not change";
  return ::testing::AssertionSuccess();
}
