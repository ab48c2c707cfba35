// The options of korvella-render that only tests and benchmarks use: the
// shortcuts that must not change a pixel can be turned off, every frame's
// pixels can be streamed out for comparison, and one kind of drawing can be left out to see
// what it costs.
#include <cstring>

#include "platform/headless/headless.h"
#include "platform/headless/options.h"
#include "platform/posix/command_line.h"
#include "render/draw_switches.h"

namespace {

// ApplyTestOptions compares against these same spellings. A name added only here would be accepted
// on the command line and leave nothing out.
const char* const kKinds[] = {"landscape", "glow-strips", "halos", "flares", "rate-text"};

}  // namespace

bool TakeTestOption(const TakenOption& taken, RenderOptions* o, std::string* error) {
  switch (taken.spec->id) {
    case OptionId::WithoutSkipping:
      o->skipInvisible = false;
      return true;
    case OptionId::WithoutEarlyFlush:
      o->flushEarly = false;
      return true;
    case OptionId::WithoutDarkLights:
      o->darkenLights = false;
      return true;
    case OptionId::WithoutFlareGrouping:
      o->groupFlares = false;
      return true;
    case OptionId::WithoutStateSorting:
      o->sortByState = false;
      return true;
    case OptionId::WithoutFlareLimits:
      o->limitFlares = false;
      return true;
    case OptionId::WithoutAllocatorTuning:
      o->tuneAllocator = false;
      return true;
    case OptionId::RawFrames:
      o->rawFrames = taken.value;
      return true;
    case OptionId::LeaveOut:
      for (const char* kind : kKinds)
        if (std::strcmp(kind, taken.value) == 0) {
          o->leaveOut = taken.value;
          return true;
        }
      *error = WrongValue(taken);
      return false;
    default:
      *error = "unknown option '" + taken.spelled + "' (see --help)";
      return false;
  }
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
