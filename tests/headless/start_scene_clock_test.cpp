// Start-up at chosen tick counts: only the headless host's simulated clock
// can be set, so these stay out of the Windows build's tests.
#include <gtest/gtest.h>

#include <cstdint>

#include "frame/frame_loop.h"
#include "frame/scene.h"
#include "math/vec.h"
#include "platform/headless/headless.h"
#include "saver/settings.h"

TEST(StartSceneClock, TheLaunchPhaseReachesBothEndsOfTheTurn) {
  const QualityProfile savedQuality = quality;
  // The launch phase is the first draw after the seed, over the whole turn
  // with both ends reachable: ticks whose first draw is 0 and 32767.
  for (int extreme : {0, 32767}) {
    std::uint32_t tick = 1000;
    while (static_cast<int>(((tick * 214013u + 2531011u) >> 16) & 0x7fffu) != extreme) ++tick;
    Headless_SetClock(tick);
    StartScene();
    EXPECT_EQ(frameState.launchPhase, extreme == 0 ? 0.0f : kTwoPi) << "tick " << tick;
    quality = savedQuality;
  }
  Headless_ResetSession();
}
