// What the Wayland end-to-end tests share: a headless compositor of their
// own (sway, cage for a compositor without the layer shell, or mutter on a
// session bus of its own) run as an unprivileged user, the program as that
// user's child process, screenshots with grim, and a virtual keyboard and
// pointer.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/files.h"
#include "support/poll.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

// Who runs the compositor and the clients: the test's own unprivileged
// account when the tests run as root (sway refuses root), otherwise the
// current user.
struct TestAccount {
  uid_t uid = 0;
  gid_t gid = 0;
  bool switchUser = false;
  std::string error;  // why there is none
};
const TestAccount& Account();

// A folder of mode 0700 that the account owns: XDG_RUNTIME_DIR, the
// settings folder, the screenshots. Removed with its contents.
struct RuntimeFolder : TempFolder {
  bool Make();
};

// A child of the compositor's session, as the account.
struct ChildProcess : Subprocess {
  // Runs args as the account in folder, with only the given environment;
  // with pipes, its stdin and stdout are ours (stdinFd, stdoutFd).
  bool Start(const std::vector<std::string>& args, const RuntimeFolder& folder,
             const std::map<std::string, std::string>& environment, bool pipes = false);
};

// mutter is GNOME's compositor alone; gnome-shell is GNOME's desktop on it.
// KWin is KDE Plasma's, run from a copy of its binary without the file
// capability the installed one carries (a process outside that capability's
// bounding set cannot start the original).
// weston runs as a window on an Xvfb of its own (its headless backend has
// no seat); its input comes from xdotool on that X display.
enum class CompositorKind { Sway, Cage, Mutter, GnomeShell, Kwin, Weston };

struct Compositor {
  CompositorKind kind = CompositorKind::Sway;
  // sway: HEADLESS-1 1024x768, HEADLESS-2 800x600 to its right; mutter and
  // gnome-shell: Meta-0 1024x768, Meta-1 800x600 to its right; KWin:
  // Virtual-0 1024x768, Virtual-1 1024x768 pixels of scale 2 (512x384) to
  // its right; weston: 1024x768 each.
  int outputs = 1;
  int scale = 1;             // sway: HEADLESS-1's scale
  std::string outputConfig;  // sway: its output lines, instead of those above
  // sway: nested in this compositor's session (the Wayland backend), its
  // outputs WL-1, WL-2, ... windows there; closing one unplugs that output.
  const Compositor* nestedIn = nullptr;
  RuntimeFolder folder;
  ChildProcess process;
  std::string socket;  // wayland-N
  // mutter, gnome-shell and KWin: their session bus, a dbus-daemon that
  // activates nothing, so that every process the test starts is one it
  // ends (gnome-shell takes it for its system bus too).
  ChildProcess bus;
  std::string busAddress;
  // mutter and gnome-shell, once StartPipeWire has run: the PipeWire
  // daemon and session manager their screen casts (the screenshots) go
  // through.
  ChildProcess pipewire;
  ChildProcess wireplumber;
  // weston: its X server and that server's display (":N").
  ChildProcess xserver;
  std::string xDisplay;

  // cage runs `cageClient` as its one client; the others run none.
  bool Gnome() const { return kind == CompositorKind::Mutter || kind == CompositorKind::GnomeShell; }
  // gnome-shell 43 hung at its start: it starts ibus-daemon by
  // GLib.spawn_async with a JavaScript child-setup function, which runs in
  // the forked child; when another thread held GObject's type lock at the
  // fork, the child waits on it forever before its exec (one thread, in
  // g_type_get_qdata) and the shell waits forever for the exec. Seen about
  // once in 40 to 70 starts with many at once. True when a child of the
  // compositor is still the compositor's own program.
  bool ForkHung() const;
  bool OwnBus() const { return Gnome() || kind == CompositorKind::Kwin; }
  bool Start(const std::vector<std::string>& cageClient = {});
  void Stop();
  ~Compositor() { Stop(); }
  // mutter and gnome-shell: starts pipewire, then wireplumber once its
  // socket is there, for Grab.
  bool StartPipeWire();
  // The environment of a client of this compositor.
  std::map<std::string, std::string> ClientEnvironment() const;
  // A whole-layout or one-output screenshot; empty on failure. Headless
  // sway draws its cursor into the output, so the cursor is in it. KWin's
  // come from kwin_screenshot, in the output's pixels, with the cursor too;
  // mutter's and gnome-shell's from gnome_screencast (after StartPipeWire),
  // of the virtual monitor named (Meta-1) or the primary one, with the
  // cursor.
  Screenshot Grab(const std::string& output = "") const;
  // Runs swaymsg; true when it succeeded, with what it printed in output.
  bool Swaymsg(const std::vector<std::string>& args, std::string* output = nullptr) const;
  std::string SettingsFile() const { return folder.path + "/config/korvella/Kvconfig.ini"; }
};

