#include <gtest/gtest.h>

#include "gl/saver_fixture.h"
#include "saver/settings.h"

namespace {

using SaverStartTest = SaverWindowTest;

TEST_F(SaverStartTest, FullScreenOverridesTheRendererState) {
  Start(640, 480, HostRect{0, 0, 640, 480});
  EXPECT_FALSE(saver.previewMode);
  ASSERT_NE(renderer.context.rc, nullptr);
  EXPECT_EQ(renderer.context.dc, saver.windowDC);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  ExpectColour(GL_COLOR_CLEAR_VALUE, 0, 0, 0, 1);
  // The rest of the Renderer's state stays.
  EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_EQ(GetInt(GL_FOG_MODE), GL_LINEAR);

  EXPECT_EQ(ProbeCount("SetTimer 1 50"), 1);
  EXPECT_EQ(ProbeCount("LoadBitmap 105"), 1);
  EXPECT_EQ(ProbeCount("SelectBitmap"), 1);
  EXPECT_EQ(ProbeCount("ShowCursor 0"), 1);
  EXPECT_EQ(ProbeCount("Choose 32 32"), 1);
  // The caps context is released; the window's own one is kept.
  EXPECT_EQ(ProbeCount("ReleaseDC window"), 1);
}

struct ModeCase {
  HostRect rect;
  bool preview;
};

class SaverModeTest : public SaverWindowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SaverModeTest, EitherEdgeAtTheScreensMakesFullScreen) {
  const ModeCase& c = GetParam();
  Start(800, 600, c.rect);
  EXPECT_EQ(saver.previewMode, c.preview);
  // Both modes load the preview picture; only full screen has a context.
  EXPECT_EQ(ProbeCount("LoadBitmap 105"), 1);
  EXPECT_NE(saver.previewDC, nullptr);
  EXPECT_EQ(ProbeCount("Choose 32 32"), c.preview ? 0 : 1);
  EXPECT_EQ(ProbeCount("ShowCursor 0"), c.preview ? 0 : 1);
  EXPECT_EQ(renderer.context.rc == nullptr, c.preview);
  EXPECT_EQ(saver.windowDC == nullptr, c.preview);
}

INSTANTIATE_TEST_SUITE_P(Rects, SaverModeTest,
                         ::testing::Values(ModeCase{{0, 0, 800, 600}, false},
                                           ModeCase{{0, 0, 800, 500}, false},  // right edge only
                                           ModeCase{{0, 0, 700, 600}, false},  // bottom only
                                           ModeCase{{0, 0, 565, 317}, true},
                                           ModeCase{{100, 50, 801, 601}, true}));

struct ViewportCase {
  int screenWidth, screenHeight;
  bool half;
  int x, y, width, height;
};

class SaverViewportTest : public SaverWindowTest,
                          public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(SaverViewportTest, DrawingAreaIsCentred) {
  const ViewportCase& c = GetParam();
  Start(c.screenWidth, c.screenHeight, HostRect{0, 0, c.screenWidth, c.screenHeight},
        c.half ? "[param]\nhalf=1\n" : "[param]\nhalf=0\n");
  const int expected[4] = {c.x, c.y, c.width, c.height};
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(saver.viewport[k], expected[k]) << k;
    EXPECT_EQ(viewport[k], expected[k]) << k;
  }
  EXPECT_EQ(renderer.context.width, c.width);
  EXPECT_EQ(renderer.context.height, c.height);
  EXPECT_EQ(saver.rect.right, c.width);
  EXPECT_EQ(saver.rect.bottom, c.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, SaverViewportTest,
                         ::testing::Values(ViewportCase{1024, 768, false, 0, 0, 1024, 768},
                                           ViewportCase{1024, 768, true, 150, 112, 724, 543},
                                           // odd margins, 301 and 226
                                           ViewportCase{1025, 769, true, 150, 113, 724, 543},
                                           ViewportCase{640, 480, true, 94, 70, 452, 339}));

struct QualityCase {
  const char* file;
  int launchDivisor, shellComplexity, terrainDetail;
  float size;
};

class SaverQualityTest : public SaverWindowTest,
                         public ::testing::WithParamInterface<QualityCase> {};

