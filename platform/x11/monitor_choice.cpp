/*
 * One pass keeps the best candidate so far: empty rectangles, those that miss the window's centre
 * and those smaller than the window drop out in turn, and the whole screen is the fallback.
 */
#include "platform/x11/monitor_choice.h"

namespace {

int Width(const HostRect& r) { return r.right - r.left; }
int Height(const HostRect& r) { return r.bottom - r.top; }

}  // namespace

HostRect ChooseMonitor(const HostRect* monitors, int count, const HostRect& window, const HostRect& screen) {
  // Doubled, so that an odd size has an exact centre.
  const long centreX2 = long(window.left) + window.right;
  const long centreY2 = long(window.top) + window.bottom;
  const HostRect* best = nullptr;
  for (int i = 0; i < count; ++i) {
    const HostRect& m = monitors[i];
    if (Width(m) <= 0 || Height(m) <= 0) continue;
    if (centreX2 < 2L * m.left || centreX2 >= 2L * m.right || centreY2 < 2L * m.top || centreY2 >= 2L * m.bottom)
      continue;
    if (Width(window) > Width(m) || Height(window) > Height(m)) continue;
    // The strict comparison keeps the earlier of two equal areas.
    if (!best || long(Width(m)) * Height(m) < long(Width(*best)) * Height(*best)) best = &m;
  }
  return best ? *best : screen;
}
