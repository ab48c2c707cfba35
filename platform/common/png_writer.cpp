/*
 * Reads the back buffer as packed RGB rows and writes such rows as a PNG. OpenGL delivers the
 * bottom row first, so those pixels need bottomUp set.
 */
#include "platform/common/png_writer.h"

#include <GL/gl.h>

#include <stb_image_write.h>

bool WritePng(const char* path, int width, int height, const std::uint8_t* rgb, bool bottomUp) {
  if (!path || !rgb || width <= 0 || height <= 0) return false;
  const int stride = width * 3;
  const std::uint8_t* first = bottomUp ? rgb + static_cast<long>(height - 1) * stride : rgb;
  // A negative stride walks the rows from the last one up.
  return stbi_write_png(path, width, height, 3, first, bottomUp ? -stride : stride) != 0;
}

void ReadBackBuffer(int x, int y, int width, int height, std::uint8_t* rgb) {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // The default alignment of 4 would pad a 5-pixel row from 15 bytes to 16 and overrun a tightly
  // sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  GLint readBuffer = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glReadBuffer(static_cast<GLenum>(readBuffer));
  glPopClientAttrib();
}
