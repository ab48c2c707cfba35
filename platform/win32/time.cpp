// The clock of host.h on Win32.
#include "platform/win32/win32_local.h"

#include <mmsystem.h>

// Millisecond steps once the entry has called timeBeginPeriod(1); the tick
// count moves in steps of the system's 16 ms interrupt.
std::uint32_t Sys_Milliseconds() { return timeGetTime(); }

void Sys_Sleep(std::uint32_t ms) { Sleep(ms); }

double Sys_ThreadCpuMilliseconds() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-4;  // 100 ns units
}
