// How the C library's allocator treats the GL driver's memory. Only glibc's
// allocator takes such advice; with any other C library these keep their
// bookkeeping and change nothing, so platform/posix/ stays POSIX.
#pragma once

#include <cstdint>

// Keeps freed heap memory for reuse instead of returning it to the system
// after every frame: Mesa's software rasteriser allocates and frees its scene
// memory each frame, and giving it back costs page faults on every frame.
// Call once at start, before any other thread exists. Does nothing where the
// C library offers no such control.
void TuneAllocatorForFrames();

// With the heap no longer trimmed, memory freed after a busy moment stays
// resident for good, and each new busiest moment raises it a step. Every
// ten seconds of the host's clock this gives back all free pages, wherever
// they lie in the heap; the next frame takes its memory back at the cost of
// one frame's page faults.
struct AllocatorTrim {
  bool started = false;
  std::uint32_t lastMs = 0;
};
constexpr std::uint32_t kTrimEveryMs = 10000;
void ReturnFreedMemory(AllocatorTrim& trim, std::uint32_t nowMs);
