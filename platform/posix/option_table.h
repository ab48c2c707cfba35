// Every command-line option of the three Linux programs, in one table: its
// spelling, its value, a number's range, its line in --help and the programs
// that take it. The parsers read it (command_line.h), --help is written from
// it, and tests/conventions/check_options.py holds the manual pages,
// korvella.xml and the docs against it, so one row adds an option.
#pragma once

// The programs, as bits of OptionSpec::programs.
enum : unsigned {
  kProgramX11 = 1,      // korvella
  kProgramWayland = 2,  // korvella-wayland
  kProgramRender = 4,   // korvella-render
  kLinuxPrograms = kProgramX11 | kProgramWayland | kProgramRender,
};

// What a program does with an option: one name per row, switched on by its handler.
enum class OptionId {
  None,  // no option (a field's empty value); no row has it
  Help,
  // The screen-saver host's switches.
  Saver,
  Configure,
  Preview,
  NoPreview,
  // The daemon's.
  Root,
  WindowId,
  Geometry,
  Delay,
  Visual,
  Install,
  Window,
  // korvella-wayland's.
  Idle,
  Output,
  // For one run, on every program (run_options.h).
  Fps,
  Detail,
  Landscape,
  NoLandscape,
  Half,
  NoHalf,
  Gamma,
  // korvella-render's.
  Size,
  Bits,
  PreviewSize,
  StartTick,
  WorkMs,
  Frames,
  Seconds,
  Config,
  Png,
  PngEvery,
  OutDir,
  Trace,
  Video,
  VideoFps,
  VideoFrom,
  Bench,
  WithoutSkipping,
  WithoutEarlyFlush,
  WithoutDarkLights,
  WithoutFlareGrouping,
  WithoutStateSorting,
  WithoutFlareLimits,
  WithoutAllocatorTuning,
  RawFrames,
  LeaveOut,
};

enum class OptionValue {
  None,    // a flag
  Number,  // a decimal integer within [minimum, maximum], checked before the handler sees it
  Text,    // any text; the handler judges it
};

// Where --help shows the option. The groups come in this order.
enum class OptionGroup {
  Mode,      // how the program runs
  Output,    // what a headless run writes
  Setting,   // a setting for this run, instead of the settings file's
  Ignored,   // the daemon's standard options that mean nothing here
  Test,      // for tests and benchmarks
  Internal,  // passed between a program's own processes; in no --help, no manual page
};

struct OptionSpec {
  OptionId id;
  // The spelling as --help shows it: "/s" is a switch (also "-s", "/S",
  // "/s:text"), "-fps" or "--detail" a long option (one dash or two,
  // "=value" or the next argument).
  const char* spelling;
  OptionValue value;
  const char* valueName;  // in --help, after the spelling; null for none
  const char* example;    // a value it takes, for the tests; null for none
  long minimum, maximum;  // a Number's range
  unsigned programs;      // kProgramX11 | kProgramWayland | kProgramRender
  OptionGroup group;
  bool daemonApp;    // offered by packaging/korvella.xml in the daemon's settings app
  const char* help;  // the line in --help
  // The messages, with %o for the option as given (without "=value") and %v
  // for the value; null for the plain ones ("%o needs a value").
  const char* needs;  // no value given
  const char* wrong;  // a Number out of range; an empty Text; or the handler's refusal
};

