// The Wayland input helpers' connection (virtual_input, fake_input).
#pragma once

#include <wayland-client.h>

// Connects and reads the compositor's globals once through `listener`;
// null, said on stderr, when there is no compositor.
wl_display* ConnectHelper(const char* helper, const wl_registry_listener* listener);
// After each command: true once the compositor has it.
bool HelperRoundTrip();
