// The clock of host.h on Win32.
#include "platform/win32/win32_local.h"

#include <mmsystem.h>

// Millisecond steps once the entry has called timeBeginPeriod(1); the tick
// count moves in steps of the system's 16 ms interrupt.
std::uint32_t Sys_Milliseconds() { return timeGetTime(); }

// The frame's sleep ends early for input only, so a key is handled at once
// and timers or paint do not shorten the pacing. Waiting in the message
// system also lets wine read its X events, which it otherwise does only
// every 200 messages read.
void Sys_Sleep(std::uint32_t ms) { MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_INPUT, MWMO_INPUTAVAILABLE); }

double Sys_ThreadCpuMilliseconds() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-4;  // 100 ns units
}
