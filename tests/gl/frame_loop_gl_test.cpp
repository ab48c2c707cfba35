// Whole frames on the headless host: clocks, camera, launch pacing, frame
// pacing, the landscape pass's GL state and the cap on long steps.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "fireworks/designer.h"
#include "fireworks/pool.h"
#include "frame/frame_loop.h"
#include "frame/frame_meter.h"
#include "gl/saver_fixture.h"
#include "landscape/mesh_builder.h"
#include "landscape/terrain.h"
#include "math/pose.h"
#include "platform/headless/headless.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "saver/settings.h"

// Heap allocations made by code linked into this executable (the saver and
// the host), counted while a test asks for it. The GL driver allocates
// inside its own library as it pleases; those calls come from outside.
extern "C" char __executable_start;
extern "C" char etext;

namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size, const void* caller) {
  if (countingAllocations && caller >= &__executable_start && caller < &etext) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  std::abort();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __builtin_return_address(0));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// GL state calls seen during a frame, split at the particle pass: the pool's
// frameTime, which the pass writes first, is a sentinel until then, and the
// swap closes it. The executable's definitions take the place of the
// library's for the saver code linked into it.
enum Phase { kBeforeParticles, kInParticlePass, kAfterSwap };

struct StateCall {
  enum Function { Enable, Fog, Shade, Begin, Diffuse } function;
  GLenum name;
  float value;  // a light's diffuse: its brightest component
  Phase phase;
};

struct StateRecorder {
  bool on = false;
  bool swapped = false;
  std::vector<StateCall> calls;
  Phase phase() const {
    if (swapped) return kAfterSwap;
    return particlePool.frameTime < 0 ? kBeforeParticles : kInParticlePass;
  }
  void add(StateCall::Function f, GLenum name, float value) {
    if (on) calls.push_back({f, name, value, phase()});
  }
} recorder;

template <typename Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
void glEnable(GLenum cap) {
  static const auto real = Real<void (*)(GLenum)>("glEnable");
  recorder.add(StateCall::Enable, cap, 0);
  real(cap);
}
void glFogf(GLenum name, GLfloat value) {
  static const auto real = Real<void (*)(GLenum, GLfloat)>("glFogf");
  recorder.add(StateCall::Fog, name, value);
  real(name, value);
}
void glFogi(GLenum name, GLint value) {
  static const auto real = Real<void (*)(GLenum, GLint)>("glFogi");
  recorder.add(StateCall::Fog, name, static_cast<float>(value));
  real(name, value);
}
void glBegin(GLenum mode) {
  static const auto real = Real<void (*)(GLenum)>("glBegin");
  recorder.add(StateCall::Begin, mode, 0);
  real(mode);
}
void glShadeModel(GLenum mode) {
  static const auto real = Real<void (*)(GLenum)>("glShadeModel");
  recorder.add(StateCall::Shade, mode, 0);
  real(mode);
}
void glLightfv(GLenum light, GLenum name, const GLfloat* values) {
  static const auto real = Real<void (*)(GLenum, GLenum, const GLfloat*)>("glLightfv");
  if (name == GL_DIFFUSE)
    recorder.add(StateCall::Diffuse, light, std::fmax(values[0], std::fmax(values[1], values[2])));
  real(light, name, values);
}
}

// The host calls it inside the swap, after everything was drawn.
void MarkSwap(HDC, void*) {
  if (recorder.on) recorder.swapped = true;
}

