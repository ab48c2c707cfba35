// KWin's keyboard and pointer for the tests, through org_kde_kwin_fake_input
// (KWin lets any client use it with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1):
// the same commands on stdin as virtual_input, "ok" after each once KWin
// has taken it. Its device lives while this client stays connected.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "fake-input-client.h"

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

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fputs("fake_input: no compositor\n", stderr);
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip(display);
  if (!fake) {
    std::fputs("fake_input: the compositor has no org_kde_kwin_fake_input of version 4\n", stderr);
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(fake, "korvella tests", "drives the saver under test");
  wl_display_roundtrip(display);
  std::puts("ready");
  std::fflush(stdout);

  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(line, "place %d %d %d %d", &x, &y, &w, &h) == 4) {
      org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(x), wl_fixed_from_int(y));
    } else if (std::sscanf(line, "move %d %d", &x, &y) == 2) {
      org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_int(x), wl_fixed_from_int(y));
    } else if (std::strncmp(line, "click", 5) == 0) {
      org_kde_kwin_fake_input_button(fake, BTN_LEFT, kPressed);
      org_kde_kwin_fake_input_button(fake, BTN_LEFT, kReleased);
    } else if (std::strncmp(line, "key", 3) == 0) {
      org_kde_kwin_fake_input_keyboard_key(fake, KEY_X, kPressed);
      org_kde_kwin_fake_input_keyboard_key(fake, KEY_X, kReleased);
    } else {
      std::fprintf(stderr, "fake_input: unknown command: %s", line);
      return 1;
    }
    if (wl_display_roundtrip(display) < 0) return 1;
    std::puts("ok");
    std::fflush(stdout);
  }
  org_kde_kwin_fake_input_destroy(fake);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
