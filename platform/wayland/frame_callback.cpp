// Drawing only what the compositor shows: each swap asks for the surface's
// frame callback, and the next frame waits for it. A compositor stops
// sending them while the output is off or the surface is not shown, so the
// saver stops drawing by itself then and draws again when they come back.
#include "platform/wayland/wayland_local.h"

namespace {

void FrameDone(void* data, wl_callback* callback, std::uint32_t) {
  auto* w = static_cast<HostWindow*>(data);
  wl_callback_destroy(callback);
  if (w->frameCallback == callback) w->frameCallback = nullptr;
}

const wl_callback_listener kFrameListener = {FrameDone};

}  // namespace

void AskForFrameCallback(HostWindow* w) {
  if (w->frameCallback || !w->surface) return;
  // Part of the commit the swap makes.
  w->frameCallback = wl_surface_frame(w->surface);
  wl_callback_add_listener(w->frameCallback, &kFrameListener, w);
}

bool AwaitingFrameCallback(const HostWindow* w) { return w->frameCallback != nullptr; }

void DropFrameCallback(HostWindow* w) {
  if (w->frameCallback) wl_callback_destroy(w->frameCallback);
  w->frameCallback = nullptr;
}
