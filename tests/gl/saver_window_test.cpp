#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/fireworks_fixture.h"
#include "fireworks/directions.h"
#include "fireworks/tables.h"
#include "frame/frame_loop.h"
#include "gl/saver_fixture.h"
#include "landscape/mesh_builder.h"
#include "landscape/terrain.h"
#include "math/random.h"
#include "saver/settings.h"

namespace {

using SaverStart = SaverWindowTest;

TEST_F(SaverStart, FullScreenOverridesTheRendererState) {
  HWND window = Start(640, 480);
  EXPECT_FALSE(saver.previewMode);
  ASSERT_NE(renderer.context.rc, nullptr);
  EXPECT_EQ(renderer.context.dc, saver.windowDC);
  EXPECT_EQ(renderer.request.colorBits, 32);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  ExpectColour(GL_COLOR_CLEAR_VALUE, 0, 0, 0, 1);
  // The rest of the Renderer's state stays.
  EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_EQ(GetInt(GL_FOG_MODE), GL_LINEAR);

  EXPECT_EQ(saver.timerId, 1u);
  EXPECT_TRUE(Headless_HasTimer(window, 1));
  EXPECT_EQ(Headless_CursorCount(), -1);
  EXPECT_EQ(Headless_MessageBoxCount(), 0);
  int width = 0, height = 0;
  Dc_GetBitmapSize(saver.previewDC, &width, &height);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 100);
}

// Full-screen start-up draws in a fixed order: the offset table from the
// generator's state at program start, then the seed from the tick count, the
// launch phase, the terrain, and one unused draw before the first shell.
TEST_F(SaverStart, StartUpDrawsInOrder) {
  const Mesh emptyTerrain(22000), emptyGlow, emptyObject(10000);
  CopyTo(emptyTerrain, terrainMesh);
  CopyTo(emptyGlow, glowMesh);
  CopyTo(emptyObject, objectMesh);
  const std::uint32_t tick = 4321;
  Headless_SetClock(tick);
  seedRandom(1);  // the generator as the program starts
  Start(320, 240, 0, 0, "[param]\nland=1\n");
  const std::uint32_t after = randomState();
  ASSERT_EQ(quality.terrainDetail, 30);

  seedRandom(1);
  for (int i = 0; i < 3; ++i) {
    const Vec3 direction = randomDirection();
    const Vec3 want = direction * randomRange(0, 1);
    EXPECT_EQ(randomOffsets[i].x, want.x) << i;
    EXPECT_EQ(randomOffsets[i].z, want.z) << i;
  }
  seedRandom(tick);
  EXPECT_EQ(frameState.launchPhase, randomRange(0, kTwoPi));
  // The terrain's first displacement, which ends at grid point (8, 0).
  EXPECT_EQ(terrainMesh.vertices[8].position.y, (random01() - 0.5f) * 2.0f);
  // Heights of four doubling passes from 3 points a side, two for each of
  // the 51 leaves and each of the 100 placements.
  const int terrainDraws = (25 - 9) + (81 - 25) + (289 - 81) + (1089 - 289) + 2 * 51 + 2 * 100;
  EXPECT_EQ(drawsBetween(tick, after, 5000), 1 + terrainDraws + 1);

  CopyTo(emptyTerrain, terrainMesh);
  CopyTo(emptyGlow, glowMesh);
  CopyTo(emptyObject, objectMesh);
  for (LightRecord& l : renderer.lights) l = LightRecord{};
}

// A size of 0 x 0 stands for a window that covers the whole screen; preview is the mode expected
// on an 800 x 600 screen.
struct ModeCase {
  int previewWidth, previewHeight;
  bool preview;
};

// GoogleTest finds this overload through the type's namespace and uses it to describe the case in
// its output, so it has to stay in the same namespace as the type.
void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << (c.previewWidth ? std::to_string(c.previewWidth) + "x" + std::to_string(c.previewHeight) : "screen")
       << (c.preview ? " preview" : " full screen");
}

class SaverMode : public SaverWindowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SaverMode, EitherEdgeAtTheScreensMakesFullScreen) {
  const ModeCase& c = GetParam();
  Start(800, 600, c.previewWidth, c.previewHeight);
  EXPECT_EQ(saver.previewMode, c.preview);
  // Both modes load the preview picture; only full screen has a context.
  EXPECT_NE(saver.previewBitmap, nullptr);
  EXPECT_NE(saver.previewDC, nullptr);
  EXPECT_EQ(renderer.context.rc == nullptr, c.preview);
  EXPECT_EQ(saver.windowDC == nullptr, c.preview);
  EXPECT_EQ(Headless_CursorCount(), c.preview ? 0 : -1);
  EXPECT_TRUE(Headless_HasTimer(window_, 1));
  // Its period is 50 ms in both modes.
  Headless_Validate(window_);
  Headless_AdvanceClock(49);
  EXPECT_EQ(Headless_FireDueTimers(window_), 0);
  Headless_AdvanceClock(1);
  EXPECT_EQ(Headless_FireDueTimers(window_), 1);
  EXPECT_TRUE(Headless_IsInvalid(window_));
}

