// The monitor's power state, for a message loop that stops drawing while the
// server's power management has the monitor dark.
#include "platform/x11/dpms.h"
#include "platform/x11/x11_local.h"

namespace {

// The question costs round trips, so it is asked once a second, not once a
// frame; the monitor takes longer than that to come back on anyway.
constexpr std::uint32_t kPowerCheckMs = 1000;

}  // namespace

bool ScreenPoweredOff() {
  std::uint32_t now = Sys_Milliseconds();
  if (!host.powerKnown || static_cast<std::int32_t>(now - host.nextPowerCheck) >= 0) {
    host.poweredOff = IsDisplayPoweredOff(host.display);
    host.powerKnown = true;
    host.nextPowerCheck = now + kPowerCheckMs;
  }
  return host.poweredOff;
}

int UntilPowerCheck() {
  if (!host.powerKnown) return 0;
  std::int32_t left = static_cast<std::int32_t>(host.nextPowerCheck - Sys_Milliseconds());
  return left > 0 ? left : 0;
}
