#include "platform/headless/capture.h"

#include <string>

#include "platform/headless/frame_stats.h"
#include "platform/headless/headless.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/raw_frames.h"
#include "platform/headless/trace_file.h"

namespace {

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
  // The two tests are independent: with 100 frames and pngEvery 50, frame 100 goes to both paths.
  if (!o.png.empty() && c.frame == o.frames) WritePicture(c, o.png, pixels, bottomUp);
  if (o.pngEvery > 0 && c.frame % o.pngEvery == 0) WritePicture(c, FramePath(o.outDir, c.frame), pixels, bottomUp);
  // Set even when the write failed, so a failure is not counted as a missing frame as well.
  c.written = true;
}

// Full screen: the frame is read from the back buffer, text and all, just
// before the swap.
void OnSwap(HDC, void* user) {
  Capture& c = *static_cast<Capture*>(user);
  const bool write = c.wanted && !c.written;
  if (!write && !c.rawFrames && !c.video) return;
  const Clock::time_point start = Clock::now();
  ReadBackBuffer(0, 0, c.width, c.height, c.pixels.data());
  if (write) WriteFrame(c, c.pixels.data(), true);
  if (c.rawFrames) WriteRawFrame(c.rawFrames, c.pixels);
  c.hookMs += MsSince(start);
  c.drawn = true;
}

void AddToVideo(Capture& c, const std::uint8_t* pixels, bool bottomUp) {
  if (c.failed || AddVideoFrame(*c.video, pixels, bottomUp, Sys_Milliseconds())) return;
  SayVideoFailed(*c.video);
  c.failed = true;
}

}  // namespace

void StartCapture(Capture& c, const RenderOptions& o, HWND window, std::FILE* rawFrames, VideoWriter* video) {
  const HostRect rect = Win_GetRect(window);
  c.options = &o;
  c.width = rect.right - rect.left;
  c.height = rect.bottom - rect.top;
  c.rawFrames = rawFrames;
  c.video = video;
  if (!o.png.empty() || o.pngEvery > 0 || rawFrames || video)
    c.pixels.resize(static_cast<std::size_t>(c.width) * c.height * 3);
  Headless_SetSwapHook(OnSwap, &c);
}

void StopCapture() { Headless_SetSwapHook(nullptr, nullptr); }

void BeginCaptureFrame(Capture& c, int frame) {
  const RenderOptions& o = *c.options;
  c.frame = frame;
  c.wanted = (!o.png.empty() && frame == o.frames) || (o.pngEvery > 0 && frame % o.pngEvery == 0);
  c.written = false;
  c.drawn = false;
  c.hookMs = 0;
}

void EndCaptureFrame(Capture& c, HWND window, bool preview) {
  if (preview && c.wanted) WriteFrame(c, Headless_SurfacePixels(window, nullptr, nullptr), false);
  // Before its first frame the video's clock starts again at every frame.
  if (c.video && c.frame < c.options->videoFrom) RestartVideoClock(*c.video, Sys_Milliseconds());
  const bool toVideo = c.video && c.frame >= c.options->videoFrom;
  if (toVideo && preview) AddToVideo(c, Headless_SurfacePixels(window, nullptr, nullptr), false);
  if (toVideo && !preview && c.drawn) AddToVideo(c, c.pixels.data(), true);
  if (c.wanted && !c.written) ++c.missing;
}