INSTANTIATE_TEST_SUITE_P(Rects, SaverMode,
                         ::testing::Values(ModeCase{0, 0, false},      // the whole screen
                                           ModeCase{800, 500, false},  // right edge only
                                           ModeCase{700, 600, false},  // bottom only
                                           ModeCase{565, 317, true}, ModeCase{799, 599, true},
                                           ModeCase{900, 500, true}));  // wider: equal edges only

struct ViewportCase {
  int screenWidth, screenHeight;
  bool half;
  int x, y, width, height;
};

void PrintTo(const ViewportCase& c, std::ostream* out) {
  *out << c.screenWidth << "x" << c.screenHeight << (c.half ? " half" : "");
}

class SaverViewport : public SaverWindowTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(SaverViewport, DrawingAreaIsCentred) {
  const ViewportCase& c = GetParam();
  Start(c.screenWidth, c.screenHeight, 0, 0, c.half ? "[param]\nhalf=1\n" : "[param]\nhalf=0\n");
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

INSTANTIATE_TEST_SUITE_P(Screens, SaverViewport,
                         ::testing::Values(ViewportCase{1024, 768, false, 0, 0, 1024, 768},
                                           ViewportCase{1024, 768, true, 150, 112, 724, 543},
                                           // odd margins, 301 and 226
                                           ViewportCase{1025, 769, true, 150, 113, 724, 543},
                                           ViewportCase{640, 480, true, 94, 70, 452, 339},
                                           // 1366 x 0.70721 = 966.05; 1/sqrt(2) would give 965
                                           ViewportCase{1366, 768, true, 200, 112, 966, 543}));

struct QualityCase {
  const char* file;
  int launchDivisor, shellComplexity, terrainDetail;
  float size;
};

void PrintTo(const QualityCase& c, std::ostream* out) {
  // The header line is 8 characters long, so "detail=0" is what remains. The empty string is
  // caught first, so the pointer never moves past its end.
  std::string file = *c.file ? c.file + 8 : "no file";  // past "[param]\n"
  if (!file.empty() && file.back() == '\n') file.pop_back();
  *out << file;
}

class SaverQuality : public SaverWindowTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(SaverQuality, ProfileFollowsDetail) {
  const QualityCase& c = GetParam();
  quality.particleSizeScale = 5;  // creation starts from the base value
  Start(800, 600, 400, 300, c.file);
  EXPECT_EQ(quality.launchDivisor, c.launchDivisor);
  EXPECT_EQ(quality.shellComplexity, c.shellComplexity);
  EXPECT_EQ(quality.terrainDetail, c.terrainDetail);
  EXPECT_EQ(quality.particleSizeScale, c.size);
}

INSTANTIATE_TEST_SUITE_P(Details, SaverQuality,
                         ::testing::Values(QualityCase{"[param]\ndetail=0\n", 10, 2, 20, 0.10714286f},
                                           QualityCase{"[param]\ndetail=1\n", 10, 2, 20, 0.10714286f},
                                           QualityCase{"", 10, 3, 30, 0.10714286f},
                                           QualityCase{"[param]\ndetail=3\n", 20, 3, 40, 0.10714286f},
                                           QualityCase{"[param]\ndetail=4\n", 20, 6, 60, 0.096428573f},
                                           QualityCase{"[param]\ndetail=7\n", 20, 6, 60, 0.096428573f}));

struct PreviewCase {
  int width, height;
};

void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class SaverPreview : public SaverWindowTest, public ::testing::WithParamInterface<PreviewCase> {};

// The picture lands at (25, 10) whatever the window's size, clipped by it.
TEST_P(SaverPreview, PaintCopiesThePictureAndSleeps) {
  const PreviewCase& c = GetParam();
  HWND window = Start(800, 600, c.width, c.height);
  ASSERT_TRUE(saver.previewMode);
  const std::uint32_t before = Sys_Milliseconds();
  EXPECT_EQ(ScreenSaverProc(window, WM_PAINT, 0, 0), 0);
  EXPECT_EQ(Sys_Milliseconds() - before, 10u);
  EXPECT_EQ(Headless_SwapCount(), 0u);
  EXPECT_TRUE(Headless_IsInvalid(window));  // never validated

  int width = 0, height = 0;
  const std::uint8_t* surface = Headless_SurfacePixels(window, &width, &height);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(width, c.width);
  int lit = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = surface + 3 * (y * width + x);
      const std::uint32_t shown = p[0] | p[1] << 8 | p[2] << 16;
      const bool inside = x >= 25 && x < 125 && y >= 10 && y < 110;
      const std::uint32_t expected = inside ? Dc_GetPixel(saver.previewDC, x - 25, y - 10) : 0;
      ASSERT_EQ(shown, expected) << x << "," << y;
      lit += shown != 0;
    }
  EXPECT_GT(lit, 0);  // the picture is not all black
}

