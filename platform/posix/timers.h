// Window timers for the hosts whose window system has none (X11, Wayland,
// the headless host): one record and one rule, the platform's own. A timer
// needs a nonzero id, and setting an id again restarts it; a period shorter
// than the platform's shortest, 10 ms, is raised to it; a timer that fell
// behind fires once, not once per missed period, as coalesced timer
// messages do.
#pragma once

#include <cstdint>

constexpr unsigned kShortestTimerMs = 10;
constexpr int kWindowTimers = 4;

struct HostTimer {
  unsigned id = 0;  // 0: the slot is free
  unsigned periodMs = 0;
  std::uint32_t due = 0;  // tick count when it fires next
};

struct WindowTimers {
  HostTimer slots[kWindowTimers];
};

// Answers id, or 0 when id is 0 or every slot is taken.
unsigned Timers_Set(WindowTimers& timers, unsigned id, unsigned periodMs, std::uint32_t now);
void Timers_Kill(WindowTimers& timers, unsigned id);
void Timers_KillAll(WindowTimers& timers);
bool Timers_Has(const WindowTimers& timers, unsigned id);
// The id of a timer that is due at now, which then starts its next period
// from now; 0 when none is due. Call until it answers 0.
unsigned Timers_TakeDue(WindowTimers& timers, std::uint32_t now);
// Milliseconds from now until the next timer is due (0 when one is due
// already), or -1 when no timer is set.
int Timers_Until(const WindowTimers& timers, std::uint32_t now);
