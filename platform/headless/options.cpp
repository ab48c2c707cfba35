#include "platform/headless/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/headless/video_writer.h"
#include "platform/posix/setting_options.h"

const char* const kRenderUsage =
    "usage: korvella-render [options]\n"
    "Runs the saver offscreen on a simulated clock; the same options give the same pixels.\n"
    "  --size WxH        screen size (1024x768)\n"
    "  --bits 16|24|32   screen colour depth (32)\n"
    "  --preview WxH     run as the preview, in a child window of that size\n"
    "  --start-tick T    first value of the millisecond clock (1000)\n"
    "  --work-ms MS      simulated rendering time of each frame (0)\n"
    "  --frames N        frames to run before the window is closed (100)\n"
    "  --seconds S       instead of --frames: S seconds of the simulated clock (frames\n"
    "                    are 12 ms apart or --work-ms when longer; previews 10 + --work-ms)\n"
    "  --config DIR      folder of the settings file Kvconfig.ini\n"
    "  --detail N        1..4 or low, mid, high, maximum, instead of the file's (not written)\n"
    "  --landscape, --no-landscape, --half, --no-half, --gamma 5..15\n"
    "                    the other settings, the same way\n"
    "  --fps             the rate text for the whole run\n"
    "  --png FILE        write the last frame as PNG\n"
    "  --png-every K     with --out-dir: write every K-th frame as frame_NNNNNN.png\n"
    "  --out-dir DIR     folder for --png-every (created when missing)\n"
    "  --trace FILE      JSON lines: the start, every frame and every launch ('-': stdout)\n"
    "  --video FILE      the frames as a video: .mp4 (H.264) or .webm (VP9); even sizes\n"
    "  --video-fps N     its frames a second, 1 to 240, on the simulated clock (30)\n"
    "  --video-from N    the video starts with frame N (1), e.g. the first launch's\n"
    "  --bench           print frame-time figures\n"
    "  --help            this text\n"
    "While stderr is a terminal, one line shows the progress (2>FILE goes without it).\n";

