/*
 * Appends frames to one stream without headers or separators, so a reader must know the frame
 * size.
 */
#include "platform/headless/raw_frames.h"

std::FILE* OpenRawFrames(const RenderOptions& o) {
  if (o.rawFrames.empty()) return nullptr;
  std::FILE* file = o.rawFrames == "-" ? stdout : std::fopen(o.rawFrames.c_str(), "wb");
  if (!file) std::fprintf(stderr, "korvella-render: cannot write %s\n", o.rawFrames.c_str());
  return file;
}

void WriteRawFrame(std::FILE* file, const std::vector<std::uint8_t>& pixels) {
  std::fwrite(pixels.data(), 1, pixels.size(), file);
}

bool CloseRawFrames(std::FILE* file, const RenderOptions& o) {
  // The stream's error mark stays set, so a short write in an earlier frame is still found here.
  bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
  if (file != stdout) ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "korvella-render: writing %s failed\n", o.rawFrames.c_str());
  return ok;
}
