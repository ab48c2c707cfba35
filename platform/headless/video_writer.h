// korvella-render's --video: the frames as an H.264 (.mp4) or VP9 (.webm)
// video through FFmpeg's libraries, at a steady rate of the simulated clock.
// The file is written under a temporary name beside the final one and
// renamed into place once the trailer is written.
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/output_file.h"

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// Video frame k shows what was on the screen at the end of its interval,
// startTick + (k + 1) / fps seconds: the last saver frame shown by then.
struct VideoWriter {
  std::string path;  // as asked, for the messages
  OutputFile file;
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* picture = nullptr;  // the latest saver frame, in the codec's format
  AVPacket* packet = nullptr;
  SwsContext* convert = nullptr;
  int width = 0, height = 0, fps = 30;
  std::uint32_t startTick = 0;
  std::int64_t next = 0;  // the index of the next video frame
  bool havePicture = false;
  int averror = 0;  // FFmpeg's code of the first failure, when the file's errno says nothing
};

// Empty when the name ends in an extension that can be written, else the
// one line that says which can (the extension is checked without regard to
// case).
std::string VideoNameError(const std::string& path);

// Checks the encoder, the size and the target and opens the temporary file.
// False, having said why in one line, on failure; nothing is left on disk.
bool OpenVideo(VideoWriter& video, const std::string& path, int width, int height, int fps, std::uint32_t startTick);
// The saver frame shown at tick: 3 bytes a pixel, row 0 at the bottom when
// bottomUp. False (not yet said) once writing has failed.
bool AddVideoFrame(VideoWriter& video, const std::uint8_t* rgb, bool bottomUp, std::uint32_t tick);
// Writes the frames due up to endTick (when ok) and the trailer, and renames
// the file into place. With ok false, or on any failure, removes it. True
// when the video is complete under its name; else says why in one line
// unless ok was false (the failure was said already).
bool CloseVideo(VideoWriter& video, std::uint32_t endTick, bool ok);
// The video's time 0, for a video that starts later than the run.
void RestartVideoClock(VideoWriter& video, std::uint32_t tick);
// The one line for a failed AddVideoFrame.
void SayVideoFailed(const VideoWriter& video);
