#include "platform/headless/png_writer.h"

#include <stb_image_write.h>

#include <cerrno>

#include "platform/posix/output_file.h"
#include "render/gl.h"

namespace {

void WriteEncoded(void* context, void* data, int size) {
  WriteOutput(*static_cast<OutputFile*>(context), data, static_cast<std::size_t>(size));
}

}  // namespace

bool WritePng(const char* path, int width, int height, const std::uint8_t* rgb, bool bottomUp, int* error) {
  if (error) *error = EINVAL;
  if (!path || !rgb || width <= 0 || height <= 0) return false;
  OutputFile out;
  const std::string target = ResolveLink(path);  // empty: a dangling link, written as a file
  if (!OpenOutput(out, target.empty() ? path : target)) {
    if (error) *error = out.error;
    return false;
  }
  const int stride = width * 3;
  const std::uint8_t* first = bottomUp ? rgb + static_cast<long>(height - 1) * stride : rgb;
  // A negative stride walks the rows from the last one up. The encoder fails
  // only when it cannot allocate.
  if (!stbi_write_png_to_func(WriteEncoded, &out, width, height, 3, first, bottomUp ? -stride : stride))
    FailOutput(out, ENOMEM);
  // Pictures need no flush to the disk: a crash may lose one, never leave half of one.
  const bool ok = CloseOutput(out, false);
  if (error) *error = ok ? 0 : out.error;
  return ok;
}

void ReadBackBuffer(int x, int y, int width, int height, std::uint8_t* rgb) {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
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
