// The window timers of the hosts whose window system has none.
#include <gtest/gtest.h>

#include "platform/posix/timers.h"

namespace {

TEST(WindowTimers, SetNeedsAnIdAndAFreeSlotAndRestartsAnIdSetAgain) {
  WindowTimers timers;
  EXPECT_EQ(Timers_Set(timers, 0, 50, 1000), 0u);
  EXPECT_FALSE(Timers_Has(timers, 0));
  for (unsigned id = 1; id <= kWindowTimers; ++id) EXPECT_EQ(Timers_Set(timers, id, 50, 1000), id);
  EXPECT_EQ(Timers_Set(timers, 99, 50, 1000), 0u);  // every slot taken
  // The same id again takes no slot of its own: it restarts.
  EXPECT_EQ(Timers_Set(timers, 1, 50, 1030), 1u);
  EXPECT_EQ(Timers_TakeDue(timers, 1050), 2u);
  Timers_Kill(timers, 2);
  Timers_Kill(timers, 3);
  Timers_Kill(timers, 4);
  EXPECT_EQ(Timers_TakeDue(timers, 1079), 0u);
  EXPECT_EQ(Timers_TakeDue(timers, 1080), 1u);
}

// The platform's shortest period is 10 ms, written out: a test that asked
// the constant would move with it.
TEST(WindowTimers, ShortPeriodsAreRaisedToTheShortest) {
  const struct {
    unsigned period;
    int until;
  } cases[] = {{0, 10}, {1, 10}, {9, 10}, {10, 10}, {11, 11}};
  for (const auto& c : cases) {
    WindowTimers timers;
    Timers_Set(timers, 7, c.period, 500);
    EXPECT_EQ(Timers_Until(timers, 500), c.until) << c.period;
  }
}

TEST(WindowTimers, ALateTimerFiresOnceAndCountsItsNextPeriodFromNow) {
  WindowTimers timers;
  Timers_Set(timers, 5, 50, 0);
  EXPECT_EQ(Timers_Until(timers, 20), 30);
  EXPECT_EQ(Timers_TakeDue(timers, 49), 0u);
  EXPECT_EQ(Timers_TakeDue(timers, 1000), 5u);  // twenty periods late
  EXPECT_EQ(Timers_TakeDue(timers, 1000), 0u);
  EXPECT_EQ(Timers_Until(timers, 1000), 50);
  Timers_KillAll(timers);
  EXPECT_EQ(Timers_Until(timers, 1000), -1);
}

TEST(WindowTimers, TheTickCountWrapping) {
  WindowTimers timers;
  Timers_Set(timers, 1, 50, 0xFFFFFFF0u);
  EXPECT_EQ(Timers_TakeDue(timers, 0xFFFFFFFFu), 0u);
  EXPECT_EQ(Timers_Until(timers, 0xFFFFFFFFu), 35);
  EXPECT_EQ(Timers_TakeDue(timers, 34), 1u);
}

}  // namespace
