// Waiting for a condition without fixed sleeps: the tests poll with
// generous deadlines, since CI may run them on two busy cores.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds on a clock that never jumps.
std::int64_t NowMs();
// Calls `done` every few milliseconds until it holds (true) or `timeoutMs`
// passes (false); `done` is called at least once.
bool PollUntil(const std::function<bool()>& done, int timeoutMs);