namespace {

bool Contains(const std::vector<StateCall>& calls, const StateCall& want) {
  for (const StateCall& c : calls)
    if (c.function == want.function && c.name == want.name && c.value == want.value && c.phase == want.phase)
      return true;
  return false;
}

// A full-screen saver after WM_CREATE, with the frame loop's globals as a
// fresh process has them.
class FrameLoopGl : public SaverWindowTest {
 protected:
  void SetUp() override {
    SaverWindowTest::SetUp();
    ForgetRunState();
  }
  void TearDown() override {
    ForgetRunState();
    SaverWindowTest::TearDown();
  }
  static void ForgetRunState() {
    frameMeter = FrameMeter{};
    frameState = FrameState{};
    slowLaunch = false;
    particlePool.count = 0;
    placementCount = 0;
    for (LightBinding& b : particlePool.lightBindings) b = LightBinding{};
    for (LightRecord& l : renderer.lights) l = LightRecord{};
    // Names of an earlier test's context mean nothing in the next one.
    for (Texture* t : {&glowTexture, &bigGlowTexture, &ringTexture, &groundTexture}) {
      t->uploaded = false;
      t->glName = 0;
    }
  }
  void StartSaver(const char* file = "[param]\nland=0\n") {
    Start(320, 240, 0, 0, file);
    ASSERT_NE(renderer.context.rc, nullptr);
  }

  // Runs frames and returns how far the clock moved over the last one.
  std::uint32_t Frames(int count) {
    std::uint32_t before = 0;
    for (int i = 0; i < count; ++i) {
      before = Sys_Milliseconds();
      EXPECT_EQ(RenderFrame(saver.windowDC), 1);
    }
    return Sys_Milliseconds() - before;
  }

