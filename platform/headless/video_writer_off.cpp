// korvella-render built without FFmpeg (KORVELLA_VIDEO off, as the sanitizer
// build is): --video is a bad command line, and nothing here is reached.
#include "platform/headless/video_writer.h"

std::string VideoNameError(const std::string&) {
  return "--video: this korvella-render was built without videos (KORVELLA_VIDEO off)";
}

bool OpenVideo(VideoWriter&, const std::string&, int, int, int, std::uint32_t) { return false; }
bool AddVideoFrame(VideoWriter&, const std::uint8_t*, bool, std::uint32_t) { return false; }
bool CloseVideo(VideoWriter&, std::uint32_t, bool) { return false; }
void RestartVideoClock(VideoWriter&, std::uint32_t) {}
void SayVideoFailed(const VideoWriter&) {}
