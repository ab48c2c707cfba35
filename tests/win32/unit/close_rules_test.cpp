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

// Moves while the saver settles only shift the resting place; afterwards
// the distance counts from the last of them.
struct SettleCase {
  const char* name;
  std::uint32_t startMs;
  std::uint32_t moveMs;  // a move of 200 pixels at this time
  bool moveCloses;
};

class PointerSettleTest : public ::testing::TestWithParam<SettleCase> {};

TEST_P(PointerSettleTest, MovesWhileSettlingShiftTheRestingPlace) {
  const SettleCase& c = GetParam();
  PointerWatch watch{c.startMs, 100, 100};
  EXPECT_EQ(PointerCloses(watch, c.moveMs, 300, 100), c.moveCloses);
  if (c.moveCloses) return;
  EXPECT_FALSE(PointerCloses(watch, c.startMs + kPointerSettleMs, 302, 98)) << "a jiggle after settling";
  EXPECT_TRUE(PointerCloses(watch, c.startMs + kPointerSettleMs + 1, 310, 100)) << "a move after settling";
}

INSTANTIATE_TEST_SUITE_P(
    Times, PointerSettleTest,
    ::testing::Values(SettleCase{"AtTheStart", 1000, 1000, false},
                      SettleCase{"JustBeforeSettled", 1000, 1000 + kPointerSettleMs - 1, false},
                      SettleCase{"OnceSettled", 1000, 1000 + kPointerSettleMs, true},
                      SettleCase{"AcrossTheTickWrap", 0xFFFFFF00u, 0xFFFFFF00u + 300, false}),
    [](const ::testing::TestParamInfo<SettleCase>& info) { return info.param.name; });

}  // namespace