// The virtual keyboard and pointer helper, started before the program so
// that the seat has both devices from the start: virtual_input on sway,
// remote_desktop_input (the RemoteDesktop D-Bus API) on mutter and
// gnome-shell, fake_input on KWin.
struct VirtualInput {
  ChildProcess process;
  bool Start(const Compositor& compositor);
  bool Send(const std::string& command);   // true once the compositor took it
  const Compositor* xdotoolFor = nullptr;  // weston: each command is an xdotool run
};

// How alike two pictures' skies are, whatever their sizes: the correlation
// (-1 to 1) of the brightness of a 16 x 12 grid over each, below the rate
// text; 0 when either is even. One scene drawn on two outputs gave 0.87 to
// 1 in pictures taken one after the other, two scenes -0.1 to 0.64.
double SkyLikeness(const Screenshot& a, const Screenshot& b);

// Lines in a text (a trailing newline ends the last one).
int LineCount(const std::string& text);

std::string KorvellaWayland();  // the program under test

constexpr int kStartMs = 30000;  // GL start-up on loaded cores is slow
constexpr int kInputCloseMs = 2000;
constexpr int kSignalMs = 1000;
constexpr int kTextBottom = 60;   // the rate text sits in the top left corner
constexpr int kFireworks = 50;    // coloured pixels that are fireworks, not noise
constexpr int kThinStrokes = 20;  // the rate text has 80 to 90 thin-detail pixels at real pixels

// A headless sway with the virtual devices, the pointer resting in the
// middle of the first output, and the program: every end-to-end test's start.
class WaylandTest : public ::testing::Test {
 protected:
  void SetUp() override;
  virtual CompositorKind Kind() const { return CompositorKind::Sway; }
  virtual int Outputs() const { return 1; }
  virtual int Scale() const { return 1; }
  virtual std::string OutputConfig() const { return ""; }
  virtual int LayoutWidth() const { return Outputs() == 1 ? 1024 : 1824; }
  bool Launch(const std::vector<std::string>& args);
  // Fireworks on the output: coloured pixels below the rate text, in two
  // screenshots that differ.
  ::testing::AssertionResult ShowsFireworks(const std::string& output = "", int timeoutMs = kStartMs);
  // Launch, with the swaps counted (korvella_egl_swap_counter preloaded):
  // how many frames the run has drawn, where no screenshot can say, or
  // whether it draws at all.
  bool LaunchCounted(const std::vector<std::string>& args);
  unsigned long Swaps() const;
  std::string SwapFile() const { return compositor.folder.path + "/swaps"; }
  // --idle 2 on a compositor with an idle source: nothing for 1.6 s, a run
  // (drawnSwaps frames) after 2 s of no input; a key ends the run while the
  // program waits on, no run for 1.6 s, the next after 2 s; SIGTERM ends
  // the program by the signal.
  void ExpectIdleRunsAndWaitsAgain(unsigned long drawnSwaps);
  // The shows the program started (its child processes), once there are
  // `count`; fewer when they do not come.
  std::vector<pid_t> Shows(std::size_t count);
  ::testing::AssertionResult AllEnded(const std::vector<pid_t>& shows);

  Compositor compositor;
  VirtualInput input;
  ChildProcess korvella;
};

// The same with the sway under test nested in a headless one (the Wayland
// backend): its outputs WL-1, WL-2, ... are windows of the outer session.
class NestedSwayTest : public WaylandTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  Compositor outer;
};
