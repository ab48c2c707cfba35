// A virtual keyboard and pointer on the compositor's seat for the tests,
// alive for the whole test so that the seat has both from the start. Takes
// input_commands.h's commands once both devices exist, and ends at the end
// of input.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "helper_display.h"
#include "input_commands.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;
std::uint32_t clock = 1;
zwlr_virtual_pointer_v1* pointer = nullptr;
zwp_virtual_keyboard_v1* keyboard = nullptr;

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// The default keymap, as the compositor's keyboards have.
bool SendKeymap(zwp_virtual_keyboard_v1* keyboard) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  bool sent = false;
  if (text) {
    const std::size_t size = std::strlen(text) + 1;
    int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size)) {
      zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, size);
      sent = true;
    }
    if (fd >= 0) close(fd);
    free(text);
  }
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  return sent;
}

bool Place(int x, int y, int w, int h) {
  zwlr_virtual_pointer_v1_motion_absolute(pointer, ++clock, x, y, w, h);
  zwlr_virtual_pointer_v1_frame(pointer);
  return true;
}

bool Move(int dx, int dy) {
  zwlr_virtual_pointer_v1_motion(pointer, ++clock, wl_fixed_from_int(dx), wl_fixed_from_int(dy));
  zwlr_virtual_pointer_v1_frame(pointer);
  return true;
}

bool Click() {
  zwlr_virtual_pointer_v1_button(pointer, ++clock, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
  zwlr_virtual_pointer_v1_frame(pointer);
  zwlr_virtual_pointer_v1_button(pointer, ++clock, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(pointer);
  return true;
}

bool Key() {
  zwp_virtual_keyboard_v1_key(keyboard, ++clock, KEY_X, WL_KEYBOARD_KEY_STATE_PRESSED);
  zwp_virtual_keyboard_v1_key(keyboard, ++clock, KEY_X, WL_KEYBOARD_KEY_STATE_RELEASED);
  return true;
}

bool KeyState(bool down) {
  zwp_virtual_keyboard_v1_key(keyboard, ++clock, KEY_X,
                              down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  return true;
}

bool Wheel() {
  zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
  zwlr_virtual_pointer_v1_axis_discrete(pointer, ++clock, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15), 1);
  zwlr_virtual_pointer_v1_frame(pointer);
  return true;
}

}  // namespace

int main() {
  wl_display* display = ConnectHelper("virtual_input", &kRegistryListener);
  if (!display) return 1;
  if (!seat || !pointerManager || !keyboardManager) {
    std::fputs("virtual_input: the compositor has no virtual pointer or keyboard\n", stderr);
    return 1;
  }
  pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointerManager, seat);
  keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboardManager, seat);
  if (!SendKeymap(keyboard)) {
    std::fputs("virtual_input: no keymap\n", stderr);
    return 1;
  }
  wl_display_roundtrip(display);
  const InputDevice device = {Place, Move, Click, Key, nullptr, HelperRoundTrip, KeyState, Wheel};
  const int status = ServeInputCommands("virtual_input", device);
  if (status != 0) return status;
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwp_virtual_keyboard_v1_destroy(keyboard);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
