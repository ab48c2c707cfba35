// The saver's surfaces: an overlay layer surface on every output (the saver
// on one, black on the others) or, where the compositor has no layer shell,
// one full-screen toplevel.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/posix/dc.h"
#include "platform/posix/printable.h"
#include "platform/wayland/wayland_local.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace {

// A compositor answers a new surface within a round trip; this is for one
// that is busy or stuck.
constexpr int kConfigureMs = 5000;

HostWindow saverWindow;

bool WaitUntil(const bool& done, int timeoutMs) {
  const std::uint32_t start = Sys_Milliseconds();
  while (!done && !StopRequested()) {
    const int left = timeoutMs - static_cast<int>(Sys_Milliseconds() - start);
    if (left <= 0) return false;
    WaitForWork(left);
  }
  return done;
}

void SetBufferScale(wl_surface* surface, int scale) {
  if (wl_surface_get_version(surface) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    wl_surface_set_buffer_scale(surface, scale);
}

// A buffer of width x height zero bytes: black in XRGB8888.
wl_buffer* MakeBlackBuffer(int width, int height) {
  if (!host.shm || width <= 0 || height <= 0) return nullptr;
  const int stride = width * 4;
  const off_t size = static_cast<off_t>(stride) * height;
  int fd = memfd_create("korvella-black", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  wl_buffer* buffer = nullptr;
  if (ftruncate(fd, size) == 0) {
    wl_shm_pool* pool = wl_shm_create_pool(host.shm, fd, static_cast<int32_t>(size));
    buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
  }
  close(fd);
  return buffer;
}

void ShowBlack(Output& o) {
  const int width = o.width * o.scale, height = o.height * o.scale;
  if (o.black.buffer && (o.black.width != width || o.black.height != height)) {
    wl_buffer_destroy(o.black.buffer);
    o.black = BlackBuffer();
  }
  if (!o.black.buffer) {
    o.black.buffer = MakeBlackBuffer(width, height);
    o.black.width = width;
    o.black.height = height;
  }
  if (!o.black.buffer) return;
  SetBufferScale(o.surface, o.scale);
  wl_surface_attach(o.surface, o.black.buffer, 0, 0);
  wl_surface_damage(o.surface, 0, 0, o.width, o.height);
  wl_surface_commit(o.surface);
}

// The window's size in buffer pixels follows its surface size and scale.
void SizeWindow(HostWindow* w, int surfaceWidth, int surfaceHeight, int scale) {
  w->surfaceWidth = surfaceWidth;
  w->surfaceHeight = surfaceHeight;
  w->scale = scale;
  w->width = surfaceWidth * scale;
  w->height = surfaceHeight * scale;
}

// ---- zwlr_layer_surface_v1

void OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  Output* o = static_cast<Output*>(data);
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  // Zero leaves the size to us: the output's, in surface coordinates.
  o->width = width ? static_cast<int>(width) : o->modeWidth / o->scale;
  o->height = height ? static_cast<int>(height) : o->modeHeight / o->scale;
  o->configured = true;
  HostWindow* w = host.saverWindow;
  if (w && w->output == o) {
    if (w->configured) ResizeSaverWindow(w, o->width, o->height);
    w->configured = true;
  } else if (host.shown) {
    ShowBlack(*o);
  }
}

void OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
  Output* o = static_cast<Output*>(data);
  if (o->drawing) {
    host.surfaceClosed = true;
    return;
  }
  // A black surface the compositor no longer wants: let it go.
  zwlr_layer_surface_v1_destroy(o->layer);
  o->layer = nullptr;
}

const zwlr_layer_surface_v1_listener kLayerListener = {OnLayerConfigure, OnLayerClosed};

void MakeLayerSurface(Output& o) {
  o.surface = wl_compositor_create_surface(host.compositor);
  o.layer = zwlr_layer_shell_v1_get_layer_surface(host.layerShell, o.surface, o.output,
                                                  ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "korvella");
  zwlr_layer_surface_v1_set_size(o.layer, 0, 0);
  zwlr_layer_surface_v1_set_anchor(o.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  // Over panels and docks too, not beside them.
  zwlr_layer_surface_v1_set_exclusive_zone(o.layer, -1);
  // Every key comes to us, whichever output has the focus.
  zwlr_layer_surface_v1_set_keyboard_interactivity(o.layer, 1);
  zwlr_layer_surface_v1_add_listener(o.layer, &kLayerListener, &o);
  wl_surface_commit(o.surface);
}

// ---- the toplevel, where there is no layer shell

void OnXdgSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<HostWindow*>(data)->configured = true;
}

