// When the pointer's motion closes a full-screen saver, the same on every
// host: a move of more than a few pixels on either axis from where the
// pointer rested. Hands resting on a desk jiggle the mouse, and moves may
// arrive merged, so the distance is measured from the rest, not from the
// previous move.
#pragma once

// A move of this many pixels or fewer on both axes is a jiggle of the desk.
constexpr int kCloseMoveDistance = 4;

bool PointerMovedFar(int restX, int restY, int x, int y);

// Where the pointer rested when the saver started. A host that can ask at
// the start sets it; one that cannot (the window system reports a motion
// when a window appears under a still pointer) leaves it unknown, and the
// first position then only says where the pointer rests.
struct PointerRest {
  bool known = false;
  int x = 0, y = 0;
};

void PointerRestsAt(PointerRest& rest, int x, int y);
// The pointer is now at x, y (screen pixels): whether that closes the saver.
bool PointerMoveCloses(PointerRest& rest, int x, int y);
