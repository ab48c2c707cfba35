// Work counted per frame for --bench, from the driver's own counters: what
// the same options always make the same, unlike the clock on a shared
// machine. The whole paint is counted, from the clear to the swap.
#pragma once

#include <cstdint>

struct FrameCounts {
  std::uint64_t fragments = 0;   // fragment shader invocations
  std::uint64_t vertices = 0;    // vertices submitted
  std::uint64_t primitives = 0;  // primitives submitted
  std::uint64_t samples = 0;     // fragments that passed the depth test, so were written
};

struct CountQueries {
  unsigned ids[4] = {};
  bool ready = false;  // the context has the queries
};

// Makes the queries on the current context. False, with a line on stderr,
// when the driver lacks pipeline statistics.
bool StartCounting(CountQueries& queries);
void BeginFrameCounts(const CountQueries& queries);
// Ends the frame's queries and waits for their results.
FrameCounts EndFrameCounts(const CountQueries& queries);
void StopCounting(CountQueries& queries);
