// Preloaded into an EGL program: counts its buffer swaps and keeps the
// count, as decimal text, in the file SWAP_COUNT_FILE, rewritten at every
// swap. The Wayland host's frame rate for scripts/bench-hosts.sh. With
// SWAP_COUNT_EACH set, each process keeps its own count in
// SWAP_COUNT_FILE.<pid> (the shows of scripts/bench-outputs.sh).
#include <EGL/egl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
using SwapBuffers = EGLBoolean (*)(EGLDisplay, EGLSurface);
unsigned long swaps = 0;
int countFile = -2;  // -2: not opened yet
}  // namespace

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static SwapBuffers real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
  EGLBoolean done = real ? real(display, surface) : EGL_FALSE;
  if (countFile == -2) {
    const char* path = std::getenv("SWAP_COUNT_FILE");
    char own[4096];
    if (path && std::getenv("SWAP_COUNT_EACH") &&
        std::snprintf(own, sizeof own, "%s.%d", path, static_cast<int>(getpid())) < static_cast<int>(sizeof own))
      path = own;
    countFile = path ? open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
  }
  if (countFile < 0) return done;
  char text[32];
  // Fixed width, so each rewrite covers the last without truncating.
  int length = std::snprintf(text, sizeof text, "%20lu\n", ++swaps);
  ssize_t written = pwrite(countFile, text, length, 0);
  (void)written;
  return done;
}