const xdg_surface_listener kXdgSurfaceListener = {OnXdgSurfaceConfigure};

void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  HostWindow* w = static_cast<HostWindow*>(data);
  const Output* o = w->output;
  const int scale = o ? o->scale : 1;
  // Zero leaves the size to us: the output's.
  if (width <= 0) width = o ? o->modeWidth / scale : 0;
  if (height <= 0) height = o ? o->modeHeight / scale : 0;
  if (width <= 0 || height <= 0) return;
  if (w->eglWindow)
    ResizeSaverWindow(w, width, height);
  else
    SizeWindow(w, width, height, scale);
}

// The compositor's close (a keyboard shortcut, a task bar) ends the run as
// input does.
void OnToplevelClose(void*, xdg_toplevel*) { host.closeRequested = true; }

const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, nullptr, nullptr};

HostWindow* NewWindow() {
  saverWindow = HostWindow();
  HostWindow* w = &saverWindow;
  // The window's own context for its whole life; it outlives the window,
  // since the Renderer still holds it when the program's objects go.
  w->shared.dc = new HostDC;
  w->shared.dc->kind = DcKind::Window;
  w->shared.dc->window = w;
  host.saverWindow = w;
  return w;
}

HostWindow* CreateLayerWindows() {
  Output* drawing = ChooseOutput(true);
  if (!drawing) {
    if (!host.wantedOutput) std::fputs("korvella-wayland: the compositor has no outputs to draw on\n", stderr);
    return nullptr;
  }
  HostWindow* w = NewWindow();
  w->output = drawing;
  drawing->drawing = true;
  // A show of a group covers its own output; its siblings cover theirs.
  for (Output& o : host.outputs)
    if (o.output && (&o == drawing || !host.groupShow)) MakeLayerSurface(o);
  w->surface = drawing->surface;
  host.showing = true;
  if (!WaitUntil(w->configured, kConfigureMs)) {
    if (!StopRequested()) std::fputs("korvella-wayland: the compositor never placed the saver's surface\n", stderr);
    return nullptr;
  }
  SizeWindow(w, drawing->width, drawing->height, drawing->scale);
  return w;
}

HostWindow* CreateToplevelWindow() {
  // A group's parent said it for all its shows.
  if (!host.groupShow && !SayFullScreenWay()) return nullptr;
  Output* output = ChooseOutput(true);
  if (host.wantedOutput && !output) return nullptr;
  HostWindow* w = NewWindow();
  w->output = output;
  w->surface = wl_compositor_create_surface(host.compositor);
  w->xdgSurface = xdg_wm_base_get_xdg_surface(host.wmBase, w->surface);
  xdg_surface_add_listener(w->xdgSurface, &kXdgSurfaceListener, w);
  w->toplevel = xdg_surface_get_toplevel(w->xdgSurface);
  xdg_toplevel_add_listener(w->toplevel, &kToplevelListener, w);
  xdg_toplevel_set_title(w->toplevel, "Korvella");
  xdg_toplevel_set_app_id(w->toplevel, "korvella");
  xdg_toplevel_set_fullscreen(w->toplevel, output ? output->output : nullptr);
  wl_surface_commit(w->surface);
  host.showing = true;
  if (!WaitUntil(w->configured, kConfigureMs) || w->width <= 0) {
    if (!StopRequested()) std::fputs("korvella-wayland: the compositor never sized the saver's window\n", stderr);
    return nullptr;
  }
  return w;
}

}  // namespace

bool SayFullScreenWay() {
  if (host.layerShell) return true;
  if (!host.wmBase) {
    std::fputs("korvella-wayland: the compositor has neither the layer shell nor xdg-shell; "
               "it cannot show a full-screen saver\n",
               stderr);
    return false;
  }
  std::fputs("korvella-wayland: the compositor has no layer shell; showing a full-screen window instead, "
             "which other windows may stay above\n",
             stderr);
  return true;
}

