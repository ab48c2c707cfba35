#include "fireworks/fill_limit.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Rounding here and in the driver is far below a thousandth of a pixel;
// two pixels and a thousandth of the window spare.
float Margin(float w, float h) { return 2.0f + 1e-3f * (w + h); }

// Down and up to the grid of 4 pixels.
float Down4(float v) { return 4.0f * std::floor(0.25f * v); }
float Up4(float v) { return 4.0f * std::ceil(0.25f * v); }

}  // namespace

int DiscBands(Vec3 centre, float radius, const int (&viewport)[4], WindowBox (&bands)[kMostBands]) {
  const float depth = -centre.z;
  if (!(depth >= 0.1f) || !(depth < 1e30f) || !(radius < 1e30f)) return -1;
  const float w = static_cast<float>(viewport[2]), h = static_cast<float>(viewport[3]);
  const float cx = static_cast<float>(viewport[0]) + w * (0.5f + 0.5f * centre.x / (0.4f * depth));
  const float cy = static_cast<float>(viewport[1]) + h * (0.5f + 0.5f * centre.y / (0.3f * depth));
  const float m = Margin(w, h);
  // The ellipse's half axes in pixels, each with the margin.
  const float ax = w * 0.5f * radius / (0.4f * depth) + m, ay = h * 0.5f * radius / (0.3f * depth) + m;
  if (!(std::fabs(cx) < 1e7f) || !(std::fabs(cy) < 1e7f) || !(ax < 1e7f) || !(ay < 1e7f)) return -1;
  const float vx0 = static_cast<float>(viewport[0]), vy0 = static_cast<float>(viewport[1]);
  // The rasteriser shades blocks of 4 x 4 pixels whole, masking what the
  // scissor leaves out: every edge falls on the blocks' grid, or a block
  // cut by one would be shaded once for each band.
  const float bottom = std::fmax(Down4(cy - ay), vy0), top = std::fmin(Up4(cy + ay), vy0 + h);
  if (!(bottom < top) || cx + ax <= vx0 || cx - ax >= vx0 + w) return 0;
  // Bands of about 64 rows: each is a draw of its own, and thinner ones cost
  // more than the blocks they save.
  const int count = static_cast<int>(
      std::fmin(static_cast<float>(kMostBands), std::fmax(1.0f, std::round(2.0f * ay / 64.0f))));
  const float step = Up4((top - bottom) / static_cast<float>(count));
  int made = 0;
  for (float y0 = bottom; y0 < top && made < kMostBands; y0 += step) {
    const float y1 = std::fmin(y0 + step, top);
    // The row of the band nearest the centre decides its width.
    const float dy = cy < y0 ? y0 - cy : (cy > y1 ? cy - y1 : 0.0f);
    const float t = dy / ay;
    const float half = t >= 1.0f ? 0.0f : ax * std::sqrt(1.0f - t * t) + 1.0f;
    const float x0 = std::fmax(Down4(cx - half), vx0), x1 = std::fmin(Up4(cx + half), vx0 + w);
    if (!(x0 < x1)) continue;
    WindowBox& b = bands[made++];
    b.x = static_cast<int>(x0);
    b.y = static_cast<int>(y0);
    b.width = static_cast<int>(x1 - x0);
    b.height = static_cast<int>(y1 - y0);
  }
  return made;
}

void LimitFillTo(const WindowBox& box) {
  glScissor(box.x, box.y, box.width, box.height);
  glEnable(GL_SCISSOR_TEST);
}

void EndFillLimit() { glDisable(GL_SCISSOR_TEST); }
