// The connection to the compositor: its globals, the outputs and their
// names, reading events without blocking and waiting for them.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client.h"
#include "kde-idle-client.h"
#include "platform/posix/printable.h"
#include "platform/wayland/wayland_local.h"
#include "relative-pointer-unstable-v1-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"
#include "xdg-shell-client.h"

// Shared by the callbacks and the functions below; the registry's callbacks ignore their data
// pointer and work on this record directly.
WaylandHost host;

namespace {

void CopyName(Output& o, const char* name) { std::snprintf(o.name, sizeof o.name, "%s", name ? name : ""); }

// ---- wl_output

void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}

// A compositor may list several modes for an output; only the one flagged as current gives the
// size.
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  Output* o = static_cast<Output*>(data);
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    o->modeWidth = width;
    o->modeHeight = height;
  }
}

// The done event closes a group of property events and comes again after later changes, so
// described makes sure the surface is added on the first one only.
void OnDone(void* data, wl_output*) {
  Output* o = static_cast<Output*>(data);
  bool first = !o->described;
  o->described = true;
  // An output plugged in while the saver shows is covered too.
  if (first && host.showing) AddBlackSurface(*o);
}

void OnScale(void* data, wl_output*, int32_t factor) { static_cast<Output*>(data)->scale = factor > 0 ? factor : 1; }

void OnName(void* data, wl_output*, const char* name) { CopyName(*static_cast<Output*>(data), name); }

void OnDescription(void*, wl_output*, const char*) {}

// One handler per event up to version 4, the highest AddOutput binds. The empty ones must stay,
// because libwayland aborts on an event whose handler is null.
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale, OnName, OnDescription};

// ---- xdg_output: the name on compositors whose wl_output predates names

void OnXdgPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void OnXdgSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void OnXdgDone(void*, zxdg_output_v1*) {}
// Fills an empty name only, while OnName overwrites, so the wl_output name wins whichever event
// comes first.
void OnXdgName(void* data, zxdg_output_v1*, const char* name) {
  Output* o = static_cast<Output*>(data);
  if (!o->name[0]) CopyName(*o, name);
}
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgOutputListener = {OnXdgPosition, OnXdgSize, OnXdgDone, OnXdgName, OnXdgDescription};

// Called from AddOutput and again when the manager appears, since the registry may announce the
// two in either order. The xdgOutput test keeps the second call from making another object. The
// listener holds the slot's address, so a slot in use must not move.
void DescribeByXdgOutput(Output& o) {
  if (o.xdgOutput || !host.xdgOutputManager || !o.output) return;
  o.xdgOutput = zxdg_output_manager_v1_get_xdg_output(host.xdgOutputManager, o.output);
  zxdg_output_v1_add_listener(o.xdgOutput, &kXdgOutputListener, &o);
}

// Takes the first slot without an output and resets it before use. When all slots are taken the
// new output is not bound and stays unknown to the host. The global's number is kept because a
// removal names nothing else.
void AddOutput(wl_registry* registry, uint32_t name, uint32_t version) {
  for (Output& o : host.outputs) {
    if (o.output) continue;
    o = Output();
    o.globalName = name;
    o.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 4u)));
    wl_output_add_listener(o.output, &kOutputListener, &o);
    DescribeByXdgOutput(o);
    return;
  }
}