Output* ChooseOutput(bool say) {
  if (host.wantedOutput) {
    std::string names;
    for (Output& o : host.outputs) {
      if (!o.output) continue;
      if (std::string(o.name) == host.wantedOutput) return &o;
      names += names.empty() ? "" : ", ";
      names += o.name;
    }
    if (say)
      std::fprintf(stderr, "korvella-wayland: there is no output '%s'; the outputs are: %s\n",
                   Printable(host.wantedOutput).c_str(), Printable(names.empty() ? "none" : names).c_str());
    return nullptr;
  }
  // The first the compositor announced: the slots fill in that order.
  for (Output& o : host.outputs)
    if (o.output) return &o;
  return nullptr;
}

HostWindow* CreateSaverSurfaces() {
  HostWindow* w = host.layerShell ? CreateLayerWindows() : CreateToplevelWindow();
  if (!w) return nullptr;
  SetBufferScale(w->surface, w->scale);
  w->eglWindow = wl_egl_window_create(w->surface, w->width, w->height);
  if (!w->eglWindow) {
    std::fputs("korvella-wayland: cannot make an EGL window on the saver's surface\n", stderr);
    return nullptr;
  }
  return w;
}

void AddBlackSurface(Output& o) {
  if (!host.layerShell || host.groupShow || o.surface || !host.saverWindow || host.saverWindow->shared.destroyed)
    return;
  MakeLayerSurface(o);  // black at its first configure
}

bool CoverWithBlack(Output& o) {
  if (!host.layerShell) return false;
  if (!o.surface) MakeLayerSurface(o);  // black at its first configure: the parent's host.shown is set
  return true;
}

void RemoveOutputSurface(Output& o) {
  if (o.layer) zwlr_layer_surface_v1_destroy(o.layer);
  if (o.surface && !o.drawing) wl_surface_destroy(o.surface);
  if (o.black.buffer) wl_buffer_destroy(o.black.buffer);
  o.layer = nullptr;
  if (!o.drawing) o.surface = nullptr;
  o.black = BlackBuffer();
  o.configured = false;
}

void ResizeSaverWindow(HostWindow* w, int surfaceWidth, int surfaceHeight) {
  if (surfaceWidth == w->surfaceWidth && surfaceHeight == w->surfaceHeight) return;
  SizeWindow(w, surfaceWidth, surfaceHeight, w->scale);
  if (w->eglWindow) wl_egl_window_resize(w->eglWindow, w->width, w->height, 0, 0);
  w->shared.invalid = true;
}

void ShowSaverWindow(HostWindow*) {
  // The other outputs turn black now, after the saver's creation message, so
  // that a message box from start-up is not hidden under them; the saver's
  // own surface appears with its first buffer swap.
  host.shown = true;
  for (Output& o : host.outputs)
    if (o.configured && !o.drawing && o.layer) ShowBlack(o);
  wl_display_flush(host.display);
}

void DestroySaverWindow(HostWindow* w) {
  if (w->shared.destroyed) return;
  w->shared.destroyed = true;
  host.showing = false;
  host.shown = false;
  // Hidden first, as a closing window is, so that a message box from the
  // destruction handler shows and takes input.
  for (Output& o : host.outputs) {
    if (o.layer) zwlr_layer_surface_v1_destroy(o.layer);
    o.layer = nullptr;
  }
  if (w->toplevel) xdg_toplevel_destroy(w->toplevel);
  if (w->xdgSurface) xdg_surface_destroy(w->xdgSurface);
  w->toplevel = nullptr;
  w->xdgSurface = nullptr;
  if (host.display) wl_display_flush(host.display);
  Dispatch(w, WM_DESTROY, 0, 0);
  Timers_KillAll(w->shared.timers);
  DropFrameCallback(w);
  ReleaseEglSurface(w);
  const bool toplevelSurface = w->surface && !OutputOfSurface(w->surface);
  for (Output& o : host.outputs) {
    o.drawing = false;
    RemoveOutputSurface(o);
    if (o.surface) wl_surface_destroy(o.surface);
    o.surface = nullptr;
  }
  if (toplevelSurface) wl_surface_destroy(w->surface);
  w->surface = nullptr;
  if (host.display) wl_display_flush(host.display);
}
