#include "platform/common/close_rules.h"

bool PointerMovedFar(int restX, int restY, int x, int y) {
  const int dx = x - restX, dy = y - restY;
  return dx > kCloseMoveDistance || dx < -kCloseMoveDistance || dy > kCloseMoveDistance || dy < -kCloseMoveDistance;
}

void PointerRestsAt(PointerRest& rest, int x, int y) {
  rest.known = true;
  rest.x = x;
  rest.y = y;
}

bool PointerMoveCloses(PointerRest& rest, int x, int y) {
  if (!rest.known) {
    PointerRestsAt(rest, x, y);
    return false;
  }
  return PointerMovedFar(rest.x, rest.y, x, y);
}
