// When a running full-screen saver closes. Pure rules, so the tests need no
// window: any key or mouse button, deactivation, and the pointer moving more
// than a few pixels from where it was when the saver started. Mouse moves
// may arrive merged, so the distance is measured from the start, not from the
// previous move.
#pragma once

// A move of this many pixels or fewer on both axes is a jiggle of the desk.
constexpr int kCloseMoveDistance = 4;

inline bool PointerMovedFar(int startX, int startY, int x, int y) {
  const int dx = x - startX, dy = y - startY;
  return dx > kCloseMoveDistance || dx < -kCloseMoveDistance || dy > kCloseMoveDistance ||
         dy < -kCloseMoveDistance;
}
