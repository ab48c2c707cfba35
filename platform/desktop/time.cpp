// The real clock of the Linux hosts on a desktop (X11, Wayland): the tick
// count and sleeping. The headless host has a simulated clock instead, so
// this is not in platform/posix.
#include <time.h>

#include <cerrno>
#include <cstdint>

#include "platform/desktop/clock.h"
#include "platform/host.h"
#include "platform/posix/stop_signals.h"

namespace {

std::uint32_t clockOffset = 0;

}  // namespace

void Sys_OffsetClock(std::uint32_t ms) { clockOffset = ms; }

std::uint32_t Sys_Milliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                     static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms) + clockOffset;  // wraps like a 32-bit tick count
}

void Sys_Sleep(std::uint32_t ms) {
  timespec left = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A stop signal cuts the sleep short: after it nothing more is drawn.
  while (nanosleep(&left, &left) != 0 && errno == EINTR && !StopRequested()) {
  }
}