// One row an option, in the order of --help. check_options.py reads these
// rows as text: keep each on one line.
#define KV_ID_HINT "(decimal or 0x-hex, e.g. 0x1e00007)"
inline constexpr OptionSpec kOptionTable[] = {
    // clang-format off
    {OptionId::Saver, "/s", OptionValue::None, nullptr, nullptr, 0, 0, kProgramX11 | kProgramWayland, OptionGroup::Mode, false, "full screen until a key, a button or the mouse moves", nullptr, nullptr},
    {OptionId::Preview, "/p", OptionValue::Text, "ID", "0x1e00007", 0, 0, kProgramX11, OptionGroup::Mode, false, "preview inside the X window ID", "%o needs the id of the window to preview in " KV_ID_HINT, "'%v' after %o is not a window id " KV_ID_HINT},
    {OptionId::NoPreview, "/p", OptionValue::None, nullptr, nullptr, 0, 0, kProgramWayland, OptionGroup::Mode, false, "refused: a Wayland client cannot draw into another program's window", nullptr, "%o previews inside another program's window, which a Wayland client cannot draw into; use /s to run the saver or /c for its settings"},
    {OptionId::Configure, "/c", OptionValue::None, nullptr, nullptr, 0, 0, kProgramX11 | kProgramWayland, OptionGroup::Mode, false, "the settings dialog (also with no option)", nullptr, nullptr},
    {OptionId::Root, "--root", OptionValue::None, nullptr, nullptr, 0, 0, kProgramX11, OptionGroup::Mode, true, "draw into $XSCREENSAVER_WINDOW, or the root window", nullptr, nullptr},
    {OptionId::WindowId, "--window-id", OptionValue::Text, "ID", "42", 0, 0, kProgramX11, OptionGroup::Mode, false, "draw into the X window ID", "%o needs the id of the window to draw into " KV_ID_HINT, "'%v' after %o is not a window id " KV_ID_HINT},
    {OptionId::Geometry, "-geometry", OptionValue::Text, "WxH+X+Y", "64x48+0+0", 0, 0, kProgramX11, OptionGroup::Mode, false, "run in an ordinary window of that size; closing it ends the run", "%o needs the window's size, e.g. 800x600+0+0", "'%v' after %o is not a geometry; give WxH or WxH+X+Y, e.g. 800x600+0+0"},
    {OptionId::Idle, "--idle", OptionValue::Number, "SECONDS", "300", 1, 86400, kProgramWayland, OptionGroup::Mode, false, "wait until the seat is idle that long, run full screen, wait again", "%o needs the seconds without input before the saver starts", "'%v' after %o is not a number of seconds; give 1 to 86400"},
    {OptionId::Output, "--output", OptionValue::Text, "NAME", "HDMI-A-1", 0, 0, kProgramWayland, OptionGroup::Mode, false, "draw on this output (e.g. HDMI-A-1); the others are black", "%o needs the name of an output, e.g. HDMI-A-1", "%o needs the name of an output, e.g. HDMI-A-1"},
    {OptionId::Size, "--size", OptionValue::Text, "WxH", "64x48", 0, 0, kProgramRender, OptionGroup::Mode, false, "screen size (1024x768)", nullptr, "%o wants WxH with sides 1 to 16384, not '%v'"},
    {OptionId::Bits, "--bits", OptionValue::Number, "16|24|32", "16", 16, 32, kProgramRender, OptionGroup::Mode, false, "screen colour depth (32)", nullptr, "%o wants 16, 24 or 32, not '%v'"},
    {OptionId::PreviewSize, "--preview", OptionValue::Text, "WxH", "64x48", 0, 0, kProgramRender, OptionGroup::Mode, false, "run as the preview, in a child window of that size", nullptr, "%o wants WxH with sides 1 to 16384, not '%v'"},
    {OptionId::StartTick, "--start-tick", OptionValue::Number, "T", "0", 0, 0xFFFFFFFFL, kProgramRender, OptionGroup::Mode, false, "first value of the millisecond clock (1000)", nullptr, "%o wants a count of milliseconds 0 to 4294967295, not '%v'"},
    {OptionId::WorkMs, "--work-ms", OptionValue::Number, "MS", "5", 0, 60000, kProgramRender, OptionGroup::Mode, false, "simulated rendering time of each frame (0)", nullptr, "%o wants 0 to 60000, not '%v'"},
    {OptionId::Frames, "--frames", OptionValue::Number, "N", "1", 0, 100000000, kProgramRender, OptionGroup::Mode, false, "frames to run before the window is closed (100)", nullptr, "%o wants a count 0 to 100000000, not '%v'"},
    {OptionId::Seconds, "--seconds", OptionValue::Text, "S", "0.5", 0, 0, kProgramRender, OptionGroup::Mode, false, "instead of --frames: S seconds of the simulated clock", nullptr, "%o wants a number of seconds above 0 up to 1000000, not '%v'"},
    {OptionId::Config, "--config", OptionValue::Text, "DIR", "/tmp", 0, 0, kProgramRender, OptionGroup::Mode, false, "folder of the settings file Kvconfig.ini", nullptr, "%o needs a non-empty value"},
    {OptionId::Bench, "--bench", OptionValue::None, nullptr, nullptr, 0, 0, kProgramRender, OptionGroup::Mode, false, "print frame-time figures", nullptr, nullptr},
    {OptionId::Png, "--png", OptionValue::Text, "FILE", "last.png", 0, 0, kProgramRender, OptionGroup::Output, false, "write the last frame as PNG", nullptr, "%o needs a non-empty value"},
    {OptionId::PngEvery, "--png-every", OptionValue::Number, "K", "10", 1, 100000000, kProgramRender, OptionGroup::Output, false, "with --out-dir: write every K-th frame as frame_NNNNNN.png", nullptr, "%o wants a count of at least 1, not '%v'"},
    {OptionId::OutDir, "--out-dir", OptionValue::Text, "DIR", "frames", 0, 0, kProgramRender, OptionGroup::Output, false, "folder for --png-every (created when missing)", nullptr, "%o needs a non-empty value"},
    {OptionId::Trace, "--trace", OptionValue::Text, "FILE", "-", 0, 0, kProgramRender, OptionGroup::Output, false, "JSON lines: the start, every frame and every launch ('-': stdout)", nullptr, "%o needs a non-empty value"},
    {OptionId::Video, "--video", OptionValue::Text, "FILE", "show.mp4", 0, 0, kProgramRender, OptionGroup::Output, false, "the frames as a video: .mp4 (H.264) or .webm (VP9); even sizes", nullptr, nullptr},
    {OptionId::VideoFps, "--video-fps", OptionValue::Number, "N", "60", 1, 240, kProgramRender, OptionGroup::Output, false, "its frames a second, 1 to 240, on the simulated clock (30)", nullptr, "%o wants 1 to 240, not '%v'"},
    {OptionId::VideoFrom, "--video-from", OptionValue::Number, "N", "2", 1, 100000000, kProgramRender, OptionGroup::Output, false, "the video starts with frame N (1), e.g. the first launch's", nullptr, "%o wants a frame number 1 to 100000000, not '%v'"},
    {OptionId::Fps, "-fps", OptionValue::None, nullptr, nullptr, 0, 0, kLinuxPrograms, OptionGroup::Mode, true, "show the frame rate for the whole run", nullptr, nullptr},
    {OptionId::Detail, "--detail", OptionValue::Text, "1..4", "high", 1, 4, kLinuxPrograms, OptionGroup::Setting, true, "or low, mid, high, maximum", nullptr, "'%v' after %o is not a detail level; give 1 to 4 or low, mid, high, maximum"},
    {OptionId::Landscape, "--landscape", OptionValue::None, nullptr, nullptr, 0, 0, kLinuxPrograms, OptionGroup::Setting, true, "the landscape below the fireworks", nullptr, nullptr},
    {OptionId::NoLandscape, "--no-landscape", OptionValue::None, nullptr, nullptr, 0, 0, kLinuxPrograms, OptionGroup::Setting, false, "no landscape", nullptr, nullptr},
    {OptionId::Half, "--half", OptionValue::None, nullptr, nullptr, 0, 0, kLinuxPrograms, OptionGroup::Setting, true, "a picture of half the area, centred", nullptr, nullptr},
    {OptionId::NoHalf, "--no-half", OptionValue::None, nullptr, nullptr, 0, 0, kLinuxPrograms, OptionGroup::Setting, false, "the whole screen", nullptr, nullptr},
    {OptionId::Gamma, "--gamma", OptionValue::Number, "5..15", "12", 5, 15, kLinuxPrograms, OptionGroup::Setting, true, "brightness (10 is normal)", nullptr, "'%v' after %o is not a brightness; give 5 to 15 (10 is normal)"},
    {OptionId::Delay, "-delay", OptionValue::Text, "N", "20000", 0, 0, kProgramX11, OptionGroup::Ignored, false, "the daemon's frame delay: the saver paces its own frames", nullptr, nullptr},
    {OptionId::Visual, "-visual", OptionValue::Text, "V", "default", 0, 0, kProgramX11, OptionGroup::Ignored, false, "the daemon's window is drawn with its own visual", nullptr, nullptr},
    {OptionId::Install, "-install", OptionValue::None, nullptr, nullptr, 0, 0, kProgramX11, OptionGroup::Ignored, false, "a colormap of its own: not needed", nullptr, nullptr},
    {OptionId::Window, "-window", OptionValue::None, nullptr, nullptr, 0, 0, kProgramX11, OptionGroup::Ignored, false, "a window rather than the root: see -geometry", nullptr, nullptr},
    {OptionId::WithoutSkipping, "--without-skipping", OptionValue::None, nullptr, nullptr, 0, 0, kProgramRender, OptionGroup::Test, false, "send also the sprites that add nothing to the picture", nullptr, nullptr},
    {OptionId::WithoutEarlyFlush, "--without-early-flush", OptionValue::None, nullptr, nullptr, 0, 0, kProgramRender, OptionGroup::Test, false, "hand a frame to the rasteriser only at the swap", nullptr, nullptr},
    {OptionId::WithoutDarkLights, "--without-dark-lights", OptionValue::None, nullptr, nullptr, 0, 0, kProgramRender, OptionGroup::Test, false, "disable a removed light instead of darkening it", nullptr, nullptr},
    {OptionId::WithoutFlareGrouping, "--without-flare-grouping", OptionValue::None, nullptr, nullptr, 0, 0, kProgramRender, OptionGroup::Test, false, "set the state anew for every lens flare element", nullptr, nullptr},
    {OptionId::WithoutStateSorting, "--without-state-sorting", OptionValue::None, nullptr, nullptr, 0, 0, kProgramRender, OptionGroup::Test, false, "draw the particles one by one, not a run per state", nullptr, nullptr},
    {OptionId::WithoutFlareLimits, "--without-flare-limits", OptionValue::None, nullptr, nullptr, 0, 0, kProgramRender, OptionGroup::Test, false, "shade every lens flare element's whole square", nullptr, nullptr},
    {OptionId::WithoutAllocatorTuning, "--without-allocator-tuning", OptionValue::None, nullptr, nullptr, 0, 0, kProgramRender, OptionGroup::Test, false, "leave the C library's allocator as it starts", nullptr, nullptr},
    {OptionId::RawFrames, "--raw-frames", OptionValue::Text, "FILE", "-", 0, 0, kProgramRender, OptionGroup::Test, false, "every frame's pixels, 3 bytes each, bottom row first ('-': stdout)", nullptr, "%o needs a non-empty value"},
    {OptionId::LeaveOut, "--leave-out", OptionValue::Text, "KIND", "halos", 0, 0, kProgramRender, OptionGroup::Test, false, "draw no landscape, glow-strips, halos, flares or rate-text", nullptr, "%o wants landscape, glow-strips, halos, flares or rate-text, not '%v'"},
    {OptionId::Help, "--help", OptionValue::None, nullptr, nullptr, 0, 0, kLinuxPrograms, OptionGroup::Mode, false, "this text (also -h)", nullptr, nullptr},
    // clang-format on
};
#undef KV_ID_HINT

inline constexpr int kOptionCount = sizeof kOptionTable / sizeof kOptionTable[0];
