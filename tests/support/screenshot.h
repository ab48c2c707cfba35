// A screen's or window's pixels as a test reads them, and what they show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row 0 at the top
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
  // Pixels in the rectangle that are not black.
  int CountLit(int x0, int y0, int x1, int y1) const;
  bool Mostly(std::uint32_t colour) const;  // nine in ten pixels; false when empty
  // Pixels below `top` whose channels are not all equal: fireworks, not
  // white text, black or grey.
  int CountColoured(int top = 0) const;
  int CountOtherThan(std::uint32_t colour) const;  // 0xRRGGBB
  int CountNotBlack() const { return CountOtherThan(0); }
  int CountDifferent(const Screenshot& other) const;  // pixels that differ; all when the sizes do
  // Aligned 2 x 2 blocks below `top` whose pixels are not all one colour:
  // none in a picture drawn at half the size and scaled up.
  int CountMixedBlocks(int top) const;
  // Pixels brighter by more than a quarter than both their left and right
  // neighbours, or both those above and below: detail one pixel wide (the
  // rate text's strokes), which a picture drawn at half the size and
  // doubled has none of, even where the compositor smooths the doubling
  // (KWin).
  int CountThinDetail() const;
};

// A picture from 3 bytes a pixel (red, green, blue), row 0 at the top.
Screenshot FromRgbBytes(int width, int height, const std::uint8_t* bytes);