INSTANTIATE_TEST_SUITE_P(Windows, SaverPreview,
                         ::testing::Values(PreviewCase{152, 112}, PreviewCase{80, 60}, PreviewCase{565, 317}));

using SaverRun = SaverWindowTest;

TEST_F(SaverRun, FullScreenPaintRunsAFrameAndTimerOnlyInvalidates) {
  HWND window = Start(320, 240);
  EXPECT_EQ(ScreenSaverProc(window, WM_PAINT, 0, 0), 0);
  EXPECT_EQ(Headless_SwapCount(), 1u);
  EXPECT_TRUE(Headless_IsInvalid(window));  // never validated
  Headless_Validate(window);
  const std::uint32_t before = Sys_Milliseconds();
  EXPECT_EQ(ScreenSaverProc(window, WM_TIMER, 7, 0), 1);
  EXPECT_TRUE(Headless_IsInvalid(window));
  EXPECT_EQ(Headless_SwapCount(), 1u);
  EXPECT_EQ(Sys_Milliseconds(), before);
}

TEST_F(SaverRun, OtherMessagesGoToTheDefaultProcedure) {
  HWND window = Start(800, 600, 152, 112);
  const std::uint32_t before = Sys_Milliseconds();
  Headless_SetDefaultAnswer(77);
  for (unsigned message : {unsigned{WM_CLOSE}, 4242u}) {
    const int calls = Headless_DefaultCalls(nullptr);
    EXPECT_EQ(ScreenSaverProc(window, message, 3, 9), 77) << message;  // its answer
    HeadlessDefaultCall last{};
    EXPECT_EQ(Headless_DefaultCalls(&last), calls + 1) << message;
    EXPECT_EQ(last.window, window);
    EXPECT_EQ(last.message, message);
    EXPECT_EQ(last.wParam, 3u);
    EXPECT_EQ(last.lParam, 9);
  }
  // The four messages the saver handles are not passed on.
  const int calls = Headless_DefaultCalls(nullptr);
  ScreenSaverProc(window, WM_TIMER, 1, 0);
  ScreenSaverProc(window, WM_PAINT, 0, 0);
  EXPECT_EQ(Headless_DefaultCalls(nullptr), calls);
  EXPECT_EQ(Sys_Milliseconds(), before + 10);  // the preview's paint sleeps 10 ms
  EXPECT_EQ(saver.destroyCount, 0);
}

class SaverDestroy : public SaverWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaverDestroy, EachResourceIsReleasedOnceAndLaterDestructionsComplain) {
  const bool preview = GetParam();
  HWND window = preview ? Start(320, 240, 152, 112) : Start(320, 240);
  ASSERT_EQ(saver.previewMode, preview);
  const int cursor = Headless_CursorCount();
  for (int round = 1; round <= 3; ++round) {
    EXPECT_EQ(ScreenSaverProc(window, WM_DESTROY, 0, 0), 0);
    EXPECT_EQ(saver.destroyCount, round);
    EXPECT_EQ(Headless_MessageBoxCount(), round - 1);
    if (round > 1) {
      EXPECT_STREQ(Headless_LastMessageBox(), "Application: Destroy error");
    }
    // Released handles are cleared, so later rounds release nothing again.
    EXPECT_EQ(saver.previewDC, nullptr);
    EXPECT_EQ(saver.previewBitmap, nullptr);
    EXPECT_EQ(saver.windowDC, nullptr);
    // A full-screen timer ends with its window.
    EXPECT_EQ(Headless_HasTimer(window, 1), !preview);
    EXPECT_EQ(Headless_CursorCount(), cursor + round);
    int exitCode = -1;
    EXPECT_TRUE(Headless_QuitPosted(&exitCode));
    EXPECT_EQ(exitCode, 0);
  }
  // The context outlives the window: the Renderer deletes it at exit.
  EXPECT_EQ(renderer.context.rc == nullptr, preview);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaverDestroy, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Preview" : "FullScreen";
                         });

}  // namespace