// The surface and the xdg_output go before the wl_output they belong to. The release request
// exists only from version 3 on; with an older one only the client's proxy can be destroyed. The
// final reset frees the slot for AddOutput.
void ForgetOutput(Output& o) {
  RemoveOutputSurface(o);
  if (o.xdgOutput) zxdg_output_v1_destroy(o.xdgOutput);
  if (wl_output_get_version(o.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
    wl_output_release(o.output);
  else
    wl_output_destroy(o.output);
  o = Output();
}

// ---- xdg_wm_base: the compositor asks whether we are alive

void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

// ---- the registry

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t version, uint32_t highest) {
  // Binding above the announced version is a protocol error, and binding above highest could bring
  // events the listeners have no handler for. Announced 6 with highest 4 binds 4; announced 3
  // binds 3.
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(version, highest)));
}

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !host.compositor) {
    host.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !host.shm) {
    host.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !host.seat) {
    BindSeat(registry, name, version);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    AddOutput(registry, name, version);
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 && !host.layerShell) {
    host.layerShell = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 3);
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && !host.wmBase) {
    host.wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(host.wmBase, &kWmBaseListener, nullptr);
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !host.xdgOutputManager) {
    host.xdgOutputManager = Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
    for (Output& o : host.outputs) DescribeByXdgOutput(o);
  } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 && !host.idleNotifier) {
    host.idleNotifier = Bind<ext_idle_notifier_v1>(registry, name, &ext_idle_notifier_v1_interface, version, 1);
  } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0 && !host.kdeIdle) {
    host.kdeIdle = Bind<org_kde_kwin_idle>(registry, name, &org_kde_kwin_idle_interface, version, 1);
  } else if (std::strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0 &&
             !host.relativePointerManager) {
    host.relativePointerManager = Bind<zwp_relative_pointer_manager_v1>(
        registry, name, &zwp_relative_pointer_manager_v1_interface, version, 1);
    WatchRelativeMotion();
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t name) {
  for (Output& o : host.outputs) {
    if (!o.output || o.globalName != name) continue;
    if (o.drawing) {
      host.outputRemoved = true;
      Fail("the output the saver draws on was removed");
      o.drawing = false;  // the window keeps its surface until the teardown
      return;
    }
    ForgetOutput(o);
    return;
  }
}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// ---- the first round trips, bounded: a socket that accepts the connection
// but never answers must not hang the start

// A compositor answers within milliseconds; this is for one that is stuck.
constexpr int kFirstAnswerMs = 4000;

void OnSyncDone(void* data, wl_callback* callback, uint32_t) {
  *static_cast<bool*>(data) = true;
  wl_callback_destroy(callback);
}
const wl_callback_listener kSyncListener = {OnSyncDone};

enum class Answer { Came, Silent, Broken };

// A round trip that gives up at `deadline` (Sys_Milliseconds).
Answer RoundTripBy(std::uint32_t deadline) {
  wl_display* d = host.display;
  bool done = false;
  wl_callback_add_listener(wl_display_sync(d), &kSyncListener, &done);
  while (!done) {
    if (wl_display_dispatch_pending(d) < 0) return Answer::Broken;
    if (done) break;
    const int left = static_cast<int>(deadline - Sys_Milliseconds());
    if (left <= 0) return Answer::Silent;
    if (wl_display_flush(d) < 0 && errno != EAGAIN) return Answer::Broken;
    pollfd fd = {wl_display_get_fd(d), POLLIN, 0};
    const int ready = poll(&fd, 1, left);
    if (ready < 0 && errno != EINTR) return Answer::Broken;
    if (ready > 0 && wl_display_prepare_read(d) == 0 && wl_display_read_events(d) < 0) return Answer::Broken;
  }
  return wl_display_get_error(d) ? Answer::Broken : Answer::Came;
}

}  // namespace

bool StopRequested() { return stopSignal != 0 || host.failed; }

void Fail(const char* what) {
  if (host.failed) return;
  host.failed = true;
  host.failure = what;
  // A show's own output and the connection are its parent's to judge.
  if (!host.holdFailure && !host.groupShow) SayFailure();
}

void SayFailure() {
  if (host.failure) std::fprintf(stderr, "korvella-wayland: %s\n", host.failure);
}

