// The one process-wide random sequence. The order of draws is part of the
// saver's behaviour, so every part draws from here and nowhere else.
#pragma once

#include <cstdint>

void seedRandom(std::uint32_t seed);
std::uint32_t randomState();  // for tests and the trace

int randomInt();                        // 0..32767
float random01();                       // randomInt / 32768: [0, 1)
float randomRange(float lo, float hi);  // divisor 32767: both ends reachable
