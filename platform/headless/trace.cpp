#include "platform/headless/trace.h"

#include "fireworks/designer.h"
#include "fireworks/pool.h"
#include "frame/frame_loop.h"
#include "frame/frame_meter.h"
#include "landscape/mesh_builder.h"
#include "landscape/terrain.h"
#include "math/pose.h"
#include "render/renderer.h"
#include "saver/saver.h"
#include "saver/settings.h"

namespace {

const char* Bool(bool b) { return b ? "true" : "false"; }

// Starts with a comma, so it can only follow an earlier field of the object. Nine digits show a
// float such as 0.1f as 0.100000001.
void Vec(std::FILE* out, const char* name, Vec3 v) {
  std::fprintf(out, ",\"%s\":[%.9g,%.9g,%.9g]", name, v.x, v.y, v.z);
}

void TraceLaunch(std::FILE* out, int frame) {
  const ShellDecisions& d = lastShellDecisions;
  const Particle& rocket = particlePool.particles[particlePool.lastSpawned];
  const ParticleStyle* style = rocket.style;
  std::fprintf(out,
               "{\"event\":\"launch\",\"frame\":%d,\"ring\":%d,\"crackling\":%s,\"twoStage\":%s,"
               "\"secondBurst\":%s,\"dense\":%s,\"trails\":%s,\"hangingTrails\":%s,\"fluttering\":%s,"
               "\"thickTrails\":%s,\"twinkle\":%s,\"maxDensity\":%s,\"childCountMin\":%d,"
               "\"childCountMax\":%d,\"childCount\":%d,\"secondChildCount\":%d,\"slowLaunch\":%s}\n",
               frame, shellRing.index, Bool(d.cracklingTrail), Bool(d.twoStage), Bool(d.secondBurst), Bool(d.dense),
               Bool(d.trails), Bool(d.hangingTrails), Bool(d.fluttering), Bool(d.thickTrails), Bool(d.twinkle),
               Bool(d.maxDensity), style ? style->childCountMin : 0, style ? style->childCountMax : 0,
               rocket.childCount, rocket.secondChildCount, Bool(slowLaunch));
}

}  // namespace

void TraceStart(std::FILE* out, HWND window) {
  const HostRect r = Win_GetRect(window);
  std::fprintf(out,
               "{\"event\":\"start\",\"mode\":\"%s\",\"screen\":[%d,%d],\"bits\":%d,"
               "\"window\":[%d,%d,%d,%d]",
               saver.previewMode ? "preview" : "fullscreen", Dc_GetDeviceCaps(nullptr, HORZRES),
               Dc_GetDeviceCaps(nullptr, VERTRES), Dc_GetDeviceCaps(nullptr, BITSPIXEL), r.left, r.top, r.right,
               r.bottom);
  if (!saver.previewMode)
    std::fprintf(out, ",\"viewport\":[%d,%d,%d,%d]", saver.viewport[0], saver.viewport[1], saver.viewport[2],
                 saver.viewport[3]);
  std::fprintf(out, ",\"settings\":{\"detail\":%d,\"half\":%d,\"land\":%d,\"gamma\":%d}", settings.detail,
               settings.half ? 1 : 0, settings.land ? 1 : 0, settings.gamma);
  std::fprintf(out,
               ",\"quality\":{\"launchDivisor\":%d,\"shellComplexity\":%d,\"terrainDetail\":%d,"
               "\"particleSizeScale\":%.9g}",
               quality.launchDivisor, quality.shellComplexity, quality.terrainDetail, quality.particleSizeScale);
  if (!saver.previewMode)
    std::fprintf(out,
                 ",\"terrain\":{\"vertices\":%d,\"triangles\":%d,\"strips\":%d},"
                 "\"tree\":{\"vertices\":%d,\"triangles\":%d},\"landscapeLight\":%d",
                 terrainMesh.vertexCount, terrainMesh.triangleCount, CountStrips(terrainMesh), objectMesh.vertexCount,
                 objectMesh.triangleCount, landscapeLight);
  std::fputs("}\n", out);
}

void TraceFrame(std::FILE* out, int frame) {
  if (saver.previewMode) {
    std::fprintf(out, "{\"frame\":%d,\"tick\":%u}\n", frame, Sys_Milliseconds());
    return;
  }
  const FrameState& f = frameState;
  std::fprintf(out, "{\"frame\":%d,\"tick\":%u,\"dt\":%.9g,\"orbit\":[%.9g,%.9g,%.9g]", frame, Sys_Milliseconds(), f.dt,
               cameraOrbit.radius, cameraOrbit.polar, cameraOrbit.azimuth);
  Vec(out, "camera", cameraPose.position);
  Vec(out, "back", cameraPose.back);
  std::fprintf(out,
               ",\"launchTimer\":%.9g,\"launchPhase\":%.9g,\"launchCount\":%d,\"particles\":%d,"
               "\"lights\":%d,\"fpsShown\":%s}\n",
               f.launchTimer, f.launchPhase, f.launchCount, particlePool.count, LightsInUse(renderer),
               Bool(frameMeter.textDrawn));
  if (f.launchedThisFrame) TraceLaunch(out, frame);
}
