// The command line of korvella-render.
#pragma once

#include <cstdint>
#include <string>

#include "saver/settings.h"

struct RenderOptions {
  int width = 1024, height = 768;  // the screen
  int bits = 32;                   // its colour depth: 16, 24 or 32
  int previewWidth = 0, previewHeight = 0;  // a preview child window when above zero
  std::uint32_t startTick = 1000;
  std::uint32_t workMs = 0;  // clock advance per rendered frame
  int frames = 100;
  std::string configDir;     // the settings file's folder; empty: the default
  std::string png;           // the last frame
  int pngEvery = 0;          // with outDir: every K-th frame
  std::string outDir;
  std::string trace;         // JSON lines; "-" is standard output
  SettingOverrides settings;  // --detail, --landscape, ...: this run only
  bool fps = false;           // the rate text for the whole run
  bool bench = false;
  bool help = false;
};

// Fills options from argv. On a bad command line returns false with one
// line of explanation (no newline) in error.
bool ParseOptions(int argc, char** argv, RenderOptions* options, std::string* error);

extern const char* const kRenderUsage;
