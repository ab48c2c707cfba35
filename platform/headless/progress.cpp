#include "platform/headless/progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

// The line on the screen now, for ClearProgressLine.
Progress* current = nullptr;

constexpr double kRedrawMs = 250;

void Draw(Progress& p, int frame) {
  const double seconds = MsSince(p.started) / 1000.0;
  const double rate = seconds > 0 ? frame / seconds : 0;
  const int left = rate > 0 ? static_cast<int>((p.frames - frame) / rate + 0.5) : 0;
  // \r and erase-to-end rewrite the line in place.
  std::fprintf(stderr, "\r\033[Kkorvella-render: frame %d of %d, %.0f frames a second, %d:%02d left", frame, p.frames,
               rate, left / 60, left % 60);
  std::fflush(stderr);
  p.onScreen = true;
  p.lastDrawn = Clock::now();
}

}  // namespace

void StartProgress(Progress& p, int frames, bool wanted) {
  p = Progress{};
  p.shown = wanted && isatty(STDERR_FILENO) == 1;
  p.frames = frames;
  p.started = Clock::now();
  if (p.shown) current = &p;
}

void NoteProgress(Progress& p, int frame) {
  if (!p.shown) return;
  if (frame == 1 || MsSince(p.lastDrawn) >= kRedrawMs) Draw(p, frame);
}

void EndProgress(Progress& p, int framesDone, bool done) {
  if (!p.shown) return;
  if (done) {
    const double seconds = MsSince(p.started) / 1000.0;
    std::fprintf(stderr, "\r\033[Kkorvella-render: %d frames in %.1f s, %.0f a second\n", framesDone, seconds,
                 seconds > 0 ? framesDone / seconds : 0.0);
  } else {
    ClearProgressLine();
  }
  p.onScreen = false;
  p.shown = false;
  current = nullptr;
}

void ClearProgressLine() {
  if (!current || !current->onScreen) return;
  std::fputs("\r\033[K", stderr);
  current->onScreen = false;
}
