// The korvella program under Xvfb: full screen, the daemon's windows, the
// preview, closing, signals and bad starts.
#include "xvfb_harness.h"  // first: gtest before Xlib

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/host.h"

namespace {

constexpr int kStartMs = 60000;  // GL start-up on two loaded cores is slow
constexpr int kExitMs = 30000;
// A screen saver must give the screen back at once: closing input and the
// daemon's SIGTERM end the run within these.
constexpr int kInputCloseMs = 2000;
constexpr int kSigtermMs = 1000;

// The rate text sits in the top left corner; drawing means more than it.
constexpr int kTextBottom = 60;

Window WaitForFullScreen(XvfbServer& x) {
  Window found = 0;
  PollUntil([&] { return (found = x.FindByName("korvella")) != 0; }, kStartMs);
  return found;
}

// The preview picture as the program decodes it, from the same resources.
Screenshot PreviewPicture() {
  Screenshot picture;
  HostBitmap* bitmap = Res_LoadBitmap(105);
  if (!bitmap) return picture;
  HDC memory = Dc_CreateMemory();
  Dc_SelectBitmap(memory, bitmap);
  Dc_GetBitmapSize(memory, &picture.width, &picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      std::uint32_t c = Dc_GetPixel(memory, x, y);  // red in the low byte
      picture.rgb.push_back(((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff));
    }
  Dc_DeleteMemory(memory);
  Res_DeleteBitmap(bitmap);
  return picture;
}

// The part of the picture inside the window, pixel for pixel.
bool ShowsPictureAt(const Screenshot& shot, const Screenshot& picture, int left, int top) {
  if (shot.rgb.empty()) return false;
  for (int y = 0; y < picture.height && top + y < shot.height; ++y)
    for (int x = 0; x < picture.width && left + x < shot.width; ++x)
      if (shot.At(left + x, top + y) != picture.At(x, y)) return false;
  return true;
}

using SaverE2E = KorvellaTest;

TEST_F(SaverE2E, FullScreenCoversEverythingGrabsInputAndDraws) {
  Window other = x.MakeWindow(100, 100, 300, 200, 0xffffff);
  ASSERT_TRUE(Launch({"/s"}));
  Window saver = WaitForFullScreen(x);
  ASSERT_NE(saver, 0u) << korvella.Stderr();

  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(x.display, saver, &attributes));
  EXPECT_TRUE(attributes.override_redirect);
  EXPECT_EQ(attributes.x, 0);
  EXPECT_EQ(attributes.y, 0);
  EXPECT_EQ(attributes.width, 1024);
  EXPECT_EQ(attributes.height, 768);
  EXPECT_EQ(x.TopLevels().back(), saver) << "the saver is not above the other windows";
  EXPECT_TRUE(PollUntil([&] { return x.KeyboardGrabbedElsewhere(); }, kStartMs));

  // The screen must not stay black: the scene appears below the rate text,
  // and the white window underneath never shows through.
  Screenshot shot;
  bool drawn = PollUntil(
      [&] {
        shot = x.Grab();
        return shot.CountLit(0, kTextBottom, 1024, 768) - shot.CountLit(100, 100, 400, 300) > 50;
      },
      kStartMs);
  EXPECT_TRUE(drawn) << "nothing drawn; stderr: " << korvella.Stderr();
  int white = 0;
  for (int y = 100; y < 300; ++y)
    for (int x0 = 100; x0 < 400; ++x0) white += shot.At(x0, y) == 0xffffff;
  EXPECT_LT(white, 300 * 200 / 2) << "the window below shows through";
  (void)other;

  // The pointer, over the saver since it covers the screen, shows no cursor.
  int event = 0, error = 0, major = 4, minor = 0;
  ASSERT_TRUE(XFixesQueryExtension(x.display, &event, &error));
  XFixesQueryVersion(x.display, &major, &minor);
  XFixesCursorImage* cursor = XFixesGetCursorImage(x.display);
  ASSERT_NE(cursor, nullptr);
  int shown = 0;
  for (int i = 0; i < cursor->width * cursor->height; ++i) shown += (cursor->pixels[i] >> 24) != 0;
  XFree(cursor);
  EXPECT_EQ(shown, 0) << "the cursor shows over the saver";

  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kExitMs));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM));
}

