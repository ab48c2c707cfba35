// Preloaded into a GLX program: counts its buffer swaps and keeps the count,
// as decimal text, in the file SWAP_COUNT_FILE, rewritten at every swap.
// With SWAP_TIMES_FILE also appends there each swap's time on the monotonic
// clock, in nanoseconds, one line a swap (for a benchmark's frame times).
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {
using SwapBuffers = void (*)(Display*, GLXDrawable);
unsigned long swaps = 0;
int countFile = -2;  // -2: not opened yet
int timesFile = -2;

void NoteTime() {
  if (timesFile == -2) {
    const char* path = std::getenv("SWAP_TIMES_FILE");
    timesFile = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  }
  if (timesFile < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%lld\n",
                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  ssize_t written = write(timesFile, text, length);
  (void)written;
}
}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  static SwapBuffers real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
  if (real) real(display, drawable);
  NoteTime();
  if (countFile == -2) {
    const char* path = std::getenv("SWAP_COUNT_FILE");
    countFile = path ? open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
  }
  if (countFile < 0) return;
  char text[32];
  // Fixed width, so each rewrite covers the last without truncating.
  int length = std::snprintf(text, sizeof text, "%20lu\n", ++swaps);
  ssize_t written = pwrite(countFile, text, length, 0);
  (void)written;
}
