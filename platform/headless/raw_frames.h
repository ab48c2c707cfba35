// Every frame's pixels in one stream, so that two runs can be compared frame
// by frame, byte for byte, without keeping their pictures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/headless/options.h"

// The --raw-frames file ("-": standard output), or null without one; on
// failure null with one line on stderr.
std::FILE* OpenRawFrames(const RenderOptions& options);
// The frame's pixels as read back: 3 bytes a pixel, the bottom row first.
void WriteRawFrame(std::FILE* file, const std::vector<std::uint8_t>& pixels);
// False, with one line on stderr, when some frame could not be written.
bool CloseRawFrames(std::FILE* file, const RenderOptions& options);
