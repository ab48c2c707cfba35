// The command line of korvella-render.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/run_options.h"

struct RenderOptions {
  int width = 1024, height = 768;           // the screen
  int bits = 32;                            // its colour depth: 16, 24 or 32
  int previewWidth = 0, previewHeight = 0;  // a preview child window when above zero
  std::uint32_t startTick = 1000;
  std::uint32_t workMs = 0;  // clock advance per rendered frame
  int frames = 100;
  double seconds = 0;     // above zero: as many frames as this much of the simulated clock
  std::string configDir;  // the settings file's folder; empty: the default
  std::string png;        // the last frame
  int pngEvery = 0;       // with outDir: every K-th frame
  std::string outDir;
  std::string trace;  // JSON lines; "-" is standard output
  std::string video;  // .mp4 or .webm
  int videoFps = 0;   // its frames a second; 0: not given, 30
  int videoFrom = 1;  // the first frame it shows
  RunOptions run;     // --detail, --landscape, ..., --fps: this run only
  bool bench = false;
  bool help = false;
  // For tests and benchmarks only (bench_options.cpp).
  bool skipInvisible = true;  // leave out sprites that add nothing
  bool flushEarly = true;     // hand work to the rasteriser before the swap
  bool darkenLights = true;   // a removed light stays enabled, dark
  bool groupFlares = true;    // a flare's elements in one run of state a texture
  bool sortByState = true;    // the particle pass in a run for each state
  bool limitFlares = true;    // each flare element scissored to where it adds light
  bool tuneAllocator = true;  // keep the driver's freed memory for the next frame
  std::string rawFrames;      // every frame's pixels, one after the other ("-": stdout)
  std::string leaveOut;       // a kind of drawing to leave out, for --bench
};

struct TakenOption;
// Records one of the test and benchmark options (bench_options.cpp), taken
// and checked by TakeOption; false with one line in error.
bool TakeTestOption(const TakenOption& taken, RenderOptions* options, std::string* error);
// Sets the core's and the host's switches from the options.
void ApplyTestOptions(const RenderOptions& options);

// Fills options from argv. On a bad command line returns false with one
// line of explanation (no newline) in error.
bool ParseOptions(int argc, char** argv, RenderOptions* options, std::string* error);

// The text of --help.
std::string RenderUsage();
