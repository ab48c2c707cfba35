// How far the pointer may move before a full-screen saver closes.
#include <gtest/gtest.h>

#include "platform/win32/close_rules.h"

namespace {

struct MoveCase {
  int dx, dy;
  bool closes;
};

class PointerMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PointerMoveTest, ClosesOnlyBeyondAFewPixels) {
  const MoveCase& c = GetParam();
  // Measured from the start, wherever that is on the screen.
  for (const int startX : {0, 700}) {
    EXPECT_EQ(PointerMovedFar(startX, 300, startX + c.dx, 300 + c.dy), c.closes)
        << c.dx << "," << c.dy << " from " << startX;
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, PointerMoveTest,
                         ::testing::Values(MoveCase{0, 0, false}, MoveCase{2, -2, false},
                                           MoveCase{kCloseMoveDistance, kCloseMoveDistance, false},
                                           MoveCase{-kCloseMoveDistance, -kCloseMoveDistance, false},
                                           MoveCase{kCloseMoveDistance + 1, 0, true},
                                           MoveCase{0, -kCloseMoveDistance - 1, true},
                                           MoveCase{-200, 150, true}));

}  // namespace
