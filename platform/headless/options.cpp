#include "platform/headless/options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/headless/video_writer.h"
#include "platform/posix/program_options.h"

namespace {

// A picture of this side at 3 bytes a pixel takes 16384 * 16384 * 3 = 805306368 bytes, which still
// fits an int. The error texts below repeat the limit.
constexpr long kMaxSide = 16384;

bool ParseSize(const char* text, int* width, int* height) {
  const char* x = text ? std::strchr(text, 'x') : nullptr;
  if (!x) return false;
  const std::string w(text, x - text);
  long a = 0, b = 0;
  if (!ParseRangedNumber(w.c_str(), 1, kMaxSide, &a) || !ParseRangedNumber(x + 1, 1, kMaxSide, &b)) return false;
  *width = static_cast<int>(a);
  *height = static_cast<int>(b);
  return true;
}

// The clock makes the saver's pacing exact: a frame takes 12 ms or the work
// time when longer, a preview copy sleeps 10 ms after its work.
double FrameMs(const RenderOptions& o) {
  if (o.previewWidth > 0) return 10.0 + o.workMs;
  return o.workMs > 12 ? o.workMs : 12;
}

// The program's own option, its value checked as its row says; false with
// one line in error for a value the row cannot judge.
bool TakeRenderOption(const TakenOption& taken, RenderOptions* o, std::string* error) {
  const long n = taken.number;
  const char* value = taken.value;
  switch (taken.spec->id) {
    case OptionId::Size:
      if (ParseSize(value, &o->width, &o->height)) return true;
      break;
    case OptionId::PreviewSize:
      if (ParseSize(value, &o->previewWidth, &o->previewHeight)) return true;
      break;
    case OptionId::Bits:
      o->bits = static_cast<int>(n);
      if (n == 16 || n == 24 || n == 32) return true;
      break;
    case OptionId::StartTick:
      o->startTick = static_cast<std::uint32_t>(n);
      return true;
    case OptionId::WorkMs:
      o->workMs = static_cast<std::uint32_t>(n);
      return true;
    case OptionId::Frames:
      o->frames = static_cast<int>(n);
      return true;
    case OptionId::PngEvery:
      o->pngEvery = static_cast<int>(n);
      return true;
    case OptionId::VideoFps:
      o->videoFps = static_cast<int>(n);
      return true;
    case OptionId::VideoFrom:
      o->videoFrom = static_cast<int>(n);
      return true;
    case OptionId::Seconds: {
      char* end = nullptr;
      o->seconds = std::strchr("0123456789.", value[0]) ? std::strtod(value, &end) : 0;
      if (end && !*end && o->seconds > 0 && o->seconds <= 1e6) return true;
      break;
    }
    case OptionId::Video:
      *error = VideoNameError(value);
      o->video = value;
      return error->empty();
    case OptionId::Config:
      o->configDir = value;
      return true;
    case OptionId::Png:
      o->png = value;
      return true;
    case OptionId::OutDir:
      o->outDir = value;
      return true;
    case OptionId::Trace:
      o->trace = value;
      return true;
    case OptionId::Bench:
      o->bench = true;
      return true;
    default:
      return TakeTestOption(taken, o, error);
  }
  *error = WrongValue(taken);
  return false;
}

}  // namespace

bool ParseOptions(int argc, char** argv, RenderOptions* o, std::string* error) {
  bool framesGiven = false;
  SharedOptions shared;
  for (int i = 1; i < argc; ++i) {
    TakenOption taken;
    const Took took = TakeArgument(argc, argv, &i, kProgramRender, &shared, &taken);
    if (took == Took::Error) {
      *error = shared.error;
      return false;
    }
    if (took == Took::Own && !TakeRenderOption(taken, o, error)) return false;
    framesGiven = framesGiven || taken.spec->id == OptionId::Frames;
  }
  o->run = shared.run;
  o->help = shared.help;
  if ((o->pngEvery > 0) != !o->outDir.empty()) {
    *error = "--png-every and --out-dir go together";
    return false;
  }
  if ((o->videoFps > 0 || o->videoFrom > 1) && o->video.empty()) {
    *error = std::string(o->videoFps > 0 ? "--video-fps" : "--video-from") + " goes with --video";
    return false;
  }
  if (o->seconds > 0) {
    if (framesGiven) {
      *error = "--frames and --seconds: give one of them";
      return false;
    }
    o->frames = static_cast<int>(std::ceil(o->seconds * 1000 / FrameMs(*o) - 1e-9));
  }
  if (!o->video.empty()) {
    const double fps = o->videoFps > 0 ? o->videoFps : 30;
    const double shownMs = o->seconds > 0 ? o->seconds * 1000 - (o->videoFrom - 1) * FrameMs(*o)
                                          : (o->frames - o->videoFrom + 1.0) * FrameMs(*o);
    if (shownMs * fps < 1000) {
      *error = "--video would hold no frame: the run shows less than 1/" + std::to_string(static_cast<int>(fps)) +
               " s of it";
      return false;
    }
  }
  return true;
}

std::string RenderUsage() {
  return "usage: korvella-render [options]\n"
         "Runs the saver offscreen on a simulated clock; the same options give the same pixels.\n" +
         OptionHelp(kProgramRender) +
         "While stderr is a terminal, one line shows the progress (2>FILE goes without it).\n";
}
