#include "platform/posix/allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneAllocatorForFrames() {
#if defined(__GLIBC__)
  // No allocation below 256 MB is mapped on its own, so a frame's large
  // buffers come from the heap instead of fresh zeroed pages. The heap is
  // trimmed only when 1 GB lies free at its top: a frame's scene memory is
  // kept for the next. It grows 64 MB at a time; pages not touched are not
  // resident.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_TOP_PAD, 64 << 20);
#endif
}

void ReturnFreedMemory(AllocatorTrim& trim, std::uint32_t nowMs) {
  if (!trim.started) {
    trim.started = true;
    trim.lastMs = nowMs;
    return;
  }
  if (nowMs - trim.lastMs < kTrimEveryMs) return;
  trim.lastMs = nowMs;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
