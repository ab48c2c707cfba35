// Figures for --bench: real time per frame (the simulated sleeps cost none),
// split into the particle passes and the rest, and the peaks.
#pragma once

#include <cstdio>
#include <vector>

struct FrameStats {
  std::vector<double> frameMs, updateMs, drawMs, restMs;  // reserved once, up front
  int peakParticles = 0;
  double startupMs = 0;  // from creating the window to the end of the first frame
};

void ReserveFrames(FrameStats& stats, int frames);
void AddFrame(FrameStats& stats, double frameMs, double updateMs, double drawMs, int particles);
void PrintStats(std::FILE* out, FrameStats& stats);
