// Sets one output's scale in a KWin session for the tests, through
// kde_output_management_v2 (which KWin lets any client use with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1): KWin's virtual backend gives every
// output the same size and scale, and a test of outputs that differ scales
// one of them. Ends once KWin has applied the change.
//   kwin_output_config NAME SCALE
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "helper_display.h"
#include "kde-output-device-v2-client.h"
#include "kde-output-management-v2-client.h"

namespace {

kde_output_management_v2* management = nullptr;
struct Device {
  kde_output_device_v2* device = nullptr;
  std::string name;
};
std::vector<Device> devices;  // reserved up front: the listeners hold pointers into it
int result = -1;              // 0 applied, 1 failed

void OnGeometry(void*, kde_output_device_v2*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                int32_t) {}
void OnMode(void*, kde_output_device_v2*, kde_output_device_mode_v2*) {}
void OnDone(void*, kde_output_device_v2*) {}
void OnScale(void*, kde_output_device_v2*, wl_fixed_t) {}
void OnText(void*, kde_output_device_v2*, const char*) {}
void OnNumber(void*, kde_output_device_v2*, int32_t) {}
void OnFlags(void*, kde_output_device_v2*, uint32_t) {}
void OnName(void* data, kde_output_device_v2*, const char* name) { static_cast<Device*>(data)->name = name; }

const kde_output_device_v2_listener kDeviceListener = {OnGeometry, OnMode,   OnMode,  OnDone,  OnScale,
                                                       OnText,     OnNumber, OnText,  OnText,  OnText,
                                                       OnFlags,    OnFlags,  OnFlags, OnFlags, OnName};

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (std::strcmp(interface, kde_output_management_v2_interface.name) == 0 && !management)
    management = static_cast<kde_output_management_v2*>(
        wl_registry_bind(registry, name, &kde_output_management_v2_interface, 1));
  if (std::strcmp(interface, kde_output_device_v2_interface.name) == 0 && version >= 2 &&
      devices.size() < devices.capacity()) {
    devices.emplace_back();
    Device& d = devices.back();
    d.device = static_cast<kde_output_device_v2*>(wl_registry_bind(registry, name, &kde_output_device_v2_interface, 2));
    kde_output_device_v2_add_listener(d.device, &kDeviceListener, &d);
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnApplied(void*, kde_output_configuration_v2*) { result = 0; }
void OnFailed(void*, kde_output_configuration_v2*) { result = 1; }

const kde_output_configuration_v2_listener kConfigurationListener = {OnApplied, OnFailed};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atof(argv[2]) <= 0) {
    std::fputs("usage: kwin_output_config NAME SCALE\n", stderr);
    return 2;
  }
  devices.reserve(16);
  wl_display* display = ConnectHelper("kwin_output_config", &kRegistryListener);
  if (!display) return 1;
  if (!management) {
    std::fputs("kwin_output_config: the compositor has no kde_output_management_v2\n", stderr);
    return 1;
  }
  wl_display_roundtrip(display);  // the devices' names
  kde_output_device_v2* device = nullptr;
  for (const Device& d : devices)
    if (d.name == argv[1]) device = d.device;
  if (!device) {
    std::fprintf(stderr, "kwin_output_config: no output device '%s'\n", argv[1]);
    return 1;
  }
  kde_output_configuration_v2* configuration = kde_output_management_v2_create_configuration(management);
  kde_output_configuration_v2_add_listener(configuration, &kConfigurationListener, nullptr);
  kde_output_configuration_v2_scale(configuration, device, wl_fixed_from_double(std::atof(argv[2])));
  kde_output_configuration_v2_apply(configuration);
  while (result < 0 && wl_display_dispatch(display) >= 0) {
  }
  if (result != 0) std::fprintf(stderr, "kwin_output_config: KWin did not apply the change to '%s'\n", argv[1]);
  wl_display_disconnect(display);
  return result == 0 ? 0 : 1;
}