// Started by nohup or as a shell's background job, a run keeps ignoring the
// hang-up and the interrupt it was started with; the daemon's SIGTERM still
// ends it.
TEST_F(SaverE2E, SignalsIgnoredAtStartStayIgnored) {
  korvella.ignoredSignals = {SIGHUP, SIGINT};
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_NE(WaitForFullScreen(x), 0u) << korvella.Stderr();
  korvella.Signal(SIGHUP);
  korvella.Signal(SIGINT);
  EXPECT_FALSE(korvella.WaitExit(1500)) << "an ignored signal ended the run";
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kExitMs));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

struct CloseInput {
  const char* name;
  std::vector<std::string> xdotool;
};

void PrintTo(const CloseInput& c, std::ostream* out) { *out << c.name; }

class FullScreenCloses : public KorvellaTest, public ::testing::WithParamInterface<CloseInput> {};

TEST_P(FullScreenCloses, OnInputButNotOnAJiggle) {
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_NE(WaitForFullScreen(x), 0u) << korvella.Stderr();
  ASSERT_TRUE(PollUntil([&] { return x.KeyboardGrabbedElsewhere(); }, kStartMs)) << "input never grabbed";
  // A mouse that moves by a pixel or two is a table being bumped: the saver stays.
  ASSERT_TRUE(Xdotool(x.name, {"mousemove_relative", "--", "2", "1"}));
  ASSERT_TRUE(Xdotool(x.name, {"mousemove_relative", "--", "-2", "2"}));
  EXPECT_FALSE(korvella.WaitExit(1500)) << "closed on a small motion";

  ASSERT_TRUE(Xdotool(x.name, GetParam().xdotool));
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << GetParam().name << " did not close the saver in time";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  // Closed means gone: no window and no grab left behind.
  EXPECT_EQ(x.FindByName("korvella"), 0u);
  EXPECT_FALSE(x.KeyboardGrabbedElsewhere());
}

