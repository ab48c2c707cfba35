#include "platform/posix/format_choice.h"

#include <cstdlib>

namespace {

// The colour buffer is close when either its colour bits or its whole buffer
// (alpha included) match the request: a 32-bit request is met by 8-8-8-8 and
// a 24-bit one by 8-8-8 alike.
int ColourDistance(const FormatInfo& f, int wanted) {
  int rgb = f.redBits + f.greenBits + f.blueBits;
  int a = std::abs(rgb - wanted), b = std::abs(f.bufferBits - wanted);
  return a < b ? a : b;
}

// Closest wins; between two equally close the deeper one, so a request the
// server cannot meet gets the deepest buffer it has below it.
int DepthCost(int have, int wanted) {
  int d = have - wanted;
  return d >= 0 ? 2 * d : -2 * d + 1;
}

// Lexicographic costs, most important first.
constexpr int kCosts = 10;

void Costs(const FormatInfo& f, const PixelFormatRequest& r, int out[kCosts]) {
  out[0] = ColourDistance(f, r.colorBits);
  // A visual of another depth needs its own colormap and, under a
  // compositor, a 32-bit one turns a transparent clear into a see-through
  // window.
  out[1] = f.screenDepth ? 0 : 1;
  out[2] = DepthCost(f.depthBits, r.depthBits);
  out[3] = std::abs(f.alphaBits - r.alphaBits);
  out[4] = std::abs(f.stencilBits - r.stencilBits);
  out[5] = std::abs(f.accumBits - r.accumBits);
  out[6] = std::abs(f.auxBuffers - r.auxBuffers);
  out[7] = f.samples;
  out[8] = f.slow ? 1 : 0;
  out[9] = f.trueColor ? 0 : 1;
}

bool Qualifies(const FormatInfo& f, const PixelFormatRequest& r) {
  if (!f.rgba || !f.window) return false;
  if (!r.rgba) return false;  // colour-index formats do not exist here
  if (r.doubleBuffer && !f.doubleBuffer) return false;
  return true;
}

}  // namespace

int ChooseFormat(const FormatInfo* formats, int count, const PixelFormatRequest& request) {
  int best = 0;
  int bestCosts[kCosts] = {};
  for (int i = 0; i < count; ++i) {
    if (!Qualifies(formats[i], request)) continue;
    int costs[kCosts];
    Costs(formats[i], request, costs);
    bool better = best == 0;
    for (int k = 0; !better && k < kCosts; ++k) {
      if (costs[k] != bestCosts[k]) {
        better = costs[k] < bestCosts[k];
        break;
      }
    }
    if (better) {
      best = i + 1;
      for (int k = 0; k < kCosts; ++k) bestCosts[k] = costs[k];
    }
  }
  return best;
}