  // One frame with its state calls recorded.
  std::vector<StateCall> RecordFrame() {
    recorder = StateRecorder{};
    recorder.on = true;
    particlePool.frameTime = -1.0f;
    Headless_SetSwapHook(MarkSwap, nullptr);
    Frames(1);
    Headless_SetSwapHook(nullptr, nullptr);
    recorder.on = false;
    EXPECT_GE(particlePool.frameTime, 0.0f);  // the particle pass ran
    return recorder.calls;
  }
};

TEST_F(FrameLoopGl, FirstFrameUsesTheDefaultStep) {
  StartSaver();
  for (bool slow : {false, true}) {
    frameMeter = FrameMeter{};
    frameState = FrameState{};
    slowLaunch = slow;
    Frames(1);
    EXPECT_FLOAT_EQ(frameState.dt, 0.033f);
    EXPECT_FLOAT_EQ(particlePool.frameTime, 0.033f);  // the particles' step too
    EXPECT_NEAR(frameState.launchTimer, slow ? 0.0099f : 0.033f, 1e-7) << slow;
    EXPECT_FLOAT_EQ(frameState.bobClock, 0.033f);
    EXPECT_FLOAT_EQ(frameState.tiltClock, 0.033f * 0.004f);
  }
}

TEST_F(FrameLoopGl, CameraFollowsTheClocks) {
  StartSaver();
  Frames(1);
  frameState.bobClock = 30.0f - 0.012f;            // a quarter period: radius 40
  frameState.tiltClock = 0.25f - 0.012f * 0.004f;  // highest: 30 degrees up
  cameraOrbit.azimuth = 1.0f;
  Frames(1);
  EXPECT_NEAR(cameraOrbit.radius, 40.0f, 1e-4);
  EXPECT_NEAR(cameraOrbit.polar, 1.0471976f, 1e-5);
  EXPECT_NEAR(cameraOrbit.azimuth, 1.0f + 0.012f * 0.049087383f, 1e-6);
  const Vec3 offset = orbitOffset(cameraOrbit);
  EXPECT_NEAR(cameraPose.position.x, offset.x, 1e-5);
  EXPECT_NEAR(cameraPose.position.y, 12.0f + offset.y, 1e-5);
  EXPECT_NEAR(cameraPose.position.z, offset.z, 1e-5);
  // Looking at (0, 10, 0): back points from there to the camera.
  const Vec3 back = normalized(cameraPose.position - Vec3(0, 10, 0));
  EXPECT_NEAR(dot(back, cameraPose.back), 1.0f, 1e-6);

  // The view transform puts the look-at target on the eye's -z axis.
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  const float eye[3] = {m[4] * 10 + m[12], m[5] * 10 + m[13], m[6] * 10 + m[14]};
  EXPECT_NEAR(eye[0], 0, 1e-4);
  EXPECT_NEAR(eye[1], 0, 1e-4);
  EXPECT_LT(eye[2], -1.0f);

  frameState.bobClock = 119.995f;  // wraps after the radius has used it
  Frames(1);
  EXPECT_NEAR(frameState.bobClock, 119.995f + 0.012f - 120.0f, 1e-4);
  // Exactly: the wrapped clock gives a radius a few units in the last place away.
  EXPECT_EQ(cameraOrbit.radius, 25.0f + 15.0f * std::sin((119.995f + 0.012f) * 0.052359875f));
}

// A clock that passes its period in a frame loses one period in that frame.
TEST_F(FrameLoopGl, ClocksWrapByTheirPeriods) {
  StartSaver();
  Frames(1);
  const float dt = 0.012f;
  const struct {
    const char* name;
    float* clock;
    float start, step, period;
  } cases[] = {
      {"tilt", &frameState.tiltClock, 1.0f - 1e-5f, dt * 0.004f, 1.0f},
      {"launch phase", &frameState.launchPhase, kTwoPi - 1e-4f, dt * 0.1f, kTwoPi},
      {"azimuth", &cameraOrbit.azimuth, kTwoPi - 1e-4f, dt * 0.049087383f, kTwoPi},
  };
  for (const auto& c : cases) *c.clock = c.start;
  Frames(1);
  for (const auto& c : cases) EXPECT_NEAR(*c.clock, c.start + c.step - c.period, 1e-5) << c.name;
}

TEST_F(FrameLoopGl, LaunchIntervalFollowsThePhase) {
  StartSaver();
  // With 12 ms frames the timer gains 0.012 in the frame that tests it.
  const struct {
    float phase;
    int divisor;
    float timer;
    bool launches;
  } cases[] = {
      {kPi * 1.5f, 20, 0.480f, false},
      {kPi * 1.5f, 20, 0.490f, true},
      {kHalfPi, 20, 1.480f, false},
      {kHalfPi, 20, 1.490f, true},
      {kHalfPi, 10, 2.980f, false},
      {kHalfPi, 10, 2.990f, true},
      // The timer reaches the interval exactly: not yet past it.
      {kPi * 1.5f, 20, 0.488f, false},
      {kHalfPi, 20, 1.488f, false},
      {kHalfPi, 10, 2.988f, false},
  };
  for (const auto& c : cases) {
    Frames(1);
    quality.launchDivisor = c.divisor;
    slowLaunch = false;                          // the last design may have slowed the timer
    frameState.launchPhase = c.phase - 0.0012f;  // the frame adds dt x 0.1 first
    frameState.launchTimer = c.timer;
    const int launches = frameState.launchCount;
    Frames(1);
    EXPECT_EQ(frameState.launchedThisFrame, c.launches) << c.phase << " " << c.timer;
    EXPECT_EQ(frameState.launchCount, launches + (c.launches ? 1 : 0));
    if (c.launches) {
      EXPECT_EQ(frameState.launchTimer, 0.0f);
      // The rocket of the recipe just designed.
      EXPECT_EQ(particlePool.particles[particlePool.lastSpawned].style, &shellRing.recipes[shellRing.index].rocket);
    }
  }
}

TEST_F(FrameLoopGl, OneLaunchPerFrameAndTheEighthHidesTheRate) {
  StartSaver();
  Frames(1);
  for (int launch = 1; launch <= 10; ++launch) {
    frameState.launchTimer = 100.0f;  // far past any interval
    const int ringIndex = shellRing.index;
    Frames(1);
    EXPECT_EQ(frameState.launchCount, launch);
    EXPECT_EQ(frameState.launchTimer, 0.0f);  // the rest is not carried over
    EXPECT_EQ(shellRing.index, (ringIndex + 1) % kShellRingSize);
    EXPECT_EQ(frameMeter.showText, launch < 8) << launch;
  }
  EXPECT_EQ(frameMeter.windowMs, 1000);
  Frames(1);
  EXPECT_FALSE(frameState.launchedThisFrame);
}

TEST_F(FrameLoopGl, FramesSleepOutTwelveMilliseconds) {
  const struct { std::uint32_t workMs, frameMs; } cases[] = {{0, 12}, {5, 12}, {11, 12}, {12, 12}, {13, 13}, {40, 40}};
  StartSaver();
  Frames(1);
  for (const auto& c : cases) {
    Headless_SetWorkMs(c.workMs);
    EXPECT_EQ(Frames(2), c.frameMs) << c.workMs;
    EXPECT_FLOAT_EQ(frameState.dt, c.frameMs * 0.001f);
    EXPECT_FLOAT_EQ(particlePool.frameTime, frameState.dt);
  }
}

TEST_F(FrameLoopGl, WithoutLandscapeTheLoopEnablesNoLightingDepthOrFog) {
  StartSaver();
  Frames(1);
  for (int i = 0; i < 20; ++i) {
    frameState.launchTimer = 100.0f;
    const std::vector<StateCall> calls = RecordFrame();
    for (const StateCall& c : calls)
      if (c.phase != kInParticlePass && c.function == StateCall::Enable)
        ADD_FAILURE() << "frame " << i << " enabled " << c.name << " outside the particle pass";
  }
  // The recorder does see the particle pass's own state.
  const std::vector<StateCall> calls = RecordFrame();
  EXPECT_TRUE(Contains(calls, {StateCall::Enable, GL_DEPTH_TEST, 0, kInParticlePass}));
  ExpectColour(GL_COLOR_CLEAR_VALUE, 0, 0, 0, 0);
}

TEST_F(FrameLoopGl, LandscapePassStateAndLight) {
  StartSaver("[param]\nland=1\n");
  ASSERT_TRUE(settings.land);
  ASSERT_NE(landscapeLight, kNoLight);
  settings.gamma = 10;
  Frames(1);
  float previous = 0.2f;
  for (int gamma : {10, 15, 15}) {
    settings.gamma = gamma;
    const std::vector<StateCall> calls = RecordFrame();
    for (const StateCall& want : {StateCall{StateCall::Enable, GL_LIGHTING, 0, kBeforeParticles},
                                  StateCall{StateCall::Enable, GL_DEPTH_TEST, 0, kBeforeParticles},
                                  StateCall{StateCall::Shade, GL_SMOOTH, 0, kBeforeParticles},
                                  StateCall{StateCall::Fog, GL_FOG_END, 53.333332f, kBeforeParticles},
                                  StateCall{StateCall::Fog, GL_FOG_MODE, GL_LINEAR, kBeforeParticles},
                                  // the glow copy is the additive one
                                  StateCall{StateCall::Enable, GL_BLEND, 0, kBeforeParticles}})
      EXPECT_TRUE(Contains(calls, want)) << want.name << " " << want.value;
    GLfloat fogStart = 0;
    glGetFloatv(GL_FOG_START, &fogStart);
    EXPECT_EQ(fogStart, 30.0f);  // as the terrain build left it
    const MeshSurface& surface = terrainMesh.surfaces[terrainMesh.currentSurface];
    EXPECT_TRUE(surface.lit);
    EXPECT_TRUE(surface.textured);
    EXPECT_FALSE(surface.blended);
    // The terrain is lit grey, the glow copy with the landscape light black,
    // and the light is grey again for the next frame's terrain: 0.2 at
    // gamma 10, 0.3 at gamma 15.
    const float want = gamma == 10 ? 0.2f : 0.3f;
    std::vector<float> diffuse;
    for (const StateCall& c : calls)
      if (c.function == StateCall::Diffuse && c.name == GL_LIGHT0 + static_cast<GLenum>(landscapeLight) &&
          c.phase == kBeforeParticles)
        diffuse.push_back(c.value);
    ASSERT_EQ(diffuse.size(), 2u);  // the terrain's strips, then the glow copy's
    EXPECT_FLOAT_EQ(diffuse[0], previous);
    EXPECT_EQ(diffuse[1], 0.0f);
    previous = want;
    LightRecord light;
    ASSERT_EQ(GetLight(renderer, landscapeLight, light), 1);
    EXPECT_FLOAT_EQ(light.colour.r, want);
    EXPECT_FLOAT_EQ(light.colour.g, want);
    EXPECT_FLOAT_EQ(light.colour.b, want);
    EXPECT_EQ(light.colour.a, 1.0f);
  }
  // A landscape light that found the table full changes nothing.
  RemoveLight(renderer, landscapeLight);
  landscapeLight = kNoLight;
  Frames(1);
  EXPECT_FALSE(renderer.lights[kNoLight].inUse);
}

// Whatever the background was, every frame clears to transparent black.
TEST_F(FrameLoopGl, EveryFrameSetsTheBackgroundToTransparentBlack) {
  StartSaver();
  for (int i = 0; i < 2; ++i) {
    renderer.background = Color4(0.5f, 0.25f, 0.125f, 1);
    Frames(1);
    EXPECT_EQ(renderer.background.r, 0.0f);
    EXPECT_EQ(renderer.background.a, 0.0f);
    ExpectColour(GL_COLOR_CLEAR_VALUE, 0, 0, 0, 0);
  }
}

// The next shell is designed and launched after the buffer swap.
struct AtSwap {
  int launches = -1, ringIndex = -1, particles = -1;
};
void NoteLaunchState(HDC, void* user) {
  AtSwap& a = *static_cast<AtSwap*>(user);
  a.launches = frameState.launchCount;
  a.ringIndex = shellRing.index;
  a.particles = particlePool.count;
}

TEST_F(FrameLoopGl, TheLaunchComesAfterTheSwap) {
  StartSaver();
  Frames(1);
  AtSwap at;
  Headless_SetSwapHook(NoteLaunchState, &at);
  frameState.launchTimer = 100.0f;
  const int launches = frameState.launchCount, ringIndex = shellRing.index;
  Frames(1);
  Headless_SetSwapHook(nullptr, nullptr);
  ASSERT_EQ(frameState.launchCount, launches + 1);
  EXPECT_EQ(at.launches, launches);
  EXPECT_EQ(at.ringIndex, ringIndex);
  EXPECT_EQ(particlePool.count, at.particles + 1);  // the rocket, not yet drawn
}

// Nothing raises the count of placed objects, but the pass draws any count:
// each placement sends the object mesh triangle by triangle.
TEST_F(FrameLoopGl, PlacedObjectsAreDrawnTriangleByTriangle) {
  StartSaver("[param]\nland=1\n");
  ASSERT_GT(objectMesh.triangleCount, 0);
  resetAxes(placements[0]);
  placements[0].position = Vec3(0, 0, 0);  // the middle of the terrain, in view
  for (int count : {0, 1}) {
    placementCount = count;
    int triangles = 0;
    for (const StateCall& c : RecordFrame())
      triangles += c.function == StateCall::Begin && c.name == GL_TRIANGLES && c.phase == kBeforeParticles;
    EXPECT_EQ(triangles, count * objectMesh.triangleCount) << count << " placement(s)";
  }
}

TEST_F(FrameLoopGl, LongStopIsCappedAtOneSecond) {
  StartSaver();
  // A display in full swing, with rockets and stars shedding trails.
  for (int i = 0; i < 400; ++i) {
    if (i % 40 == 0) frameState.launchTimer = 100.0f;
    Frames(1);
  }
  const FrameState before = frameState;
  const float azimuth = cameraOrbit.azimuth;
  const float timerRate = slowLaunch ? 0.3f : 1.0f;
  Sys_Sleep(10 * 60 * 1000);  // stopped for ten minutes
  Frames(1);
  EXPECT_FLOAT_EQ(frameState.dt, kMaxFrameStep);
  EXPECT_FLOAT_EQ(particlePool.frameTime, kMaxFrameStep);
  EXPECT_NEAR(frameState.bobClock, std::fmod(before.bobClock + 1.0f, 120.0f), 1e-4);
  EXPECT_NEAR(frameState.tiltClock, before.tiltClock + 0.004f, 1e-6);
  EXPECT_NEAR(std::fmod(frameState.launchPhase - before.launchPhase + kTwoPi, kTwoPi), 0.1f, 1e-5);
  EXPECT_NEAR(cameraOrbit.azimuth, azimuth + 0.049087383f, 1e-5);
  if (!frameState.launchedThisFrame) {
    EXPECT_NEAR(frameState.launchTimer, before.launchTimer + timerRate, 1e-5);
  }
  // One second of trails, not ten minutes of them.
  EXPECT_LT(particlePool.count, kPoolCapacity / 2);
  Frames(1);
  EXPECT_FLOAT_EQ(frameState.dt, 0.012f);
}

// Bright pixels of the rate text's two places, read just before the swap.
struct TextPixels {
  HWND window = nullptr;
  int rate = 0;  // x 20..66: the number
  int unit = 0;  // x 70..100: "(fps)"
};

void CountTextPixels(HDC, void* user) {
  TextPixels& t = *static_cast<TextPixels*>(user);
  constexpr int kLeft = 20, kWidth = 81, kTop = 20, kHeight = 16;
  std::uint8_t rgb[kWidth * kHeight * 3];
  const int windowHeight = Win_GetRect(t.window).bottom - Win_GetRect(t.window).top;
  Headless_ReadPixels(kLeft, windowHeight - kTop - kHeight, kWidth, kHeight, rgb);
  t.rate = t.unit = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const int x = kLeft + i % kWidth;
    if (rgb[3 * i] < 200 || rgb[3 * i + 1] < 200 || rgb[3 * i + 2] < 200) continue;
    if (x <= 66) ++t.rate;
    if (x >= 70) ++t.unit;
  }
}

