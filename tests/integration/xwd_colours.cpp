// Reads an X window dump (xwd's format) on standard input and reports, for the
// whole picture or a rectangle of it, how many pixels are brightly coloured
// (what fireworks leave on a black sky; white text and grey do not count) and
// a hash of the pixels, so a script can tell whether a region changed.
//
//   korvella_xwd_colours [x y width height] < shot.xwd
//   prints: coloured N hash H width W height H
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Header fields, in file order; every field is a big-endian 32-bit number.
enum {
  kHeaderSize,
  kFileVersion,
  kPixmapFormat,
  kPixmapDepth,
  kPixmapWidth,
  kPixmapHeight,
  kXOffset,
  kByteOrder,
  kBitmapUnit,
  kBitmapBitOrder,
  kBitmapPad,
  kBitsPerPixel,
  kBytesPerLine,
  kVisualClass,
  kRedMask,
  kGreenMask,
  kBlueMask,
  kBitsPerRgb,
  kColormapEntries,
  kColorCount,
  kFieldCount = 25
};
constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kXwdVersion = 7;
constexpr size_t kColorEntrySize = 12;

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Scales the masked bits of a pixel to 0..255.
int Channel(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t max = mask >> shift;
  return int(((pixel & mask) >> shift) * 255 / max);
}

int Fail(const char* why) {
  std::fprintf(stderr, "korvella_xwd_colours: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) data.insert(data.end(), chunk, chunk + got);
  if (data.size() < kFieldCount * 4) return Fail("input is shorter than a window dump header");

  uint32_t h[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) h[i] = BigEndian32(&data[i * 4]);
  if (h[kFileVersion] != kXwdVersion) return Fail("not a version 7 window dump");
  if (h[kPixmapFormat] != kZPixmap) return Fail("only ZPixmap dumps are read");
  const uint32_t bpp = h[kBitsPerPixel];
  if (bpp != 16 && bpp != 24 && bpp != 32)
    return Fail("only true-colour dumps of 16, 24 or 32 bits per pixel are read");

  const long width = h[kPixmapWidth];
  const long height = h[kPixmapHeight];
  const size_t pixelsAt = size_t(h[kHeaderSize]) + size_t(h[kColorCount]) * kColorEntrySize;
  if (pixelsAt + size_t(h[kBytesPerLine]) * height > data.size()) return Fail("pixel data is truncated");

  long x0 = 0, y0 = 0, w = width, hgt = height;
  if (argc == 5) {
    x0 = std::atol(argv[1]);
    y0 = std::atol(argv[2]);
    w = std::atol(argv[3]);
    hgt = std::atol(argv[4]);
  } else if (argc != 1) {
    return Fail("usage: korvella_xwd_colours [x y width height] < dump");
  }
  if (x0 < 0 || y0 < 0 || w <= 0 || hgt <= 0 || x0 + w > width || y0 + hgt > height)
    return Fail("rectangle lies outside the picture");

  const bool msbFirst = h[kByteOrder] == 1;
  const size_t bytes = bpp / 8;
  long coloured = 0;
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the RGB values
  for (long y = y0; y < y0 + hgt; ++y) {
    const uint8_t* row = &data[pixelsAt + size_t(y) * h[kBytesPerLine]];
    for (long x = x0; x < x0 + w; ++x) {
      const uint8_t* p = row + size_t(x) * bytes;
      uint32_t pixel = 0;
      for (size_t b = 0; b < bytes; ++b) pixel |= uint32_t(p[msbFirst ? bytes - 1 - b : b]) << (8 * b);
      const int r = Channel(pixel, h[kRedMask]);
      const int g = Channel(pixel, h[kGreenMask]);
      const int bl = Channel(pixel, h[kBlueMask]);
      const int hi = r > g ? (r > bl ? r : bl) : (g > bl ? g : bl);
      const int lo = r < g ? (r < bl ? r : bl) : (g < bl ? g : bl);
      if (hi >= 128 && hi - lo >= 64) ++coloured;
      for (int c : {r, g, bl}) hash = (hash ^ uint64_t(c)) * 1099511628211ull;
    }
  }
  std::printf("coloured %ld hash %016llx width %ld height %ld\n", coloured, static_cast<unsigned long long>(hash),
              width, height);
  return 0;
}
