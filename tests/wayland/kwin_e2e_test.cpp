// korvella-wayland against KWin, KDE Plasma's compositor, on its virtual
// backend: --idle through ext_idle_notifier_v1, which KWin offers besides
// the older KDE idle protocol and the saver takes first. That the saver
// draws is seen by its swap count.
#include <signal.h>

#include <string>

#include "wayland_harness.h"

namespace {

class KwinE2E : public WaylandTest {
 protected:
  CompositorKind Kind() const override { return CompositorKind::Kwin; }
};

TEST_F(KwinE2E, IdleStartsARunAfterTheIdlePeriod) {
  ASSERT_TRUE(LaunchCounted({"--idle", "2"}));
  EXPECT_FALSE(PollUntil([&] { return Swaps() > 0; }, 1600)) << "a run started before the seat was idle";
  EXPECT_TRUE(PollUntil([&] { return Swaps() >= 20 || !korvella.Running(); }, kStartMs))
      << "no run after 2 s of idleness; " << korvella.Stderr();
  EXPECT_TRUE(korvella.Running()) << korvella.Stderr();
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(5000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
  EXPECT_EQ(korvella.Stderr(), "");
}

}  // namespace
