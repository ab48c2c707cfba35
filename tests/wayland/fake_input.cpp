// KWin's keyboard and pointer for the tests, through org_kde_kwin_fake_input
// (KWin lets any client use it with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1):
// input_commands.h's commands. Its device lives while this client stays
// connected.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "fake-input-client.h"
#include "helper_display.h"
#include "input_commands.h"

namespace {

org_kde_kwin_fake_input* fake = nullptr;

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && !fake && version >= 4)
    fake = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

constexpr uint32_t kPressed = 1, kReleased = 0;

bool Place(int x, int y, int, int) {
  org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(x), wl_fixed_from_int(y));
  return true;
}

bool Move(int dx, int dy) {
  org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_int(dx), wl_fixed_from_int(dy));
  return true;
}

bool Click() {
  org_kde_kwin_fake_input_button(fake, BTN_LEFT, kPressed);
  org_kde_kwin_fake_input_button(fake, BTN_LEFT, kReleased);
  return true;
}

bool Key() {
  org_kde_kwin_fake_input_keyboard_key(fake, KEY_X, kPressed);
  org_kde_kwin_fake_input_keyboard_key(fake, KEY_X, kReleased);
  return true;
}

}  // namespace

int main() {
  wl_display* display = ConnectHelper("fake_input", &kRegistryListener);
  if (!display) return 1;
  if (!fake) {
    std::fputs("fake_input: the compositor has no org_kde_kwin_fake_input of version 4\n", stderr);
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(fake, "korvella tests", "drives the saver under test");
  wl_display_roundtrip(display);
  const InputDevice device = {Place, Move, Click, Key, nullptr, HelperRoundTrip, nullptr, nullptr};
  const int status = ServeInputCommands("fake_input", device);
  if (status != 0) return status;
  org_kde_kwin_fake_input_destroy(fake);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
