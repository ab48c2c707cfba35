// The Wayland host's own records: the connection and its globals, the
// outputs with a surface each, the saver's window on one of them, and the
// stop conditions that end a drawing run.
#pragma once

#include <EGL/egl.h>
#include <poll.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/close_rules.h"
#include "platform/desktop/saver_window.h"
#include "platform/host.h"
#include "platform/posix/stop_signals.h"
#include "platform/posix/timers.h"

struct DialogWidgets;  // platform/gtk/dialog.cpp
struct LaunchOptions;  // platform/wayland/launch_options.h

struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct zwp_relative_pointer_manager_v1;
struct zwp_relative_pointer_v1;

constexpr int kMaxOutputs = 16;
constexpr int kOutputNameChars = 63;

// A black buffer the size of an output, for the outputs the saver does not
// draw on; its memory is zero pages that nobody writes.
struct BlackBuffer {
  wl_buffer* buffer = nullptr;
  int width = 0, height = 0;
};

struct Output {
  wl_output* output = nullptr;  // null: slot free
  std::uint32_t globalName = 0;
  zxdg_output_v1* xdgOutput = nullptr;
  char name[kOutputNameChars + 1] = "";
  int modeWidth = 0, modeHeight = 0;  // the current mode, in pixels
  int scale = 1;
  bool described = false;           // its first done event arrived
  bool noShow = false;              // a group's show could not start on it: black where it can be
  const char* noShowWhy = nullptr;  // why, until it is said (held while no show has started)

  // Its overlay surface, once the saver shows.
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  int width = 0, height = 0;  // as configured, in surface coordinates
  bool configured = false;
  bool drawing = false;  // the saver's output: its surface is the saver window's
  BlackBuffer black;
};

struct HostWindow {
  Output* output = nullptr;  // the output drawn on; null for a toplevel on an unknown output
  wl_surface* surface = nullptr;
  xdg_surface* xdgSurface = nullptr;  // the full-screen toplevel, where there is no layer shell
  xdg_toplevel* toplevel = nullptr;
  bool configured = false;
  int surfaceWidth = 0, surfaceHeight = 0;  // surface coordinates
  int scale = 1;
  int width = 0, height = 0;  // buffer pixels: what the saver sees

  wl_egl_window* eglWindow = nullptr;
  EGLSurface eglSurface = EGL_NO_SURFACE;
  int pixelFormat = 0;  // 1-based once set

  DesktopWindow shared;                  // its context, timers, invalid and gone (platform/desktop)
  wl_callback* frameCallback = nullptr;  // asked for by the last swap, not yet done

  // ---- the configuration dialog's handle (platform/gtk) carries only this
  DialogWidgets* dialog = nullptr;
};

struct WaylandHost {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zxdg_output_manager_v1* xdgOutputManager = nullptr;
  ext_idle_notifier_v1* idleNotifier = nullptr;
  org_kde_kwin_idle* kdeIdle = nullptr;
  zwp_relative_pointer_manager_v1* relativePointerManager = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_pointer* pointer = nullptr;
  zwp_relative_pointer_v1* relativePointer = nullptr;  // the pointer's motion, wherever its surface is drawn

  Output outputs[kMaxOutputs];
  const char* wantedOutput = nullptr;  // --output NAME, or null for the first
  bool showing = false;                // the saver's surfaces exist: a new output gets a black one

  HostWindow* saverWindow = nullptr;
  wl_surface* pointerSurface = nullptr;  // the surface the pointer is over, ours or not
  std::uint32_t pointerSerial = 0;       // of its enter event, for setting the cursor
  // Closing on pointer motion: where the pointer rested, in the pixels of
  // the surface it was over then (the first enter says which surface).
  // With relative motion the rest is the start and the pointer's way from
  // it is summed; without, the first motion says where it rests.
  PointerRest pointerRest;
  wl_surface* restSurface = nullptr;
  double movedX = 0, movedY = 0;  // relative motion since the start, in buffer pixels
  bool movedSinceEnter = false;   // motion came since the pointer's last enter: a leave is the user's

  bool closeRequested = false;    // input
  bool failed = false;            // the compositor, the surface or the output went away; said on stderr
  const char* failure = nullptr;  // what went away, as Fail said it
  bool holdFailure = false;       // --idle: Fail keeps its line until the run's end shows whether it was said
  bool surfaceClosed = false;     // the compositor closed the saver's surface; said once the batch is read
  bool shown = false;             // ShowSaverWindow ran: the black outputs may show

  // A show of a group (shows.cpp): one output's saver, started by the parent
  // that draws on every output.
  bool groupShow = false;
  int parentFd = -1;                   // the socket pair to the parent
  bool outputRemoved = false;          // the run ends because its output went: the parent's business, not a line
  wl_callback* askCallback = nullptr;  // the round trip the parent asked for
};

extern WaylandHost host;

