// The seat's keyboard and pointer: any key, button or wheel turn, the
// pointer moving beyond the close rule, or (for a window) the keyboard
// going to another window, ends a full-screen run; the cursor is hidden
// over the saver's surfaces.
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/wayland/wayland_local.h"
#include "relative-pointer-unstable-v1-client.h"

namespace {

bool Ours(wl_surface* surface) {
  if (!surface) return false;
  if (host.saverWindow && host.saverWindow->surface == surface) return true;
  return OutputOfSurface(surface) != nullptr;
}

int ScaleOf(wl_surface* surface) {
  if (host.saverWindow && host.saverWindow->surface == surface) return host.saverWindow->scale;
  Output* o = OutputOfSurface(surface);
  return o ? o->scale : 1;
}

void RequestClose() {
  if (host.showing) host.closeRequested = true;
}

void ReleaseRelativePointer() {
  if (host.relativePointer) zwp_relative_pointer_v1_destroy(host.relativePointer);
  host.relativePointer = nullptr;
}

// Where the pointer is, judged by the close rule. Positions on a surface
// cannot be trusted while the compositor animates the window (mutter
// scales a new window up from its middle: the enter, and motion during the
// animation, say the pointer is 5 to 20 pixels from where it is, which a
// 2-pixel move would then seem to leave far behind), so where the
// compositor reports relative motion, the way the pointer went since the
// start is what counts; elsewhere its first motion says where it rests.
// The surface of the first enter can be trusted: turning up over another
// of our surfaces means the pointer went to another output, always far.
void PointerEntered(wl_surface* surface) {
  if (!Ours(surface)) return;
  if (!host.restSurface) host.restSurface = surface;
  if (surface != host.restSurface) RequestClose();
}

void PointerMoved(wl_surface* surface, wl_fixed_t sx, wl_fixed_t sy) {
  if (!Ours(surface)) return;
  if (!host.restSurface) host.restSurface = surface;
  if (surface != host.restSurface) RequestClose();
  if (host.relativePointer) return;
  host.movedSinceEnter = true;
  const int scale = ScaleOf(surface);
  const int x = static_cast<int>(std::lround(wl_fixed_to_double(sx) * scale));
  const int y = static_cast<int>(std::lround(wl_fixed_to_double(sy) * scale));
  if (PointerMoveCloses(host.pointerRest, x, y)) RequestClose();
}

void OnRelativeMotion(void*, zwp_relative_pointer_v1*, uint32_t, uint32_t, wl_fixed_t dx, wl_fixed_t dy, wl_fixed_t,
                      wl_fixed_t) {
  if (!Ours(host.pointerSurface)) return;
  host.movedSinceEnter = true;
  const int scale = ScaleOf(host.pointerSurface);
  host.movedX += wl_fixed_to_double(dx) * scale;
  host.movedY += wl_fixed_to_double(dy) * scale;
  if (PointerMovedFar(0, 0, static_cast<int>(std::lround(host.movedX)), static_cast<int>(std::lround(host.movedY))))
    RequestClose();
}

const zwp_relative_pointer_v1_listener kRelativePointerListener = {OnRelativeMotion};

// ---- wl_pointer

void OnEnter(void*, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t, wl_fixed_t) {
  host.pointerSurface = surface;
  host.pointerSerial = serial;
  host.movedSinceEnter = false;
  UpdateCursor();
  PointerEntered(surface);
}

// The pointer moved off the layer surface it first came to: to another
// output, far, whatever the way. Without motion since it came it did not
// move: the compositor moved it (an output unplugged, the layout changed).
// A window's leave does not count: weston sent one after a 2-pixel move in
// one run of three, the window still full screen under the pointer.
void OnLeave(void*, wl_pointer*, uint32_t, wl_surface* surface) {
  host.pointerSurface = nullptr;
  const bool layer = OutputOfSurface(surface) != nullptr;
  if (layer && surface == host.restSurface && host.movedSinceEnter) RequestClose();
}

void OnMotion(void*, wl_pointer*, uint32_t, wl_fixed_t sx, wl_fixed_t sy) { PointerMoved(host.pointerSurface, sx, sy); }

void OnButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
  if (state == WL_POINTER_BUTTON_STATE_PRESSED && Ours(host.pointerSurface)) RequestClose();
}

// A wheel turn is a button on other window systems, and closes as one.
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t value) {
  if (value != 0 && Ours(host.pointerSurface)) RequestClose();
}

void OnFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener kPointerListener = {OnEnter, OnLeave,      OnMotion,   OnButton,       OnAxis,
                                              OnFrame, OnAxisSource, OnAxisStop, OnAxisDiscrete, nullptr};

// ---- wl_keyboard

void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
bool OurWindow(wl_surface* surface) {
  HostWindow* w = host.saverWindow;
  return w && w->toplevel && surface && surface == w->surface;
}

void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
  if (host.groupShow && OurWindow(surface)) TellParentOfKeyboard(true);
}
// Where the saver is a window among others (no layer shell), another
// window taking the keyboard from it ends the run, as a program's window
// that takes the focus ends the saver on Windows: a dialog or a window
// that asks for the user would otherwise show over the fireworks, or sit
// under them holding the keys. A window that comes above without the focus
// (a notification) goes unseen: nothing tells a client it is covered. The
// shows of a group take the keyboard from each other as they map: a show
// tells its parent, which ends them all when none of them has it.
void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface* surface) {
  if (!OurWindow(surface)) return;
  if (host.groupShow)
    TellParentOfKeyboard(false);
  else
    RequestClose();
}
// Keys held when the saver appears come with the enter event and do not
// count; a key pressed afterwards does, whichever one.
void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) RequestClose();
}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                                OnKey,    OnModifiers,     OnRepeatInfo};

// ---- wl_seat: devices come and go (a headless seat has none until a
// virtual one appears)

void OnCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (pointer && !host.pointer) {
    host.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(host.pointer, &kPointerListener, nullptr);
    WatchRelativeMotion();
  } else if (!pointer && host.pointer) {
    ReleaseRelativePointer();
    wl_pointer_release(host.pointer);
    host.pointer = nullptr;
    host.pointerSurface = nullptr;
  }
  if (keyboard && !host.keyboard) {
    host.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(host.keyboard, &kKeyboardListener, nullptr);
  } else if (!keyboard && host.keyboard) {
    wl_keyboard_release(host.keyboard);
    host.keyboard = nullptr;
  }
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

}  // namespace

void BindSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  host.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
  wl_seat_add_listener(host.seat, &kSeatListener, nullptr);
}

void WatchRelativeMotion() {
  if (!host.pointer || !host.relativePointerManager || host.relativePointer) return;
  host.relativePointer = zwp_relative_pointer_manager_v1_get_relative_pointer(host.relativePointerManager,
                                                                              host.pointer);
  zwp_relative_pointer_v1_add_listener(host.relativePointer, &kRelativePointerListener, nullptr);
}

void ReleaseInput() {
  ReleaseRelativePointer();
  if (host.pointer) wl_pointer_release(host.pointer);
  if (host.keyboard) wl_keyboard_release(host.keyboard);
  host.pointer = nullptr;
  host.keyboard = nullptr;
  host.pointerSurface = nullptr;
}

// A null cursor surface hides the cursor; there is no theme to show one
// again, and the saver shows it only as its surfaces go, when the
// compositor's own cursor returns anyway.
void UpdateCursor() {
  if (!host.pointer || !Ours(host.pointerSurface)) return;
  if (desktopRun.cursorCount < 0) wl_pointer_set_cursor(host.pointer, host.pointerSerial, nullptr, 0, 0);
}
