#include "frame/frame_loop.h"

#include <cmath>

#include "fireworks/designer.h"
#include "fireworks/pool.h"
#include "fireworks/update.h"
#include "frame/camera.h"
#include "frame/frame_meter.h"
#include "landscape/mesh_builder.h"
#include "landscape/terrain.h"
#include "math/pose.h"
#include "render/draw_switches.h"
#include "render/gl.h"
#include "render/mesh_draw.h"
#include "render/renderer.h"
#include "saver/settings.h"

FrameState frameState;

namespace {

constexpr std::uint32_t kFrameMs = 12;

void MoveCamera(FrameState& frame, float dt) {
  cameraOrbit.azimuth += dt * 0.049087383f;  // one turn in 128 s
  // The radius follows the clock before its wrap: period 120 s, 10 to 40.
  cameraOrbit.radius = 25.0f + 15.0f * std::sin(frame.bobClock * 0.052359875f);
  if (frame.bobClock > 120.0f) frame.bobClock -= 120.0f;
  frame.tiltClock += dt * 0.004f;  // period 250 s
  if (frame.tiltClock > 1.0f) frame.tiltClock -= 1.0f;
  // From level with the orbit centre up to 30 degrees above it.
  cameraOrbit.polar = kHalfPi - (std::sin(frame.tiltClock * kTwoPi) + 1.0f) * 0.5f * 0.52359875f;
  clampOrbit(cameraOrbit);
  cameraPose.position = Vec3(0, 12, 0) + orbitOffset(cameraOrbit);
  lookAt(cameraPose, Vec3(0, 10, 0));
}

void DrawLandscape() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  // Fog start stays where the terrain build left it; the colour is the
  // background that BeginFrame gave it. The end, 40 + 2/3 of the terrain's
  // side, is rounded once: 53.333332 (rounding the product too gives 53.333336).
  const double fogEnd = 40.0 + kTerrainSide * static_cast<double>(0.6666667f);
  glFogf(GL_FOG_END, static_cast<float>(fogEnd));
  glFogi(GL_FOG_MODE, GL_LINEAR);

  SetSurfaceFlags(terrainMesh, true, false, true);
  DrawMeshStrips(landscapePose, cameraPose, terrainMesh);
  const int placed = placementCount < kPlacements ? placementCount : kPlacements;
  for (int i = 0; i < placed; ++i) DrawMeshTriangles(placements[i], cameraPose, objectMesh);

  // The glow copy is drawn additively with the landscape light black, so
  // only the rising shells' lights add to the ground. A landscape light that
  // found the table full is not in use, and both SetLight calls do nothing.
  LightRecord light;
  GetLight(renderer, landscapeLight, light);
  light.colour = Color4(0, 0, 0, 0);
  SetLight(renderer, landscapeLight, light);
  DrawMeshStrips(landscapePose, cameraPose, glowMesh);
  const float grey = 0.2f * settings.gamma * 0.1f;
  light.colour = Color4(grey, grey, grey, 1.0f);
  SetLight(renderer, landscapeLight, light);
}

void LoadViewTransform() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const Mat4 view = viewMatrix(cameraPose);
  glMultMatrixf(view.m);
  glTranslatef(-cameraPose.position.x, -cameraPose.position.y, -cameraPose.position.z);
}

void PaceLaunches(FrameState& frame) {
  frame.launchedThisFrame = false;
  const float interval = ((std::sin(frame.launchPhase) + 1.0f) * 0.5f * 20.0f + 10.0f) / quality.launchDivisor;
  if (!(frame.launchTimer > interval)) return;
  frame.launchTimer = 0.0f;
  frame.launchCount += 1;
  DesignShell();
  Launch(particlePool, shellRing.recipes[shellRing.index].rocket);
  if (frame.launchCount == 8 && !frameMeter.keepText) SetDisplay(frameMeter, false, 1000);
  frame.launchedThisFrame = true;
}

}  // namespace

int RenderFrame(HDC windowDC) {
  FrameState& frame = frameState;
  frame.frameStart = Sys_Milliseconds();

  // After a long stop the meter reports the whole gap; the simulation and the
  // clocks below take at most kMaxFrameStep of it, so the trails do not shed
  // a particle per interval for minutes.
  float dt = Tick(frameMeter, windowDC);
  if (dt > kMaxFrameStep) dt = kMaxFrameStep;
  frame.dt = dt;

  frame.launchTimer += (1.0f - 0.7f * (slowLaunch ? 1.0f : 0.0f)) * dt;
  frame.bobClock += dt;
  MoveCamera(frame, dt);
  frame.launchPhase += dt * 0.1f;
  if (frame.launchPhase > kTwoPi) frame.launchPhase -= kTwoPi;

  SetBackground(renderer, Color4(0, 0, 0, 0));
  BeginFrame(renderer);
  if (settings.land && !drawOmissions.landscape) {
    DrawLandscape();
    // The rasteriser's threads fill the ground while the particles are built.
    if (drawShortcuts.flushEarly) glFlush();
  }
  LoadViewTransform();
  UpdateAndDraw(dt, cameraPose);
  EndFrame(renderer);

  // After the swap, so designing and launching fall into this frame's sleep.
  PaceLaunches(frame);

  const std::uint32_t elapsed = Sys_Milliseconds() - frame.frameStart;
  if (elapsed < kFrameMs) Sys_Sleep(kFrameMs - elapsed);
  return 1;
}
