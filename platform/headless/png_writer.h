// Writing pictures as PNG files.
#pragma once

#include <cstdint>

// rgb holds width x height pixels of 3 bytes. bottomUp: row 0 is the bottom
// of the picture, as glReadPixels gives it; it is flipped on the way out.
// The file appears under path only once it is complete; on failure nothing
// new is left there, and error (when given) gets the errno of the cause.
bool WritePng(const char* path, int width, int height, const std::uint8_t* rgb, bool bottomUp, int* error = nullptr);

// Reads the current context's back buffer (x, y, width, height in GL window
// coordinates) into rgb, bottom row first, with the pixel store state the
// saver may have changed put back afterwards.
void ReadBackBuffer(int x, int y, int width, int height, std::uint8_t* rgb);
