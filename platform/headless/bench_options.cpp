// The options of korvella-render that only tests and benchmarks use: the
// shortcuts that must not change a pixel can be turned off, every frame's
// pixels can be streamed out for comparison, and one kind of drawing can be left out to see
// what it costs.
#include <cstring>

#include "platform/headless/headless.h"
#include "platform/headless/options.h"
#include "render/draw_switches.h"

const char* const kTestUsage =
    "For tests and benchmarks:\n"
    "  --without-skipping     send also the sprites that add nothing to the picture\n"
    "  --without-early-flush  hand a frame to the rasteriser only at the swap\n"
    "  --without-dark-lights  disable a removed light instead of darkening it\n"
    "  --without-flare-grouping  set the state anew for every lens flare element\n"
    "  --without-state-sorting  draw the particles one by one, not a run per state\n"
    "  --without-flare-limits  shade every lens flare element's whole square\n"
    "  --without-allocator-tuning  leave the C library's allocator as it starts\n"
    "  --raw-frames FILE      every frame's pixels, 3 bytes each, bottom row first,\n"
    "                         one frame after the other ('-': stdout)\n"
    "  --leave-out KIND       draw no landscape, glow-strips, halos, flares or\n"
    "                         rate-text (to see with --bench what one kind costs)\n";

namespace {

const char* const kKinds[] = {"landscape", "glow-strips", "halos", "flares", "rate-text"};

}  // namespace

int ParseTestOption(const std::string& name, const char* value, int argc, char** argv, int* i,
                    RenderOptions* o, std::string* error) {
  const bool without = name == "--without-skipping" || name == "--without-early-flush" ||
                       name == "--without-dark-lights" || name == "--without-flare-grouping" ||
                       name == "--without-state-sorting" || name == "--without-flare-limits" ||
                       name == "--without-allocator-tuning";
  if (without) {
    if (value) {
      *error = name + " takes no value";
      return -1;
    }
    if (name == "--without-skipping") o->skipInvisible = false;
    if (name == "--without-early-flush") o->flushEarly = false;
    if (name == "--without-dark-lights") o->darkenLights = false;
    if (name == "--without-flare-grouping") o->groupFlares = false;
    if (name == "--without-state-sorting") o->sortByState = false;
    if (name == "--without-flare-limits") o->limitFlares = false;
    if (name == "--without-allocator-tuning") o->tuneAllocator = false;
    return 1;
  }
  if (name != "--raw-frames" && name != "--leave-out") return 0;
  if (!value) {
    if (*i + 1 >= argc) {
      *error = name + " needs a value";
      return -1;
    }
    value = argv[++*i];
  }
  if (name == "--raw-frames") {
    if (!*value) {
      *error = "--raw-frames needs a non-empty value";
      return -1;
    }
    o->rawFrames = value;
    return 1;
  }
  for (const char* kind : kKinds)
    if (std::strcmp(kind, value) == 0) {
      o->leaveOut = value;
      return 1;
    }
  *error = "--leave-out wants landscape, glow-strips, halos, flares or rate-text, not '" +
           std::string(value) + "'";
  return -1;
}

void ApplyTestOptions(const RenderOptions& o) {
  drawShortcuts.skipInvisible = o.skipInvisible;
  drawShortcuts.flushEarly = o.flushEarly;
  drawShortcuts.darkenRemovedLights = o.darkenLights;
  drawShortcuts.groupFlares = o.groupFlares;
  drawShortcuts.sortByState = o.sortByState;
  drawShortcuts.limitFlares = o.limitFlares;
  drawOmissions = DrawOmissions{};
  drawOmissions.landscape = o.leaveOut == "landscape";
  drawOmissions.glowStrips = o.leaveOut == "glow-strips";
  drawOmissions.halos = o.leaveOut == "halos";
  drawOmissions.flares = o.leaveOut == "flares";
  Headless_SetDrawText(o.leaveOut != "rate-text");
}
