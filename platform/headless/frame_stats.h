// Figures for --bench: real time per frame (the simulated sleeps cost none),
// split into the particle passes and the rest, and the peaks.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/headless/frame_counts.h"

// Real time, which the figures measure; the saver's own clock is simulated.
using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct FrameStats {
  std::vector<double> frameMs, updateMs, drawMs, restMs;  // reserved once, up front
  // The driver's counts of each frame, when it has them; reserved likewise.
  std::vector<double> fragments, vertices, primitives, samples;
  int peakParticles = 0;
  double startupMs = 0;  // from creating the window to the end of the first frame
  // Resident memory at every whole minute of the simulated clock.
  std::uint32_t startTick = 0;
  std::vector<double> residentMiB;  // reserved once, up front
};

void ReserveFrames(FrameStats& stats, int frames);
void AddFrame(FrameStats& stats, double frameMs, double updateMs, double drawMs, int particles);
void AddCounts(FrameStats& stats, const FrameCounts& counts);
void PrintStats(std::FILE* out, FrameStats& stats);
// At each whole minute of the clock since startTick, prints the resident
// memory at once as one line, so that a long run shows it as it goes.
void NoteMinutes(std::FILE* out, FrameStats& stats, std::uint32_t tick);
