// When a running full-screen saver closes. Pure rules, so the tests need no
// window: any key or mouse button, deactivation, and the pointer moving more
// than a few pixels from where it rested as the saver showed. Mouse moves
// may arrive merged, so the distance is measured from there, not from the
// previous move.
#pragma once

#include <cstdint>

// A move of this many pixels or fewer on both axes is a jiggle of the desk.
constexpr int kCloseMoveDistance = 4;

inline bool PointerMovedFar(int startX, int startY, int x, int y) {
  const int dx = x - startX, dy = y - startY;
  return dx > kCloseMoveDistance || dx < -kCloseMoveDistance || dy > kCloseMoveDistance ||
         dy < -kCloseMoveDistance;
}

// For this long after the start, a move only shifts where the pointer counts
// as resting: the start itself can bring a late pointer warp or a mouse still
// sliding, which must not end the saver the moment it appears.
constexpr std::uint32_t kPointerSettleMs = 500;

struct PointerWatch {
  std::uint32_t startMs = 0;
  int x = 0, y = 0;  // where the pointer rests
};

inline bool PointerCloses(PointerWatch& watch, std::uint32_t nowMs, int x, int y) {
  if (nowMs - watch.startMs < kPointerSettleMs) {  // unsigned: a tick count that wraps still works
    watch.x = x;
    watch.y = y;
    return false;
  }
  return PointerMovedFar(watch.x, watch.y, x, y);
}
