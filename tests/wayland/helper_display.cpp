#include "helper_display.h"

#include <cstdio>

namespace {
wl_display* display = nullptr;
}

wl_display* ConnectHelper(const char* helper, const wl_registry_listener* listener) {
  display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: no compositor\n", helper);
    return nullptr;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, listener, nullptr);
  wl_display_roundtrip(display);
  return display;
}

bool HelperRoundTrip() { return wl_display_roundtrip(display) >= 0; }