// ---- connection.cpp
// StopRequested (platform/posix/stop_signals.h): a stop signal, or something
// the run needs went away.
// Connects and binds the globals, with the outputs described; false (with
// its line on stderr) when there is no compositor to talk to.
bool ConnectDisplay();
// Ends the run because something the saver needs went away: one line, status 1.
void Fail(const char* what);
void SayFailure();  // the line Fail held back
// Reads and dispatches what the compositor sent, without blocking; false
// once the connection is gone (Fail has been called).
bool DispatchPending();
// Waits for the compositor, a stop signal, one of `others` (their revents
// set) or timeoutMs (-1: no limit).
constexpr int kMaxOtherFds = 16;
void WaitForWork(int timeoutMs, pollfd* others = nullptr, int otherCount = 0);
void DisconnectDisplay();
Output* OutputOfSurface(wl_surface* surface);

// ---- input.cpp
void BindSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version);
void WatchRelativeMotion();  // once the pointer and the relative pointer manager are there
void ReleaseInput();
void UpdateCursor();  // the cursor over our surfaces, after the show count changed

// ---- surfaces.cpp
// The saver window on the chosen output and black surfaces on the others,
// each configured; null (with its line on stderr) when that cannot be done.
HostWindow* CreateSaverSurfaces();
// The output a run would draw on (--output's, else the first); null when
// there is none now. With `say`, a missing --output is said in one line
// that lists the outputs there are.
Output* ChooseOutput(bool say);
// Without the layer shell: one line saying a full-screen window is shown
// instead; false (its line said) when not even that can be shown.
bool SayFullScreenWay();
void AddBlackSurface(Output& output);  // for an output that appears while the saver shows
// A group's parent covers an output whose show could not start: a black
// layer surface of its own there; false where it cannot (no layer shell).
bool CoverWithBlack(Output& output);
void RemoveOutputSurface(Output& output);
void ShowSaverWindow(HostWindow* w);     // the first frame's commit makes it appear
void DestroySaverWindow(HostWindow* w);  // WM_DESTROY, then the surfaces
// The window's size changed (toplevel configure): resize its buffers.
void ResizeSaverWindow(HostWindow* w, int surfaceWidth, int surfaceHeight);

// ---- frame_callback.cpp: the next frame waits until the last one was shown
void AskForFrameCallback(HostWindow* w);  // before a swap
bool AwaitingFrameCallback(const HostWindow* w);
void DropFrameCallback(HostWindow* w);  // the surface goes
// ---- loop.cpp
int RunSaverWindow(HostWindow* w);  // WM_CREATE .. quit; returns the exit code

// ---- glimp_egl.cpp
void ReleaseEglSurface(HostWindow* w);
// Whether EGL draws desktop OpenGL in a window on this connection: a
// window configuration with OpenGL. The display stays open.
bool EglCanDraw();
extern const char* const kEglCannotDraw;  // why it cannot, for the line that says so

// ---- idle.cpp
// --idle: waits for the seat to be idle, runs one saver as a child process,
// and again; the exit code when it ends.
int RunIdleLoop(int seconds, int argc, char** argv);
// In a run that --idle started: the run ends when its parent does, also
// when the parent was gone before this was set. False: it is gone already.
bool FollowIdleParent();

// ---- shows.cpp: /s on every output, a show (child process) per output
// The group: starts a show on every output (and on each one plugged in),
// ends them all when one ends by input or fails, or on a stop signal;
// returns the exit code.
int RunShows(const LaunchOptions& options);
// In a show: takes the orders the parent left in the environment (its
// socket, the settings, the clock's offset); false when not a show.
bool TakeShowOrders();
void TellParentOfKeyboard(bool has);  // a show's window got or lost the keyboard
void TellParentStarted();             // a show's surface is there and EGL can draw: it has started
// A show's exit code when EGL cannot draw: its parent says so, once for all.
constexpr int kShowCannotDraw = 3;
void ReadParent();  // what the parent said, before the compositor's events are handled
// Starts this program with args, KORVELLA_WAYLAND_PARENT set to us, the
// environment `variable` ("NAME=value", or null) added, and passFd (or -1)
// as the child's asFd; -1 when it cannot.
pid_t SpawnSelf(const std::vector<std::string>& args, const char* variable, int passFd, int asFd);
// Tells a child the process id of the parent it must not outlive.
constexpr const char* kParentVariable = "KORVELLA_WAYLAND_PARENT";
// A child asked to stop gets this long for its teardown before it is killed.
constexpr int kChildStopMs = 5000;

// ---- one_saver.cpp: one saver per session, by a lock in XDG_RUNTIME_DIR
// The saver takes the lock for its life; false when another saver holds
// it. Without a runtime folder or a lock file the saver runs unguarded.
bool TakeSaverLock();

// ---- gnome_idle.cpp: --idle through GNOME's IdleMonitor on the session bus,
// for a compositor without an idle protocol
// Watches for `timeoutMs` of idleness: *idle is set when it has lasted that
// long and cleared on activity. False when the session bus has no
// IdleMonitor (not GNOME).
bool WatchGnomeIdle(std::uint32_t timeoutMs, bool* idle);
bool WatchingGnomeIdle();
// WaitForWork, with the session bus's messages handled too.
void WaitForWorkAndBus(int timeoutMs);
bool AnotherSaverShows();  // --idle: tried and let go at once
