// The desktop hosts' real clock (time.cpp), moved by a fixed amount for one
// process: the saver seeds its scene from the tick count, so shows started
// in the same millisecond by one parent would draw the same sky.
#pragma once

#include <cstdint>

// Every Sys_Milliseconds after this is `ms` later; only differences of the
// tick count mean anything, so timers and the frame loop are unchanged.
void Sys_OffsetClock(std::uint32_t ms);
