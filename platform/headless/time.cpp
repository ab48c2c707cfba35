// The simulated clock: same arguments, same frames, because time moves only
// when the saver sleeps and by a fixed amount per rendered frame.
#include "platform/headless/headless_local.h"

std::uint32_t Sys_Milliseconds() { return session.tick; }

void Sys_Sleep(std::uint32_t ms) { session.tick += ms; }  // wraps like the real count

void Headless_SetClock(std::uint32_t tick) { session.tick = tick; }
void Headless_SetWorkMs(std::uint32_t ms) { session.workMs = ms; }
void Headless_AdvanceClock(std::uint32_t ms) { session.tick += ms; }