TEST_P(SaverQualityTest, ProfileFollowsDetail) {
  const QualityCase& c = GetParam();
  quality.particleSizeScale = 5;  // creation starts from the base value
  Start(800, 600, HostRect{0, 0, 400, 300}, c.file);
  EXPECT_EQ(quality.launchDivisor, c.launchDivisor);
  EXPECT_EQ(quality.shellComplexity, c.shellComplexity);
  EXPECT_EQ(quality.terrainDetail, c.terrainDetail);
  EXPECT_EQ(quality.particleSizeScale, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Details, SaverQualityTest,
    ::testing::Values(QualityCase{"[param]\ndetail=0\n", 10, 2, 20, 0.10714286f},
                      QualityCase{"[param]\ndetail=1\n", 10, 2, 20, 0.10714286f},
                      QualityCase{"", 10, 3, 30, 0.10714286f},
                      QualityCase{"[param]\ndetail=3\n", 20, 3, 40, 0.10714286f},
                      QualityCase{"[param]\ndetail=4\n", 20, 6, 60, 0.096428573f},
                      QualityCase{"[param]\ndetail=7\n", 20, 6, 60, 0.096428573f}));

using SaverRunTest = SaverWindowTest;

TEST_F(SaverRunTest, PreviewPaintCopiesThePictureAndSleeps) {
  HWND window = Start(800, 600, HostRect{0, 0, 152, 112});
  ProbeClearCalls();
  const std::uint32_t before = Sys_Milliseconds();
  EXPECT_EQ(ScreenSaverProc(window, WM_PAINT, 0, 0), 0);
  EXPECT_EQ(ProbeCount("BitBlt 25 10 100 100 0 0"), 1);
  EXPECT_EQ(ProbeCount("Sleep 10"), 1);
  EXPECT_EQ(Sys_Milliseconds() - before, 10u);
  EXPECT_EQ(ProbeCount("ReleaseDC window"), 1);
  EXPECT_EQ(ProbeCount("Swap"), 0);
}

TEST_F(SaverRunTest, FullScreenPaintRunsAFrameAndTimerOnlyInvalidates) {
  HWND window = Start(320, 240, HostRect{0, 0, 320, 240});
  ProbeClearCalls();
  EXPECT_EQ(ScreenSaverProc(window, WM_PAINT, 0, 0), 0);
  EXPECT_EQ(ProbeCount("Swap"), 1);
  EXPECT_EQ(ProbeCount("Sleep 10"), 0);
  ProbeClearCalls();
  EXPECT_EQ(ScreenSaverProc(window, WM_TIMER, 7, 0), 1);
  ASSERT_EQ(ProbeCalls().size(), 1u);
  EXPECT_EQ(ProbeCalls()[0], "Invalidate erase");
}

TEST_F(SaverRunTest, OtherMessagesGoToTheDefaultProcedure) {
  HWND window = Start(800, 600, HostRect{0, 0, 152, 112});
  const LRESULT expected = DefScreenSaverProc(window, 4242, 3, 9);
  ProbeClearCalls();
  EXPECT_EQ(ScreenSaverProc(window, 4242, 3, 9), expected);
  EXPECT_EQ(ProbeCount("Def 4242"), 1);
  EXPECT_EQ(ProbeCalls().size(), 1u);
}

class SaverDestroyTest : public SaverWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaverDestroyTest, EachResourceIsReleasedOnceAndLaterDestructionsComplain) {
  const bool preview = GetParam();
  HWND window = Start(320, 240, preview ? HostRect{0, 0, 152, 112} : HostRect{0, 0, 320, 240});
  ASSERT_EQ(saver.previewMode, preview);
  for (int round = 1; round <= 3; ++round) {
    ProbeClearCalls();
    EXPECT_EQ(ScreenSaverProc(window, WM_DESTROY, 0, 0), 0);
    const bool first = round == 1;
    EXPECT_EQ(saver.destroyCount, round);
    EXPECT_EQ(ProbeCount("MessageBox owner|Destroy error|Application"), first ? 0 : 1);
    EXPECT_EQ(ProbeCount("KillTimer 1"), first && preview ? 1 : 0);
    EXPECT_EQ(ProbeCount("DeleteMemory"), first ? 1 : 0);
    EXPECT_EQ(ProbeCount("DeleteBitmap"), first ? 1 : 0);
    EXPECT_EQ(ProbeCount("ReleaseDC window"), first && !preview ? 1 : 0);
    EXPECT_EQ(ProbeCount("ShowCursor 1"), 1);
    EXPECT_EQ(ProbeCount("PostQuit 0"), 1);
  }
  // The context outlives the window: the Renderer deletes it at exit.
  EXPECT_EQ(renderer.context.rc == nullptr, preview);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaverDestroyTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Preview" : "FullScreen";
                         });

}  // namespace
