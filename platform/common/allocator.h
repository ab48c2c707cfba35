// How the C library's allocator treats the GL driver's memory.
#pragma once

// Keeps freed heap memory for reuse instead of returning it to the system
// after every frame: Mesa's software rasteriser allocates and frees its scene
// memory each frame, and giving it back costs page faults on every frame.
// Call once at start, before any other thread exists. Does nothing where the
// C library offers no such control.
void TuneAllocatorForFrames();