bool ConnectDisplay() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if ((!name || !*name) && !std::getenv("WAYLAND_SOCKET")) {
    std::fputs("korvella-wayland: WAYLAND_DISPLAY is not set; run it inside a Wayland session\n", stderr);
    return false;
  }
  host.display = wl_display_connect(nullptr);
  if (!host.display) {
    std::fprintf(stderr,
                 "korvella-wayland: cannot connect to the Wayland compositor '%s' (%s); "
                 "is it still running?\n",
                 Printable(name ? name : "").c_str(), std::strerror(errno));
    return false;
  }
  host.registry = wl_display_get_registry(host.display);
  wl_registry_add_listener(host.registry, &kRegistryListener, nullptr);
  // The globals, then what the outputs and the seat say of themselves.
  const std::uint32_t deadline = Sys_Milliseconds() + kFirstAnswerMs;
  Answer answer = RoundTripBy(deadline);
  if (answer == Answer::Came) answer = RoundTripBy(deadline);
  if (answer == Answer::Silent) {
    std::fprintf(stderr,
                 "korvella-wayland: the compositor '%s' took the connection but did not answer within %d s; "
                 "is it stuck?\n",
                 Printable(name ? name : "").c_str(), kFirstAnswerMs / 1000);
    return false;
  }
  if (answer == Answer::Broken) {
    std::fputs("korvella-wayland: the compositor closed the connection at once\n", stderr);
    return false;
  }
  if (!host.compositor) {
    std::fputs("korvella-wayland: the compositor offers no wl_compositor; it cannot show a saver\n", stderr);
    return false;
  }
  return true;
}

bool DispatchPending() {
  wl_display* d = host.display;
  if (!d) return false;
  // A show reads its parent first: whatever it says was said before the
  // events read so far were sent.
  ReadParent();
  while (wl_display_prepare_read(d) != 0)
    if (wl_display_dispatch_pending(d) < 0) break;
  if (wl_display_flush(d) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(d);
  } else {
    pollfd fd = {wl_display_get_fd(d), POLLIN, 0};
    if (poll(&fd, 1, 0) > 0)
      wl_display_read_events(d);
    else
      wl_display_cancel_read(d);
  }
  ReadParent();
  wl_display_dispatch_pending(d);
  if (wl_display_get_error(d) != 0) {
    Fail("lost the connection to the compositor");
    return false;
  }
  // Said after the whole batch: an output unplugged closes its surface and
  // goes away in the same batch, and its removal is the better reason.
  if (host.surfaceClosed) Fail("the compositor closed the saver's surface");
  return true;
}

void WaitForWork(int timeoutMs, pollfd* others, int otherCount) {
  wl_display* d = host.display;
  while (wl_display_prepare_read(d) != 0)
    if (wl_display_dispatch_pending(d) < 0) break;
  wl_display_flush(d);
  pollfd fds[3 + kMaxOtherFds] = {{wl_display_get_fd(d), POLLIN, 0},
                                  {StopSignalFd(), POLLIN, 0},
                                  {host.parentFd, POLLIN, 0}};
  otherCount = std::min(otherCount, kMaxOtherFds);
  for (int i = 0; i < otherCount; ++i) fds[3 + i] = others[i];
  int ready = poll(fds, 3 + otherCount, timeoutMs);  // fds of -1 are skipped
  for (int i = 0; i < otherCount; ++i) others[i].revents = fds[3 + i].revents;
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
    wl_display_read_events(d);
  else
    wl_display_cancel_read(d);
  DispatchPending();
}

// Null also for a surface that is on no output; libwayland passes null in events that name an
// already destroyed surface.
Output* OutputOfSurface(wl_surface* surface) {
  if (!surface) return nullptr;
  for (Output& o : host.outputs)
    if (o.output && o.surface == surface) return &o;
  return nullptr;
}

// Disconnecting does not send what is still buffered, hence the flush for the last requests. The
// cleared pointer makes a second call do nothing and DispatchPending answer false.
void DisconnectDisplay() {
  if (!host.display) return;
  wl_display_flush(host.display);
  wl_display_disconnect(host.display);
  host.display = nullptr;
}
