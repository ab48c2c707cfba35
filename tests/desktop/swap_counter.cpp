// Preloaded into a GLX program: counts its buffer swaps and keeps the count,
// as decimal text, in the file SWAP_COUNT_FILE, rewritten at every swap.
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
using SwapBuffers = void (*)(Display*, GLXDrawable);
unsigned long swaps = 0;
int countFile = -2;  // -2: not opened yet
}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  static SwapBuffers real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
  if (real) real(display, drawable);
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
