// How far the pointer may move before a full-screen saver closes, on every host.
#include <gtest/gtest.h>

#include "platform/common/close_rules.h"

namespace {

struct MoveCase {
  int dx, dy;
  bool closes;
};
// The case's own words in its test's name, where the bytes would show the
// padding after `closes`, which differs from build to build.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.dx << "," << c.dy << (c.closes ? " closes" : " stays"); }

class PointerMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PointerMove, ClosesOnlyBeyondAFewPixels) {
  const MoveCase& c = GetParam();
  // Measured from the start, wherever that is on the screen.
  for (const int startX : {0, 700}) {
    EXPECT_EQ(PointerMovedFar(startX, 300, startX + c.dx, 300 + c.dy), c.closes)
        << c.dx << "," << c.dy << " from " << startX;
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, PointerMove,
                         ::testing::Values(MoveCase{0, 0, false}, MoveCase{2, -2, false},
                                           MoveCase{kCloseMoveDistance, kCloseMoveDistance, false},
                                           MoveCase{-kCloseMoveDistance, -kCloseMoveDistance, false},
                                           MoveCase{kCloseMoveDistance + 1, 0, true},
                                           MoveCase{0, -kCloseMoveDistance - 1, true}, MoveCase{-200, 150, true},
                                           // Each direction alone, in pixels, so that the
                                           // distance itself is pinned too.
                                           MoveCase{-4, 0, false}, MoveCase{0, 4, false}, MoveCase{-5, 0, true},
                                           MoveCase{5, 0, true}, MoveCase{0, -5, true}, MoveCase{0, 5, true}));

// A host that could not ask where the pointer rests learns it from the first
// position it hears of; one that asked measures every move from there.
TEST(PointerRest, TheFirstPositionOnlySaysWhereAnUnknownPointerRests) {
  PointerRest unknown;
  EXPECT_FALSE(PointerMoveCloses(unknown, 500, 400));
  EXPECT_FALSE(PointerMoveCloses(unknown, 500 + kCloseMoveDistance, 400 - kCloseMoveDistance));
  EXPECT_TRUE(PointerMoveCloses(unknown, 500 + kCloseMoveDistance + 1, 400));

  PointerRest asked;
  PointerRestsAt(asked, 0, 0);
  EXPECT_TRUE(PointerMoveCloses(asked, 500, 400));
}

}  // namespace
