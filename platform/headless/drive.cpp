#include "platform/headless/drive.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "fireworks/pool.h"
#include "fireworks/update.h"
#include "platform/common/atomic_file.h"
#include "platform/headless/capture.h"
#include "platform/headless/frame_stats.h"
#include "platform/headless/headless.h"
#include "platform/headless/progress.h"
#include "platform/headless/raw_frames.h"
#include "platform/headless/trace.h"
#include "platform/headless/trace_file.h"
#include "platform/headless/video_writer.h"
#include "platform/posix/allocator.h"
#include "platform/posix/profile.h"
#include "render/draw_switches.h"
#include "render/renderer.h"
#include "saver/saver.h"
#include "saver/settings.h"

namespace {

bool MakeOutputFolder(const std::string& folder) {
  if (MakeFolders(folder, 0755)) return true;
  std::fprintf(stderr, "korvella-render: cannot create the folder %s\n", folder.c_str());
  return false;
}

// The run's settings: the file's folder, the one-run overrides, the rate
// text, the clock and the test switches.
void ApplyRunSettings(const RenderOptions& o) {
  if (!o.configDir.empty()) Prof_SetFolder(o.configDir.c_str());
  ApplyRunOptions(o.run);
  Headless_SetClock(o.startTick);
  Headless_SetWorkMs(o.workMs);
  Headless_SetFinishOnSwap(o.bench);
  ApplyTestOptions(o);
}

HWND CreateSaverWindow(const RenderOptions& o) {
  HeadlessScreen screen;
  screen.width = o.width;
  screen.height = o.height;
  screen.bits = o.bits;
  return Headless_CreateWindow(screen, o.previewWidth, o.previewHeight);
}

// The exit status once the saver is destroyed: the quit message's code, or
// 1 when it posted none or an output was not written whole.
int FinishStatus(const Capture& capture) {
  int status = 0;
  if (!Headless_QuitPosted(&status)) {
    std::fprintf(stderr, "korvella-render: the saver did not post the quit message\n");
    status = 1;
  }
  if (capture.failed) status = 1;
  if (capture.missing > 0 && !capture.failed) {
    std::fprintf(stderr, "korvella-render: %d frame(s) to be written were never drawn\n", capture.missing);
    status = 1;
  }
  return status;
}

// The saver leaves its context to the Renderer's destruction at exit; the
// window must outlive it, so both go here, the context first.
void DestroySaverWindow(HWND window) {
  GLimp_MakeCurrent(nullptr, nullptr);
  if (renderer.context.rc) GLimp_DeleteContext(renderer.context.rc);
  renderer.context = RenderContext{};
  Headless_DestroyWindow(window);
}

}  // namespace

int RunRender(const RenderOptions& o) {
  ApplyRunSettings(o);
  if (o.pngEvery > 0 && !MakeOutputFolder(o.outDir)) return 1;
  TraceFile traceFile;
  if (!o.trace.empty() && !OpenTrace(traceFile, o.trace)) return 1;
  std::FILE* const trace = traceFile.stream;
  std::FILE* rawFrames = OpenRawFrames(o);
  if (!o.rawFrames.empty() && !rawFrames) return 1;
  VideoWriter video;
  const bool preview = o.previewWidth > 0;
  if (!o.video.empty() &&
      !OpenVideo(video, o.video, preview ? o.previewWidth : o.width, preview ? o.previewHeight : o.height,
                 o.videoFps > 0 ? o.videoFps : 30, o.startTick))
    return 1;

  const Clock::time_point launched = Clock::now();
  HWND window = CreateSaverWindow(o);
  Capture capture;
  StartCapture(capture, o, window, rawFrames, o.video.empty() ? nullptr : &video);
  FrameStats stats;
  if (o.bench) ReserveFrames(stats, o.frames);
  stats.startTick = o.startTick;

  ScreenSaverProc(window, WM_CREATE, 0, 0);
  CountQueries counts;
  if (o.bench) StartCounting(counts);
  if (trace) {
    TraceStart(trace, window);
    TraceFailed(traceFile);
  }

  AllocatorTrim trim;
  Progress progress;
  StartProgress(progress, o.frames, !o.bench);
  int framesDone = 0;
  for (int frame = 1; frame <= o.frames; ++frame) {
    Headless_FireDueTimers(window);
    BeginCaptureFrame(capture, frame);
    BeginFrameCounts(counts);
    const Clock::time_point start = Clock::now();
    // The window is never validated, so one paint follows another.
    ScreenSaverProc(window, WM_PAINT, 0, 0);
    if (o.tuneAllocator) ReturnFreedMemory(trim, Sys_Milliseconds());
    const double frameMs = MsSince(start) - capture.hookMs;
    const FrameCounts counted = EndFrameCounts(counts);
    if (saver.previewMode) Headless_AdvanceClock(o.workMs);
    EndCaptureFrame(capture, window, saver.previewMode);
    if (o.bench && frame == 1) stats.startupMs = MsSince(launched) - capture.hookMs;
    if (o.bench) {
      AddFrame(stats, frameMs, lastParticlePassTimes.updateMs, lastParticlePassTimes.drawMs, particlePool.count);
      if (counts.ready) AddCounts(stats, counted);
      NoteMinutes(stdout, stats, Sys_Milliseconds());
    }
    if (trace) TraceFrame(trace, frame);
    framesDone = frame;
    NoteProgress(progress, frame);
    if (capture.failed || (trace && TraceFailed(traceFile))) break;  // said already, or when the trace closes
  }

  EndProgress(progress, framesDone, !capture.failed);
  // With --seconds the video ends there, else where the last frame was shown.
  const std::uint32_t videoEnd = o.seconds > 0 ? o.startTick + static_cast<std::uint32_t>(o.seconds * 1000)
                                               : Sys_Milliseconds();
  StopCounting(counts);
  ScreenSaverProc(window, WM_DESTROY, 0, 0);
  StopCapture();
  int status = FinishStatus(capture);
  if (!o.video.empty() && !CloseVideo(video, videoEnd, status == 0)) status = 1;
  if (trace && !CloseTrace(traceFile, o.trace)) status = 1;
  if (rawFrames && !CloseRawFrames(rawFrames, o)) status = 1;
  if (o.bench) PrintStats(stdout, stats);
  DestroySaverWindow(window);
  return status;
}
