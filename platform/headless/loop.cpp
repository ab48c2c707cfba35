// The messages the host delivers and the default procedure. The tool or test
// that drives the saver is the loop: it paints while the window is invalid
// and fires the timers that the simulated clock made due.
#include "platform/headless/headless_local.h"

int Headless_FireDueTimers(HWND window) {
  if (!window) return 0;
  int fired = 0;
  while (unsigned id = Timers_TakeDue(window->timers, session.tick)) {
    ++fired;
    ScreenSaverProc(window, WM_TIMER, id, 0);
  }
  return fired;
}

// Nothing here needs the platform's default handling; the call is noted for tests.
LRESULT DefScreenSaverProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  ++session.defaultCalls;
  session.lastDefault = HeadlessDefaultCall{window, message, wParam, lParam};
  return session.defaultAnswer;
}

void Headless_SetDefaultAnswer(LRESULT answer) { session.defaultAnswer = answer; }

int Headless_DefaultCalls(HeadlessDefaultCall* last) {
  if (last) *last = session.lastDefault;
  return session.defaultCalls;
}