TEST_F(FrameLoopGl, RateTextShowsUntilTheEighthLaunch) {
  StartSaver();
  TextPixels text;
  text.window = window_;
  Headless_SetSwapHook(CountTextPixels, &text);
  Frames(1);  // the meter's first tick draws nothing
  EXPECT_EQ(text.rate + text.unit, 0);
  Frames(1);
  EXPECT_EQ(text.rate, 0);  // no rate before the first second is over
  EXPECT_GT(text.unit, 10);
  int frames = 2;
  while (frameMeter.text[0] == '\0' && frames < 200) frames += Frames(1) > 0;
  EXPECT_EQ(frames, 85);  // 84 frames of 12 ms after the first pass 1000 ms
  EXPECT_STREQ(frameMeter.text, "83.333");
  EXPECT_GT(text.rate, 10);
  EXPECT_GT(text.unit, 10);

  for (int launch = 1; launch <= 8; ++launch) {
    frameState.launchTimer = 100.0f;
    Frames(1);
    EXPECT_GT(text.unit, 10) << launch;  // the launch comes after the swap
  }
  ASSERT_EQ(frameState.launchCount, 8);
  Frames(1);
  EXPECT_EQ(text.rate, 0);
  EXPECT_EQ(text.unit, 0);
  Headless_SetSwapHook(nullptr, nullptr);
}

TEST_F(FrameLoopGl, FramesAtMaximumDoNotAllocate) {
  StartSaver("[param]\ndetail=4\nland=1\n");
  ASSERT_EQ(quality.launchDivisor, 20);
  ASSERT_EQ(quality.shellComplexity, 6);
  ASSERT_TRUE(settings.land);
  for (int i = 0; i < 30; ++i) {
    ScreenSaverProc(window_, WM_PAINT, 0, 0);
    Headless_FireDueTimers(window_);
  }
  const int launchesBefore = frameState.launchCount;
  int mostParticles = 0;
  allocations = 0;
  countingAllocations = true;
  for (int i = 0; i < 300; ++i) {
    if (i % 8 == 0) frameState.launchTimer = 100.0f;  // a busy display
    ScreenSaverProc(window_, WM_PAINT, 0, 0);
    Headless_FireDueTimers(window_);
    if (particlePool.count > mostParticles) mostParticles = particlePool.count;
  }
  countingAllocations = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GE(frameState.launchCount - launchesBefore, 38);
  EXPECT_GT(mostParticles, 1000);
}

}  // namespace
