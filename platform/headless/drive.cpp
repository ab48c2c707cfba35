#include "platform/headless/drive.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "fireworks/pool.h"
#include "fireworks/update.h"
#include "frame/frame_meter.h"
#include "platform/common/allocator.h"
#include "platform/common/atomic_file.h"
#include "platform/common/png_writer.h"
#include "platform/common/profile.h"
#include "platform/headless/raw_frames.h"
#include "platform/headless/frame_stats.h"
#include "platform/headless/headless.h"
#include "platform/headless/trace.h"
#include "platform/headless/trace_file.h"
#include "render/draw_switches.h"
#include "render/renderer.h"
#include "saver/saver.h"
#include "saver/settings.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the frame being painted should leave on disk.
struct Capture {
  const RenderOptions* options = nullptr;
  int frame = 0;
  bool wanted = false;
  bool written = false;
  bool failed = false;
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // one frame, allocated once
  double hookMs = 0;                 // time spent writing, kept out of the figures
  std::FILE* rawFrames = nullptr;    // every frame's pixels go here
};

std::string FramePath(const std::string& folder, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  return folder + "/" + name;
}

// The first failure ends the run (a full disk fails every later picture too).
void WritePicture(Capture& c, const std::string& path, const std::uint8_t* pixels, bool bottomUp) {
  int error = 0;
  if (c.failed || WritePng(path.c_str(), c.width, c.height, pixels, bottomUp, &error)) return;
  CannotWrite(path, error);
  c.failed = true;
}

void WriteFrame(Capture& c, const std::uint8_t* pixels, bool bottomUp) {
  const RenderOptions& o = *c.options;
  if (!o.png.empty() && c.frame == o.frames) WritePicture(c, o.png, pixels, bottomUp);
  if (o.pngEvery > 0 && c.frame % o.pngEvery == 0) WritePicture(c, FramePath(o.outDir, c.frame), pixels, bottomUp);
  c.written = true;
}

// Full screen: the frame is read from the back buffer, text and all, just
// before the swap.
void OnSwap(HDC, void* user) {
  Capture& c = *static_cast<Capture*>(user);
  const bool write = c.wanted && !c.written;
  if (!write && !c.rawFrames) return;
  const Clock::time_point start = Clock::now();
  ReadBackBuffer(0, 0, c.width, c.height, c.pixels.data());
  if (write) WriteFrame(c, c.pixels.data(), true);
  if (c.rawFrames) WriteRawFrame(c.rawFrames, c.pixels);
  c.hookMs += MsSince(start);
}

bool MakeOutputFolder(const std::string& folder) {
  if (MakeFolders(folder, 0755)) return true;
  std::fprintf(stderr, "korvella-render: cannot create the folder %s\n", folder.c_str());
  return false;
}

}  // namespace

int RunRender(const RenderOptions& o) {
  if (!o.configDir.empty()) Prof_SetFolder(o.configDir.c_str());
  settingOverrides = o.settings;
  frameMeter.keepText = o.fps;
  if (o.pngEvery > 0 && !MakeOutputFolder(o.outDir)) return 1;
  TraceFile traceFile;
  if (!o.trace.empty() && !OpenTrace(traceFile, o.trace)) return 1;
  std::FILE* const trace = traceFile.stream;

  Headless_SetClock(o.startTick);
  Headless_SetWorkMs(o.workMs);
  Headless_SetFinishOnSwap(o.bench);
  std::FILE* rawFrames = OpenRawFrames(o);
  if (!o.rawFrames.empty() && !rawFrames) return 1;
  ApplyTestOptions(o);
  const Clock::time_point launched = Clock::now();
  HeadlessScreen screen;
  screen.width = o.width;
  screen.height = o.height;
  screen.bits = o.bits;
  HWND window = Headless_CreateWindow(screen, o.previewWidth, o.previewHeight);
  const HostRect rect = Win_GetRect(window);

  Capture capture;
  capture.options = &o;
  capture.width = rect.right - rect.left;
  capture.height = rect.bottom - rect.top;
  capture.rawFrames = rawFrames;
  if (!o.png.empty() || o.pngEvery > 0 || rawFrames)
    capture.pixels.resize(static_cast<std::size_t>(capture.width) * capture.height * 3);
  Headless_SetSwapHook(OnSwap, &capture);

  FrameStats stats;
  if (o.bench) ReserveFrames(stats, o.frames);
  stats.startTick = o.startTick;

  ScreenSaverProc(window, WM_CREATE, 0, 0);
  if (trace) {
    TraceStart(trace, window);
    TraceFailed(traceFile);
  }

  int missing = 0;  // frames that should have been written but never swapped
  AllocatorTrim trim;
  for (int frame = 1; frame <= o.frames; ++frame) {
    Headless_FireDueTimers(window);
    capture.frame = frame;
    capture.wanted = (!o.png.empty() && frame == o.frames) || (o.pngEvery > 0 && frame % o.pngEvery == 0);
    capture.written = false;
    capture.hookMs = 0;
    const Clock::time_point start = Clock::now();
    // The window is never validated, so one paint follows another.
    ScreenSaverProc(window, WM_PAINT, 0, 0);
    if (o.tuneAllocator) ReturnFreedMemory(trim, Sys_Milliseconds());
    const double frameMs = MsSince(start) - capture.hookMs;
    if (saver.previewMode) {
      Headless_AdvanceClock(o.workMs);
      if (capture.wanted) WriteFrame(capture, Headless_SurfacePixels(window, nullptr, nullptr), false);
    }
    if (capture.wanted && !capture.written) ++missing;
    if (o.bench && frame == 1) stats.startupMs = MsSince(launched) - capture.hookMs;
    if (o.bench) {
      AddFrame(stats, frameMs, lastParticlePassTimes.updateMs, lastParticlePassTimes.drawMs,
               particlePool.count);
      NoteMinutes(stdout, stats, Sys_Milliseconds());
    }
    if (trace) TraceFrame(trace, frame);
    if (capture.failed || (trace && TraceFailed(traceFile))) break;  // said already, or when the trace closes
  }

  ScreenSaverProc(window, WM_DESTROY, 0, 0);
  Headless_SetSwapHook(nullptr, nullptr);
  int status = 0;
  if (!Headless_QuitPosted(&status)) {
    std::fprintf(stderr, "korvella-render: the saver did not post the quit message\n");
    status = 1;
  }
  if (trace && !CloseTrace(traceFile, o.trace)) status = 1;
  if (rawFrames && !CloseRawFrames(rawFrames, o)) status = 1;
  if (capture.failed) status = 1;
  if (missing > 0 && !capture.failed) {
    std::fprintf(stderr, "korvella-render: %d frame(s) to be written were never drawn\n", missing);
    status = 1;
  }
  if (o.bench) PrintStats(stdout, stats);
  // The saver leaves its context to the Renderer's destruction at exit; the
  // window must outlive it, so both go here, the context first.
  GLimp_MakeCurrent(nullptr, nullptr);
  if (renderer.context.rc) GLimp_DeleteContext(renderer.context.rc);
  renderer.context = RenderContext{};
  Headless_DestroyWindow(window);
  return status;
}
