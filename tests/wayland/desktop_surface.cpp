// What a desktop has open when the saver starts, for the tests to cover:
//   desktop_surface panel RRGGBB       a bar along the top on the top layer,
//                                      40 pixels high, with an exclusive zone
//   desktop_surface fullscreen RRGGBB  a full-screen window
// in one plain colour. Prints "ready" once the compositor has the first
// buffer, then stays until its input ends.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace {

constexpr int kPanelHeight = 40;

wl_compositor* compositor = nullptr;
wl_shm* shm = nullptr;
zwlr_layer_shell_v1* layerShell = nullptr;
xdg_wm_base* wmBase = nullptr;
wl_surface* surface = nullptr;
std::uint32_t colour = 0;
bool drawn = false;

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
    layerShell = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

// A buffer of one colour, attached and committed.
void Draw(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int stride = width * 4;
  const int size = stride * height;
  const int fd = memfd_create("desktop-surface", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) std::exit(1);
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) std::exit(1);
  for (int i = 0; i < width * height; ++i) static_cast<std::uint32_t*>(pixels)[i] = 0xFF000000u | colour;
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage(surface, 0, 0, width, height);
  wl_surface_commit(surface);
  drawn = true;
}

void OnLayerConfigure(void*, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  Draw(static_cast<int>(width), static_cast<int>(height));
}
void OnLayerClosed(void*, zwlr_layer_surface_v1*) {}
const zwlr_layer_surface_v1_listener kLayerListener = {OnLayerConfigure, OnLayerClosed};

int toplevelWidth = 0, toplevelHeight = 0;
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  toplevelWidth = width;
  toplevelHeight = height;
}
void OnToplevelClose(void*, xdg_toplevel*) {}
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, nullptr, nullptr};
void OnXdgSurfaceConfigure(void*, xdg_surface* xdgSurface, uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface, serial);
  // Zero leaves the size to us: a window to map, made full screen after.
  Draw(toplevelWidth > 0 ? toplevelWidth : 640, toplevelHeight > 0 ? toplevelHeight : 480);
}
const xdg_surface_listener kXdgSurfaceListener = {OnXdgSurfaceConfigure};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "panel") != 0 && std::strcmp(argv[1], "fullscreen") != 0)) {
    std::fputs("usage: desktop_surface panel|fullscreen RRGGBB\n", stderr);
    return 2;
  }
  colour = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16));
  const bool panel = argv[1][0] == 'p';
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return 1;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip(display);
  if (!compositor || !shm || (panel ? !layerShell : !wmBase)) {
    std::fputs("desktop_surface: the compositor lacks what this needs\n", stderr);
    return 1;
  }
  surface = wl_compositor_create_surface(compositor);
  if (panel) {
    zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(layerShell, surface, nullptr,
                                                                         ZWLR_LAYER_SHELL_V1_LAYER_TOP, "panel");
    zwlr_layer_surface_v1_set_anchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(layer, 0, kPanelHeight);
    zwlr_layer_surface_v1_set_exclusive_zone(layer, kPanelHeight);
    zwlr_layer_surface_v1_add_listener(layer, &kLayerListener, nullptr);
  } else {
    xdg_wm_base_add_listener(wmBase, &kWmBaseListener, nullptr);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(wmBase, surface);
    xdg_surface_add_listener(xdgSurface, &kXdgSurfaceListener, nullptr);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevelListener, nullptr);
    xdg_toplevel_set_app_id(toplevel, "desktop-surface");
    xdg_toplevel_set_fullscreen(toplevel, nullptr);
  }
  wl_surface_commit(surface);
  while (!drawn)
    if (wl_display_dispatch(display) < 0) return 1;
  wl_display_roundtrip(display);
  std::puts("ready");
  std::fflush(stdout);
  // Serve the compositor until the test closes our input.
  pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {0, POLLIN, 0}};
  for (;;) {
    wl_display_flush(display);
    if (poll(fds, 2, -1) < 0) return 1;
    if (fds[1].revents) {
      char byte;
      if (read(0, &byte, 1) <= 0) break;
    }
    if (fds[0].revents & POLLIN) {
      if (wl_display_dispatch(display) < 0) return 1;
    } else if (fds[0].revents) {
      return 1;
    }
  }
  wl_display_disconnect(display);
  return 0;
}
