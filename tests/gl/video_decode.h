// Reads back what korvella-render --video wrote, with the libraries that
// wrote it: the stream's description and every frame as RGB, row 0 at the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedVideo {
  bool ok = false;
  std::string error;  // why not, when !ok
  std::string codec;  // "h264", "vp9"
  std::string pixelFormat;
  int width = 0, height = 0;
  double seconds = 0;                             // the container's duration
  int fps = 0;                                    // the stream's frame rate, when whole
  std::vector<std::vector<std::uint8_t>> frames;  // 3 bytes a pixel
};

DecodedVideo DecodeVideo(const std::string& path);

// The peak signal-to-noise ratio of b against a in dB, over all channels;
// 99 for identical pictures.
double Psnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes);
