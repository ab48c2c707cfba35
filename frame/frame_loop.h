// One frame of the full-screen display, in its fixed order of work.
#pragma once

#include <cstdint>

#include "frame/camera.h"  // the camera this loop moves
#include "platform/host.h"

struct FrameState {
  float dt = 0;
  float launchTimer = 0;
  float bobClock = 0;
  float tiltClock = 0;
  float launchPhase = 0;
  int launchCount = 0;
  std::uint32_t frameStart = 0;
  bool launchedThisFrame = false;  // for the trace
};

// Longest time step handed to the simulation. A frame after the process was
// stopped for minutes would otherwise shed one trail particle per interval for
// the whole gap.
constexpr float kMaxFrameStep = 1.0f;

// Draws, swaps and paces one frame; the rate text goes onto windowDC, the
// device context the saver window's OpenGL context draws into.
int RenderFrame(HDC windowDC);

extern FrameState frameState;