namespace {

constexpr long kMaxSide = 16384;

bool ParseNumber(const char* text, long minimum, long maximum, long* out) {
  if (!text || !*text || !(std::strchr("0123456789", text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (errno || *end || value < minimum || value > maximum) return false;
  *out = static_cast<long>(value);
  return true;
}

bool ParseSize(const char* text, int* width, int* height) {
  const char* x = text ? std::strchr(text, 'x') : nullptr;
  if (!x) return false;
  const std::string w(text, x - text);
  long a = 0, b = 0;
  if (!ParseNumber(w.c_str(), 1, kMaxSide, &a) || !ParseNumber(x + 1, 1, kMaxSide, &b)) return false;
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

}  // namespace

bool ParseOptions(int argc, char** argv, RenderOptions* o, std::string* error) {
  bool framesGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    const char* value = nullptr;
    std::string inlineValue;
    const std::size_t equals = name.find('=');
    if (name.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      inlineValue = name.substr(equals + 1);
      name.resize(equals);
      value = inlineValue.c_str();
    }
    auto flag = [&](bool* target) {
      if (value) {
        *error = name + " takes no value";
        return false;
      }
      *target = true;
      return true;
    };
    if (name == "--bench") {
      if (!flag(&o->bench)) return false;
      continue;
    }
    if (name == "--fps") {
      if (!flag(&o->fps)) return false;
      continue;
    }
    const SettingOptionKind setting =
        name.compare(0, 2, "--") == 0 ? KindOfSettingOption(name.c_str() + 2) : SettingOptionKind::None;
    if (setting != SettingOptionKind::None) {
      if (setting == SettingOptionKind::Valued && !value && i + 1 < argc) value = argv[++i];
      if (!ApplySettingOption(name.c_str() + 2, name.c_str(), value, &o->settings, error)) return false;
      continue;
    }
    if (name == "--help" || name == "-h") {
      if (!flag(&o->help)) return false;
      continue;
    }
    const int test = ParseTestOption(name, value, argc, argv, &i, o, error);
    if (test < 0) return false;
    if (test > 0) continue;
    static const char* const kWithValue[] = {"--size",   "--bits",      "--preview", "--start-tick",
                                             "--work-ms", "--frames",   "--config",  "--png",
                                             "--png-every", "--out-dir", "--trace",
                                             "--seconds", "--video", "--video-fps", "--video-from"};
    bool known = false;
    for (const char* k : kWithValue) known = known || name == k;
    if (!known) {
      *error = "unknown option '" + std::string(argv[i]) + "' (see --help)";
      return false;
    }
    if (!value) {
      if (i + 1 >= argc) {
        *error = name + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    long n = 0;
    bool ok = true;
    if (name == "--size") {
      ok = ParseSize(value, &o->width, &o->height);
      if (!ok) *error = "--size wants WxH with sides 1 to 16384, not '" + std::string(value) + "'";
    } else if (name == "--preview") {
      ok = ParseSize(value, &o->previewWidth, &o->previewHeight);
      if (!ok) *error = "--preview wants WxH with sides 1 to 16384, not '" + std::string(value) + "'";
    } else if (name == "--bits") {
      ok = ParseNumber(value, 16, 32, &n) && (n == 16 || n == 24 || n == 32);
      o->bits = static_cast<int>(n);
      if (!ok) *error = "--bits wants 16, 24 or 32, not '" + std::string(value) + "'";
    } else if (name == "--start-tick") {
      ok = ParseNumber(value, 0, 0xFFFFFFFFL, &n);
      o->startTick = static_cast<std::uint32_t>(n);
      if (!ok) *error = "--start-tick wants a count of milliseconds 0 to 4294967295, not '" + std::string(value) + "'";
    } else if (name == "--work-ms") {
      ok = ParseNumber(value, 0, 60000, &n);
      o->workMs = static_cast<std::uint32_t>(n);
      if (!ok) *error = "--work-ms wants 0 to 60000, not '" + std::string(value) + "'";
    } else if (name == "--frames") {
      ok = ParseNumber(value, 0, 100000000, &n);
      o->frames = static_cast<int>(n);
      framesGiven = true;
      if (!ok) *error = "--frames wants a count 0 to 100000000, not '" + std::string(value) + "'";
    } else if (name == "--png-every") {
      ok = ParseNumber(value, 1, 100000000, &n);
      o->pngEvery = static_cast<int>(n);
      if (!ok) *error = "--png-every wants a count of at least 1, not '" + std::string(value) + "'";
    } else if (name == "--seconds") {
      char* end = nullptr;
      o->seconds = std::strchr("0123456789.", value[0]) ? std::strtod(value, &end) : 0;
      ok = end && !*end && o->seconds > 0 && o->seconds <= 1e6;
      if (!ok) *error = "--seconds wants a number of seconds above 0 up to 1000000, not '" + std::string(value) + "'";
    } else if (name == "--video-fps") {
      ok = ParseNumber(value, 1, 240, &n);
      o->videoFps = static_cast<int>(n);
      if (!ok) *error = "--video-fps wants 1 to 240, not '" + std::string(value) + "'";
    } else if (name == "--video-from") {
      ok = ParseNumber(value, 1, 100000000, &n);
      o->videoFrom = static_cast<int>(n);
      if (!ok) *error = "--video-from wants a frame number 1 to 100000000, not '" + std::string(value) + "'";
    } else if (name == "--video") {
      *error = VideoNameError(value);
      ok = error->empty();
      o->video = value;
    } else {
      ok = *value != '\0';
      if (!ok) *error = name + " needs a non-empty value";
      if (name == "--config") o->configDir = value;
      if (name == "--png") o->png = value;
      if (name == "--out-dir") o->outDir = value;
      if (name == "--trace") o->trace = value;
    }
    if (!ok) return false;
  }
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
