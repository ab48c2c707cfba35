// The landscape's start-up build and its per-frame strip drawing.
#include <benchmark/benchmark.h>

#include "landscape/mesh_builder.h"
#include "landscape/terrain.h"
#include "math/random.h"
#include "render/mesh_draw.h"
#include "render/renderer.h"
#include "saver/settings.h"

#include "platform/headless/headless.h"
#include "render/gl.h"

namespace {

// Puts the meshes and the lights back to their start state, so that a build does not inherit the
// previous one. The empty meshes are static: they are constructed on the first call, and later
// calls pay for the copies alone.
void ResetLandscape() {
  static const Mesh emptyTerrain(22000), emptyGlow, emptyObject(10000);
  CopyTo(emptyTerrain, terrainMesh);
  CopyTo(emptyGlow, glowMesh);
  CopyTo(emptyObject, objectMesh);
  for (LightRecord& light : renderer.lights) light = LightRecord{};
}

// The fixed seed is set before the build, so that repeated runs start from the same random
// sequence. The land and detail settings stay changed afterwards.
void BuildAt(int detail) {
  settings.land = true;
  quality.terrainDetail = detail;
  seedRandom(12345);
  ResetLandscape();
  BuildTerrain();
}

void BM_BuildTerrain(benchmark::State& state) {
  settings.land = true;
  quality.terrainDetail = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ResetLandscape();
    seedRandom(12345);
    state.ResumeTiming();
    BuildTerrain();
  }
  // The reset happens at the start of an iteration, so the last build is still in place to be
  // counted here.
  state.counters["triangles"] = terrainMesh.triangleCount;
}
BENCHMARK(BM_BuildTerrain)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

// The terrain as the frame loop sees it: an 800 x 600 frame, the saver's
// frustum, the camera on its orbit. With finish, the rasterising is counted.
void BM_DrawTerrainStrips(benchmark::State& state) {
  HWND window = Headless_CreateGL(800, 600, 32);
  if (!window) {
    state.SkipWithError("no GL context");
    return;
  }
  BuildAt(static_cast<int>(state.range(0)));
  const bool finish = state.range(1) != 0;
  glViewport(0, 0, 800, 600);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.4, 0.4, -0.3, 0.3, 1, 400);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  Pose camera;
  // The orbit has radius 25 about (0, 12, 0), taken at 30 degrees of elevation: y = 12 + 12.5 =
  // 24.5 and z = 21.65.
  camera.position = {0, 12 + 25 * 0.5f, 25 * 0.866f};
  lookAt(camera, Vec3{0, 10, 0});
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawMeshStrips(landscapePose, camera, terrainMesh);
    if (finish) glFinish();
  }
  // Without finish the loop may leave commands queued; this drains them before the context goes.
  glFinish();
  state.counters["triangles/s"] = benchmark::Counter(
      static_cast<double>(terrainMesh.triangleCount) * state.iterations(), benchmark::Counter::kIsRate);
  ResetLandscape();
  Headless_DestroyGL(window);
}
BENCHMARK(BM_DrawTerrainStrips)->Args({60, 0})->Args({60, 1})->Unit(benchmark::kMillisecond);

}  // namespace
