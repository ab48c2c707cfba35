#include "support/screenshot.h"

#include <algorithm>

int Screenshot::CountLit(int x0, int y0, int x1, int y1) const {
  int lit = 0;
  for (int y = y0; y < y1 && y < height; ++y)
    for (int x = x0; x < x1 && x < width; ++x) lit += At(x, y) != 0;
  return lit;
}

bool Screenshot::Mostly(std::uint32_t colour) const {
  if (rgb.empty()) return false;
  std::size_t same = 0;
  for (std::uint32_t c : rgb) same += c == colour;
  return same * 10 > rgb.size() * 9;
}

int Screenshot::CountColoured(int top) const {
  int count = 0;
  for (int y = top; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = At(x, y);
      const std::uint32_t r = c >> 16, g = (c >> 8) & 0xff, b = c & 0xff;
      count += !(r == g && g == b);
    }
  return count;
}

int Screenshot::CountOtherThan(std::uint32_t colour) const {
  int count = 0;
  for (std::uint32_t c : rgb) count += c != colour;
  return count;
}

int Screenshot::CountDifferent(const Screenshot& other) const {
  if (width != other.width || height != other.height) return width * height;
  int count = 0;
  for (std::size_t i = 0; i < rgb.size(); ++i) count += rgb[i] != other.rgb[i];
  return count;
}

int Screenshot::CountMixedBlocks(int top) const {
  int mixed = 0;
  for (int y = top; y + 1 < height; y += 2)
    for (int x = 0; x + 1 < width; x += 2) {
      const std::uint32_t c = At(x, y);
      mixed += At(x + 1, y) != c || At(x, y + 1) != c || At(x + 1, y + 1) != c;
    }
  return mixed;
}

int Screenshot::CountThinDetail() const {
  constexpr int kStep = 64;
  const auto brightness = [&](int x, int y) {
    const std::uint32_t c = At(x, y);
    return static_cast<int>(std::max({(c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff}));
  };
  int count = 0;
  for (int y = 1; y + 1 < height; ++y)
    for (int x = 1; x + 1 < width; ++x) {
      const int b = brightness(x, y);
      count += (b - brightness(x - 1, y) > kStep && b - brightness(x + 1, y) > kStep) ||
               (b - brightness(x, y - 1) > kStep && b - brightness(x, y + 1) > kStep);
    }
  return count;
}

Screenshot FromRgbBytes(int width, int height, const std::uint8_t* bytes) {
  Screenshot shot;
  shot.width = width;
  shot.height = height;
  shot.rgb.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t& c : shot.rgb) {
    c = (static_cast<std::uint32_t>(bytes[0]) << 16) | (bytes[1] << 8) | bytes[2];
    bytes += 3;
  }
  return shot;
}