INSTANTIATE_TEST_SUITE_P(Inputs, FullScreenCloses,
                         ::testing::Values(CloseInput{"key", {"key", "x"}}, CloseInput{"button", {"click", "1"}},
                                           CloseInput{"motion", {"mousemove_relative", "--", "60", "40"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The daemon's saver window comes from the environment; --root alone means
// the screen's root window. Either way the daemon ends the run with SIGTERM.
// A window's rectangle includes its border, so a bordered window whose
// outside covers the screen is full screen too.
TEST_F(SaverE2E, DaemonWindowsDrawAndStopPromptlyOnSigterm) {
  struct Target {
    const char* name;
    bool ownWindow;
    int border;
  };
  for (const Target& t :
       {Target{"XSCREENSAVER_WINDOW", true, 0}, Target{"1-px border", true, 1}, Target{"root window", false, 0}}) {
    SCOPED_TRACE(t.name);
    Window target = DefaultRootWindow(x.display);
    std::map<std::string, std::string> environment;
    if (t.ownWindow) {
      target = x.MakeWindow(0, 0, 1024 - 2 * t.border, 768 - 2 * t.border, 0x808080, t.border);
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx", target);
      environment["XSCREENSAVER_WINDOW"] = id;
    }
    std::size_t topLevels = x.TopLevels().size();
    ASSERT_TRUE(Launch({"--root"}, environment));
    // Full size, so a full-screen run: GL clears the window black and draws
    // (a preview would keep the window's grey around its picture).
    EXPECT_TRUE(PollUntil(
        [&] {
          Screenshot shot = x.Grab(target);
          return shot.Mostly(0) && shot.CountLit(0, kTextBottom, 1024, 768) > 50;
        },
        kStartMs))
        << korvella.Stderr();
    EXPECT_EQ(x.TopLevels().size(), topLevels) << "made a window of its own";

    korvella.Signal(SIGTERM);
    ASSERT_TRUE(korvella.WaitExit(kSigtermMs)) << "SIGTERM did not stop the run promptly";
    EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
    if (t.ownWindow) XDestroyWindow(x.display, target);
    korvella.Reset();
  }
}

struct PreviewCase {
  const char* name;
  std::vector<std::string> args;  // the pane's id follows
  int width, height;              // of the pane
  std::uint32_t background;       // what the pane shows around the picture
};

void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.name; }

class Preview : public KorvellaTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(Preview, ShowsThePictureAt25x10) {
  Screenshot picture = PreviewPicture();
  ASSERT_EQ(picture.width, 100);
  ASSERT_EQ(picture.height, 100);
  const PreviewCase& c = GetParam();
  Window pane = x.MakeWindow(50, 50, c.width, c.height, 0x808080);
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", pane);
  std::vector<std::string> args = GetParam().args;
  args.push_back(id);
  ASSERT_TRUE(Launch(args));

  Screenshot shot;
  EXPECT_TRUE(PollUntil(
      [&] {
        shot = x.Grab(pane);
        return ShowsPictureAt(shot, picture, 25, 10);
      },
      kStartMs))
      << korvella.Stderr();
  int stray = 0;  // pixels outside the picture that are not the pane's background
  for (int y = 0; y < shot.height; ++y)
    for (int x0 = 0; x0 < shot.width; ++x0) {
      const bool inPicture = x0 >= 25 && x0 < 125 && y >= 10 && y < 110;
      stray += !inPicture && shot.At(x0, y) != c.background;
    }
  EXPECT_EQ(stray, 0) << "the pane shows more than the picture";

  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(5000));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Panes, Preview,
                         ::testing::Values(
                             // A black child window of the host's pane; whatever the
                             // size, the picture stays at (25, 10), clipped.
                             PreviewCase{"host", {"/p"}, 565, 317, 0x000000},
                             PreviewCase{"host_152x112", {"/p"}, 152, 112, 0x000000},
                             PreviewCase{"small", {"/p"}, 80, 50, 0x000000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fireworks in a window: GL has cleared it black (a preview copy would keep
// the window's grey around its picture), bursts light pixels below the rate
// text, and the picture moves. Polls until all three hold.
::testing::AssertionResult ShowsLiveFireworks(XvfbServer& x, Window window, int width, int height) {
  std::vector<std::uint32_t> first;
  Screenshot shot;
  bool moving = PollUntil(
      [&] {
        shot = x.Grab(window);
        if (shot.width != width || shot.height != height || !shot.Mostly(0) ||
            shot.CountLit(0, kTextBottom, width, height) < 20)
          return false;
        if (first.empty()) first = shot.rgb;
        return shot.rgb != first;
      },
      kStartMs);
  if (moving) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (first.empty() ? "no fireworks drawn" : "the picture does not move")
                                       << " in the " << width << "x" << height << " window";
}

// The daemon's settings app previews into a pane of its own: that window is
// the saver's whole screen, so the pane gets the live display at its size.
class DaemonPane : public KorvellaTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(DaemonPane, ShowsTheLiveDisplayAtItsSize) {
  const auto [width, height] = GetParam();
  Window pane = x.MakeWindow(50, 50, width, height, 0x808080);
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", pane);
  ASSERT_TRUE(Launch({"--root", "--window-id", id}));
  EXPECT_TRUE(ShowsLiveFireworks(x, pane, width, height)) << korvella.Stderr();
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kSigtermMs));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DaemonPane, ::testing::Values(std::make_pair(565, 317), std::make_pair(200, 150)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// -geometry: an ordinary top-level window of that size and place, the whole
// screen of the saver, that the daemon's standard options do not disturb;
// closing it through the window manager's protocol ends the run normally.
TEST_F(SaverE2E, GeometryRunsInAWindowOfItsOwnUntilItIsClosed) {
  ASSERT_TRUE(Launch({"-geometry", "320x240+40+30", "-fps", "-delay", "10000", "-install", "-window"}));
  Window window = WaitForFullScreen(x);
  ASSERT_NE(window, 0u) << korvella.Stderr();
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(x.display, window, &attributes));
  EXPECT_EQ(attributes.x, 40);
  EXPECT_EQ(attributes.y, 30);
  EXPECT_FALSE(attributes.override_redirect) << "not an ordinary window";
  EXPECT_TRUE(ShowsLiveFireworks(x, window, 320, 240)) << korvella.Stderr();
  EXPECT_FALSE(x.KeyboardGrabbedElsewhere()) << "a trial window must leave the input alone";

  x.CloseBox(window);
  ASSERT_TRUE(korvella.WaitExit(kInputCloseMs)) << "closing the window did not end the run";
  EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
}

// A -geometry window resized from outside (a tiling window manager does it
// to every new window), and the daemon's window resized by its owner: the
// picture follows the window. At half size the drawing area is the centred
// 1/1.414 of the window and the rest stays black, so a picture still placed
// for an earlier size shows as light in a margin. 800x600 -> 1x1 -> 400x300
// and on to 640x480, then along one axis only: the height, then the width.
TEST_F(SaverE2E, AResizedWindowsPictureFollowsItsSize) {
  ASSERT_TRUE(Prof_WriteString("param", "half", "1", "Kvconfig.ini"));
  for (bool ours : {true, false}) {
    SCOPED_TRACE(ours ? "-geometry" : "--window-id");
    Window window = 0;
    if (ours) {
      ASSERT_TRUE(Launch({"-geometry", "800x600+0+0"}));
      window = WaitForFullScreen(x);
    } else {
      window = x.MakeWindow(0, 0, 800, 600, 0x808080);
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx", window);
      ASSERT_TRUE(Launch({"--window-id", id}));
    }
    ASSERT_NE(window, 0u) << korvella.Stderr();
    const struct { int width, height; } sizes[] = {{800, 600}, {1, 1}, {400, 300}, {640, 480}, {640, 300}, {400, 300}};
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
      XResizeWindow(x.display, window, size.width, size.height);
      XSync(x.display, False);
      if (size.width == 1) {
        // Nothing to see; the run must live through it.
        usleep(500000);
        ASSERT_TRUE(korvella.Running()) << korvella.Stderr();
        continue;
      }
      // The area as the saver places it at creation: scaled, truncated,
      // centred; rows from the top as the screenshot counts them.
      const int areaWidth = static_cast<int>(size.width * 0.7072135785007072);
      const int areaHeight = static_cast<int>(size.height * 0.7072135785007072);
      const int left = (size.width - areaWidth) / 2, right = left + areaWidth;
      const int bottom = size.height - (size.height - areaHeight) / 2, top = bottom - areaHeight;
      const auto marginsLit = [&](const Screenshot& s) {
        return s.CountLit(260, 0, size.width, top - 1) + s.CountLit(0, kTextBottom, left - 1, size.height) +
               s.CountLit(right + 1, 0, size.width, size.height) + s.CountLit(0, bottom + 1, size.width, size.height);
      };
      // Drawn across: the area's left and right thirds both get light. A
      // picture still placed for the earlier size may light both thirds of
      // a narrower window too, so the margins must be dark as well.
      Screenshot shot;
      ASSERT_TRUE(PollUntil(
          [&] {
            shot = x.Grab(window);
            return shot.width == size.width && shot.height == size.height && shot.Mostly(0) &&
                   shot.CountLit(left, top, left + areaWidth / 3, bottom) > 20 &&
                   shot.CountLit(right - areaWidth / 3, top, right, bottom) > 20 && marginsLit(shot) == 0;
          },
          kStartMs))
          << "the area is not drawn across within its margins; " << korvella.Stderr();
      for (int frame = 0; frame < 10; ++frame) {
        shot = x.Grab(window);
        ASSERT_EQ(shot.width, size.width);
        EXPECT_EQ(shot.CountLit(260, 0, size.width, top - 1), 0) << "top margin, frame " << frame;
        EXPECT_EQ(shot.CountLit(0, kTextBottom, left - 1, size.height), 0) << "left margin, frame " << frame;
        EXPECT_EQ(shot.CountLit(right + 1, 0, size.width, size.height), 0) << "right margin, frame " << frame;
        EXPECT_EQ(shot.CountLit(0, bottom + 1, size.width, size.height), 0) << "bottom margin, frame " << frame;
      }
    }
    korvella.Signal(SIGTERM);
    ASSERT_TRUE(korvella.WaitExit(kExitMs));
    EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
    korvella.Reset();
  }
}

// The rate text is white over the frame; "(fps)" starts at x 70, so the box
// right of the number holds its white pixels whatever the rate reads.
bool ShowsRateText(const Screenshot& shot) {
  if (shot.rgb.empty()) return false;
  int white = 0;
  for (int y = 15; y < kTextBottom && y < shot.height; ++y)
    for (int x = 70; x < 130 && x < shot.width; ++x) white += shot.At(x, y) == 0xffffff;
  return white >= 20;
}

// -fps keeps the rate text past the eighth launch, where the frame loop
// otherwise turns it off. A twin run without -fps, started alongside, shows
// when that launch has come; the -fps run must keep its text from then on.
TEST_F(SaverE2E, FpsKeepsTheRateTextPastTheEighthLaunch) {
  ASSERT_TRUE(Launch({"-geometry", "320x240+0+0", "-fps", "--detail", "4"}));
  ChildProcess plain;
  ASSERT_TRUE(plain.Start({Korvella(), "-geometry", "320x240+400+0", "--detail", "4"}, x.name,
                          {{"XDG_CONFIG_HOME", config.path}}));
  Window withFps = 0, without = 0;
  ASSERT_TRUE(PollUntil(
      [&] {
        for (Window w : x.TopLevels()) {
          XWindowAttributes a;
          char* title = nullptr;
          const bool ours = XFetchName(x.display, w, &title) && title && std::string(title) == "korvella";
          if (title) XFree(title);
          if (!ours || !XGetWindowAttributes(x.display, w, &a) || a.map_state != IsViewable) continue;
          (a.x == 0 ? withFps : without) = w;
        }
        return withFps && without;
      },
      kStartMs))
      << korvella.Stderr() << plain.Stderr();
  ASSERT_TRUE(PollUntil([&] { return ShowsRateText(x.Grab(withFps)) && ShowsRateText(x.Grab(without)); }, kStartMs))
      << "no rate text at the start";
  // Eight launches take some seconds; well within three minutes.
  ASSERT_TRUE(PollUntil([&] { return !ShowsRateText(x.Grab(without)); }, 180000))
      << "the run without -fps kept its rate text";
  // The twin's launches run on a clock of their own: watch long enough for
  // its eighth launch to have come too.
  int grabs = 0, missing = 0;
  PollUntil(
      [&] {
        ++grabs;
        missing += !ShowsRateText(x.Grab(withFps));
        return false;
      },
      20000);
  EXPECT_EQ(missing, 0) << "the rate text was gone in " << missing << " of " << grabs << " pictures";
  korvella.Signal(SIGTERM);
  plain.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kExitMs));
  ASSERT_TRUE(plain.WaitExit(kExitMs));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

// The daemon destroys its window after SIGTERM, sometimes before the signal
// is handled: a window that vanishes ends the run as cleanly as the signal.
TEST_F(SaverE2E, AVanishingWindowEndsTheRunCleanly) {
  for (bool fullSize : {false, true}) {
    SCOPED_TRACE(fullSize ? "drawing with GL" : "preview copy");
    Window target = fullSize ? x.MakeWindow(0, 0, 1024, 768, 0x808080) : x.MakeWindow(50, 50, 565, 317, 0x808080);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", target);
    // /p copies the picture into a child of the target, which dies with it.
    ASSERT_TRUE(Launch({fullSize ? "--window-id" : "/p", id}));
    ASSERT_TRUE(PollUntil(
        [&] {
          Screenshot shot = x.Grab(target);
          return fullSize ? shot.Mostly(0) : (!shot.rgb.empty() && shot.At(30, 15) != 0x808080);
        },
        kStartMs))
        << korvella.Stderr();
    XDestroyWindow(x.display, target);
    XSync(x.display, False);
    ASSERT_TRUE(korvella.WaitExit(kExitMs)) << "still running without its window";
    EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
    korvella.Reset();
  }
}

TEST_F(SaverE2E, HalfSizeDrawsOnlyInTheCentredArea) {
  ASSERT_TRUE(Prof_WriteString("param", "half", "1", "Kvconfig.ini"));
  ASSERT_TRUE(Launch({"/s"}));
  ASSERT_NE(WaitForFullScreen(x), 0u) << korvella.Stderr();
  // 1024 x 768 scaled by 1/1.414 is 724 x 543, centred at (150, 112); GL
  // counts rows from the bottom, so the area spans rows 113 to 655.
  const int left = 150, right = 874, top = 113, bottom = 656;
  Screenshot shot;
  ASSERT_TRUE(PollUntil(
      [&] {
        shot = x.Grab();
        return shot.CountLit(left, top, right, bottom) > 50;
      },
      kStartMs))
      << "nothing drawn in the centred area; " << korvella.Stderr();
  // Over several frames the margins stay black, but for the rate text in the
  // top left corner, which is drawn at window pixels.
  for (int frame = 0; frame < 10; ++frame) {
    shot = x.Grab();
    ASSERT_FALSE(shot.rgb.empty());
    EXPECT_EQ(shot.CountLit(260, 0, 1024, top - 1), 0) << "top margin, frame " << frame;
    EXPECT_EQ(shot.CountLit(0, kTextBottom, left - 1, 768), 0) << "left margin, frame " << frame;
    EXPECT_EQ(shot.CountLit(right + 1, 0, 1024, 768), 0) << "right margin, frame " << frame;
    EXPECT_EQ(shot.CountLit(0, bottom + 1, 1024, 768), 0) << "bottom margin, frame " << frame;
  }
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kExitMs));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM));
}

