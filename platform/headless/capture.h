// What korvella-render leaves on disk from the frames it paints: the last
// frame as --png, every nth as --png-every, every frame's pixels as
// --raw-frames, the video as --video. Full-screen frames are read from the back buffer, text and
// all, just before the swap; preview frames from the window's CPU surface.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/headless/options.h"
#include "platform/headless/video_writer.h"
#include "platform/host.h"

struct Capture {
  const RenderOptions* options = nullptr;
  int frame = 0;
  bool wanted = false;
  bool written = false;
  bool drawn = false;   // the frame was read back at its swap
  bool failed = false;  // said already; the first failure ends the run
  int missing = 0;      // frames that should have been written but never swapped
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // one frame, allocated once
  double hookMs = 0;                 // time spent writing, kept out of the figures
  std::FILE* rawFrames = nullptr;    // every frame's pixels go here
  VideoWriter* video = nullptr;      // and here, at the video's rate
};

// Sizes the capture for the window and hooks it to the buffer swaps. video
// is null without --video.
void StartCapture(Capture& capture, const RenderOptions& options, HWND window, std::FILE* rawFrames,
                  VideoWriter* video);
void StopCapture();
// Before painting frame number `frame` (1-based).
void BeginCaptureFrame(Capture& capture, int frame);
// After painting it: a preview frame is written from the window's surface,
// every frame goes to the video at the clock's tick, and a wanted frame that
// was never drawn is counted as missing.
void EndCaptureFrame(Capture& capture, HWND window, bool preview);
