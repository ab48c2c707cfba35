/*
 * Keeps timers in a fixed table that the caller polls with its own tick count. Timers_Until tells
 * how long to wait, and Timers_TakeDue then hands out the expired ids one by one.
 */
#include "platform/posix/timers.h"

namespace {

// The tick count wraps: compare by the signed difference.
bool Reached(std::uint32_t now, std::uint32_t due) { return static_cast<std::int32_t>(now - due) >= 0; }

}  // namespace

unsigned Timers_Set(WindowTimers& timers, unsigned id, unsigned periodMs, std::uint32_t now) {
  if (id == 0) return 0;
  HostTimer* slot = nullptr;
  for (HostTimer& t : timers.slots)
    if (t.id == id) slot = &t;
  // Runs after the search for the id itself, so restarting a timer reuses its slot and no id holds
  // two.
  for (HostTimer& t : timers.slots)
    if (!slot && t.id == 0) slot = &t;
  if (!slot) return 0;
  slot->id = id;
  slot->periodMs = periodMs < kShortestTimerMs ? kShortestTimerMs : periodMs;
  slot->due = now + slot->periodMs;
  return id;
}

void Timers_Kill(WindowTimers& timers, unsigned id) {
  if (id == 0) return;
  for (HostTimer& t : timers.slots)
    if (t.id == id) t = HostTimer();
}

void Timers_KillAll(WindowTimers& timers) { timers = WindowTimers(); }

bool Timers_Has(const WindowTimers& timers, unsigned id) {
  if (id == 0) return false;
  for (const HostTimer& t : timers.slots)
    if (t.id == id) return true;
  return false;
}

unsigned Timers_TakeDue(WindowTimers& timers, std::uint32_t now) {
  for (HostTimer& t : timers.slots) {
    if (t.id == 0 || !Reached(now, t.due)) continue;
    // Counted from now, not from the old due time: a 100 ms timer due at 1000 but taken at 1350 is
    // next due at 1450.
    t.due = now + t.periodMs;
    return t.id;
  }
  return 0;
}

int Timers_Until(const WindowTimers& timers, std::uint32_t now) {
  int wait = -1;
  for (const HostTimer& t : timers.slots) {
    if (t.id == 0) continue;
    std::int32_t left = static_cast<std::int32_t>(t.due - now);
    if (left < 0) left = 0;
    if (wait < 0 || left < wait) wait = left;
  }
  return wait;
}