struct BadStart {
  std::vector<std::string> args;
  std::map<std::string, std::string> environment;
  bool noDisplay;
};

TEST_F(SaverE2E, BadStartsSayWhatIsWrongInOneLineAndExit2) {
  const char* missing = "0x7ffffff0";  // no such window on a fresh server
  const BadStart cases[] = {
      {{"-window-id"}, {}, false},
      {{"--window-id", "0xZZ"}, {}, false},
      {{"/p"}, {}, false},
      {{"/p", "12abc"}, {}, false},
      {{"--bogus"}, {}, false},
      {{"-window-id", missing}, {}, false},
      {{"/p", missing}, {}, false},
      {{"--root"}, {{"XSCREENSAVER_WINDOW", "junk"}}, false},
      {{"--root"}, {{"XSCREENSAVER_WINDOW", missing}}, false},
      // Control characters from the command line or the environment are
      // escaped: still one line, and nothing for the terminal to act on.
      {{"--root", "--detail", "2\nkorvella: fake second line"}, {}, false},
      {{"--bogus\x1b]0;title\x07"}, {}, false},
      {{"--root"}, {{"XSCREENSAVER_WINDOW", "0x1\r\n\x1b[2J"}}, false},
      {{"/s"}, {}, true},
      {{"/c"}, {}, true},
  };
  for (const BadStart& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line + (c.noDisplay ? "(no display)" : ""));
    std::vector<std::string> args = {Korvella()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::map<std::string, std::string> environment = c.environment;
    environment["XDG_CONFIG_HOME"] = config.path;
    ChildProcess run;
    ASSERT_TRUE(run.Start(args, c.noDisplay ? ":65533" : x.name, environment));
    ASSERT_TRUE(run.WaitExit(kExitMs));
    EXPECT_TRUE(ExitedWith(run.status, 2));
    std::string text = run.Stderr();
    EXPECT_EQ(text.rfind("korvella: ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.back(), '\n') << text;
    EXPECT_EQ(std::count_if(text.begin(), text.end(),
                            [](char ch) { return ch != '\n' && std::iscntrl(static_cast<unsigned char>(ch)); }),
              0)
        << text;
  }
  EXPECT_EQ(x.TopLevels().size(), 0u) << "a failed start left a window";
}

// A server without GLX: the saver says so in its box, as its platform does,
// and runs on without drawing until it is closed.
class WithoutGLX : public KorvellaTest, public ::testing::WithParamInterface<bool> {
 protected:
  std::vector<std::string> ServerArgs() const override { return {"-extension", "GLX"}; }
};

TEST_P(WithoutGLX, ThePixelFormatBoxShowsAndTheRunSurvives) {
  bool answer = GetParam();
  ASSERT_TRUE(Launch({"/s"}));
  Window box = 0;
  ASSERT_TRUE(PollUntil([&] { return (box = x.FindByName("ERROR")) != 0; }, kStartMs)) << korvella.Stderr();
  if (answer) {
    ASSERT_TRUE(Xdotool(x.name, {"windowfocus", "--sync", std::to_string(box)}));
    ASSERT_TRUE(Xdotool(x.name, {"key", "Return"}));
    ASSERT_NE(WaitForFullScreen(x), 0u) << "no saver window after the box";
    ASSERT_TRUE(PollUntil([&] { return x.KeyboardGrabbedElsewhere(); }, kStartMs));
    ASSERT_TRUE(Xdotool(x.name, {"key", "x"}));
  } else {
    // Nobody can answer a box once the daemon wants the screen back.
    korvella.Signal(SIGTERM);
  }
  ASSERT_TRUE(korvella.WaitExit(kExitMs));
  if (answer)
    EXPECT_TRUE(ExitedWith(korvella.status, 0)) << korvella.Stderr();
  else
    EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Box, WithoutGLX, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "answered" : "sigterm"; });

}  // namespace
