// korvella-render --video, read back with the libraries that wrote it: the
// frames, their size and rate follow the options and the simulated clock,
// the pictures are the PNGs' of the same moment, a failure leaves no file,
// and the progress line shows on a terminal only.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gl/render_tool.h"
#include "gl/video_decode.h"
#include "support/child_process.h"
#include "support/poll.h"

namespace {

// A video frame and the PNG of the same moment differ by the 4:2:0 colour
// sampling and the encoder's loss; at these sizes every frame measured 36 dB
// or more (38 to 45 typically).
constexpr double kMinPsnr = 33;

class RenderVideo : public RenderToolFixture {
 protected:
  // korvella-render with its own settings folder.
  int Render(const std::string& arguments, const std::string& prefix = "") {
    return Run("--config '" + config_ + "' " + arguments, prefix);
  }
  std::string Listing(const std::string& folder) {
    const std::string listing = dir_ + "/listing";
    if (std::system(("ls -A '" + folder + "' >'" + listing + "' 2>&1").c_str()) != 0) return "(ls failed)";
    return ReadFile(listing);
  }
};

TEST_F(RenderVideo, FramesSizeAndDurationFollowTheOptions) {
  const struct {
    const char* name;
    const char* options;
    const char* codec;
    int width, height, frames, fps;
    double seconds;
  } cases[] = {
      // 100 frames of 12 ms: 1.2 s.
      {"a.mp4", "--size 96x64 --frames 100", "h264", 96, 64, 36, 30, 1.2},
      {"b.webm", "--size 96x64 --seconds 2 --video-fps 25", "vp9", 96, 64, 50, 25, 2.0},
      // Frames 40 ms apart, fewer than the video's: some are shown twice.
      {"c.mp4", "--size 64x96 --half --seconds 1.5 --video-fps 50 --work-ms 40", "h264", 64, 96, 75, 50, 1.5},
      // Preview copies come 10 ms apart.
      {"d.webm", "--preview 80x60 --frames 50 --video-fps 10", "vp9", 80, 60, 5, 10, 0.5},
      {"e.mp4", "--preview 80x60 --seconds 0.8 --work-ms 5 --video-fps 20", "h264", 80, 60, 16, 20, 0.8},
      // From frame 231 on: 70 frames, 0.84 s.
      {"f.mp4", "--size 64x48 --frames 300 --video-from 231 --video-fps 10", "h264", 64, 48, 8, 10, 0.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string path = dir_ + "/" + c.name;
    ASSERT_EQ(Render(std::string(c.options) + " --video '" + path + "'"), 0) << Stderr();
    EXPECT_EQ(Stderr(), "");
    const DecodedVideo video = DecodeVideo(path);
    ASSERT_TRUE(video.ok) << video.error;
    EXPECT_EQ(video.codec, c.codec);
    EXPECT_EQ(video.pixelFormat, "yuv420p");
    EXPECT_EQ(video.width, c.width);
    EXPECT_EQ(video.height, c.height);
    EXPECT_EQ(static_cast<int>(video.frames.size()), c.frames);
    EXPECT_EQ(video.fps, c.fps);
    EXPECT_NEAR(video.seconds, c.seconds, 0.002);
    // An MP4's index comes first, so that a browser can play it as it arrives.
    if (std::string(c.codec) == "h264") {
      const std::string bytes = ReadFile(path);
      EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
    }
  }
}

// Video frame k shows the last saver frame shown by the end of its
// interval: at 30 a second and frames 12 ms apart, frame (k + 1) * 1000 / 360.
TEST_F(RenderVideo, EachFrameIsThePictureOfItsMomentAndTheShowMoves) {
  const std::string frames = dir_ + "/frames";
  for (const char* name : {"show.mp4", "show.webm"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_ + "/" + name;
    // Detail 3 launches the first shell at frame 111; the landscape lies below.
    ASSERT_EQ(Render("--size 128x96 --detail 3 --landscape --frames 300 --png-every 1 --out-dir '" + frames +
                     "' --video '" + path + "'"),
              0)
        << Stderr();
    const DecodedVideo video = DecodeVideo(path);
    ASSERT_TRUE(video.ok) << video.error;
    ASSERT_EQ(video.frames.size(), 108u);
    std::vector<std::vector<unsigned char>> pngs(301);
    for (int n = 1; n <= 300; ++n) {
      char file[32];
      std::snprintf(file, sizeof file, "/frame_%06d.png", n);
      pngs[n] = Load(frames + file).rgb;
      ASSERT_EQ(pngs[n].size(), 128u * 96 * 3) << file;
    }
    int moving = 0;
    double worst = 99;
    for (int k = 0; k < 108; ++k) {
      const int n = (k + 1) * 1000 / 360;
      const std::vector<unsigned char>& frame = video.frames[k];
      const double psnr = Psnr(pngs[n].data(), frame.data(), frame.size());
      worst = std::min(worst, psnr);
      EXPECT_GE(psnr, kMinPsnr) << "video frame " << k << " against PNG " << n;
      // Half a second later the picture has moved on: a frame of another moment fits worse.
      if (n > 120 && n + 40 <= 300) {
        EXPECT_GT(psnr, Psnr(pngs[n + 40].data(), frame.data(), frame.size()) + 1) << "video frame " << k;
      }
      if (k + 1 < 108 && pngs[n] != pngs[(k + 2) * 1000 / 360]) {
        ++moving;
        EXPECT_TRUE(frame != video.frames[k + 1]) << "video frames " << k << " and " << k + 1 << " are the same";
      }
    }
    EXPECT_GE(moving, 60) << "too little of the show moved to tell";
    std::printf("%s: worst PSNR %.1f dB against the PNG of the same moment\n", name, worst);
  }
}

// The preview's flower is the one colourful picture that holds still: its
// colours come back only when the conversion and the stream's colour tags agree.
TEST_F(RenderVideo, ThePreviewKeepsItsColours) {
  for (const char* name : {"preview.mp4", "preview.webm"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_ + "/" + name;
    ASSERT_EQ(Render("--preview 120x100 --frames 10 --png '" + dir_ + "/preview.png' --video '" + path + "'"), 0)
        << Stderr();
    const DecodedVideo video = DecodeVideo(path);
    ASSERT_TRUE(video.ok) << video.error;
    ASSERT_EQ(video.frames.size(), 3u);
    const std::vector<unsigned char> png = Load(dir_ + "/preview.png").rgb;
    ASSERT_EQ(png.size(), video.frames.back().size());
    // Averaged over 4x4 blocks, the colour sampling's loss goes and a wrong
    // colour matrix stays (a BT.601 conversion tagged BT.709 gave 35 dB).
    auto blocks = [](const std::vector<unsigned char>& rgb) {
      std::vector<unsigned char> mean;
      for (int by = 0; by < 100; by += 4)
        for (int bx = 0; bx < 120; bx += 4)
          for (int k = 0; k < 3; ++k) {
            int sum = 0;
            for (int y = by; y < by + 4; ++y)
              for (int x = bx; x < bx + 4; ++x) sum += rgb[(y * 120 + x) * 3 + k];
            mean.push_back(static_cast<unsigned char>((sum + 8) / 16));
          }
      return mean;
    };
    const std::vector<unsigned char> a = blocks(png), b = blocks(video.frames.back());
    const double psnr = Psnr(a.data(), b.data(), a.size());
    EXPECT_GE(psnr, 40);
    std::printf("%s: PSNR of 4x4 block means %.1f dB against the PNG\n", name, psnr);
  }
}

TEST_F(RenderVideo, AVideoChangesNoPixel) {
  const std::string common = "--size 64x48 --detail 4 --frames 200 --raw-frames '" + dir_;
  ASSERT_EQ(Render(common + "/plain.raw'"), 0) << Stderr();
  ASSERT_EQ(Render(common + "/video.raw' --video '" + dir_ + "/v.mp4'"), 0) << Stderr();
  const std::string plain = ReadFile(dir_ + "/plain.raw");
  EXPECT_EQ(plain.size(), 200u * 64 * 48 * 3);
  EXPECT_TRUE(plain == ReadFile(dir_ + "/video.raw"));
}

// Wrong names and values end before the first frame with one line and status
// 2 (1 for a size the codec cannot take), and leave nothing behind.
TEST_F(RenderVideo, RefusedVideosAreOneLineAndNoFile) {
  const std::string kinds = ".mp4 (H.264) or .webm (VP9)";
  const struct {
    std::string arguments;
    int status;
    std::string line;
  } cases[] = {
      {"--video clip.avi", 2, "--video wants a name ending in " + kinds + ", not 'clip.avi'"},
      {"--video clip.mp4.txt", 2, "--video wants a name ending in " + kinds + ", not 'clip.mp4.txt'"},
      {"--video mp4", 2, "--video wants a name ending in " + kinds + ", not 'mp4'"},
      {"--video=", 2, "--video wants a name ending in " + kinds + ", not ''"},
      {"--video-fps 30", 2, "--video-fps goes with --video"},
      {"--video clip.mp4 --video-fps 0", 2, "--video-fps wants 1 to 240, not '0'"},
      {"--video clip.mp4 --video-fps 241", 2, "--video-fps wants 1 to 240, not '241'"},
      {"--video-from 5", 2, "--video-from goes with --video"},
      {"--video clip.mp4 --video-from 0", 2, "--video-from wants a frame number 1 to 100000000, not '0'"},
      {"--frames 2 --video clip.mp4", 2, "--video would hold no frame: the run shows less than 1/30 s of it"},
      {"--frames 100 --video-from 99 --video clip.webm", 2,
       "--video would hold no frame: the run shows less than 1/30 s of it"},
      {"--seconds 0", 2, "--seconds wants a number of seconds above 0 up to 1000000, not '0'"},
      {"--seconds 1x", 2, "--seconds wants a number of seconds above 0 up to 1000000, not '1x'"},
      {"--seconds -1", 2, "--seconds wants a number of seconds above 0 up to 1000000, not '-1'"},
      {"--frames 5 --seconds 1", 2, "--frames and --seconds: give one of them"},
      {"--size 95x64 --video clip.mp4", 1, "cannot write clip.mp4: a video needs an even width and height, not 95x64"},
      {"--preview 80x61 --video clip.webm", 1,
       "cannot write clip.webm: a video needs an even width and height, not 80x61"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Render(c.arguments, "cd '" + dir_ + "' &&"), c.status) << c.arguments;
    EXPECT_EQ(Stderr(), "korvella-render: " + c.line + "\n") << c.arguments;
  }
  EXPECT_EQ(Listing(dir_), "config\nlisting\nstderr\nstdout\n");
  // Case does not matter to the extension.
  ASSERT_EQ(Render("--size 32x32 --frames 3 --video '" + dir_ + "/up.MP4'"), 0) << Stderr();
  EXPECT_EQ(DecodeVideo(dir_ + "/up.MP4").codec, "h264");
}

// A video that cannot be written whole is one line naming it and why, status
// 1, and no file under its name (an older one stays) nor a temporary one
// beside it. The full disks fail mid-run, and must end the run (it asks for
// far more frames than the limit ever lets through): a file size limit, and
// a small tmpfs where this may mount one. The time limit only ends a run
// that went on.
TEST_F(RenderVideo, AVideoThatCannotBeWrittenIsSaidAndLeftOut) {
  const std::string out = dir_ + "/out";
  ASSERT_EQ(std::system(("mkdir -p '" + out + "/folder.mp4' && mkfifo '" + out + "/fifo.webm' && chmod 755 '" + dir_ +
                         "' '" + config_ + "'")
                            .c_str()),
            0);
  const std::string small = dir_ + "/small";
  ASSERT_EQ(mkdir(small.c_str(), 0755), 0);
  const bool tmpfs = mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") == 0;
  const std::string fullDisk = "timeout -s KILL 120 bash -c 'trap \"\" XFSZ; ulimit -f 16; exec \"$@\"' limit";
  const std::string nobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  const std::string common = "--size 320x240 --detail 4 --frames 100000 --video ";
  struct Case {
    std::string file, prefix, reason;
    bool old;  // an older file lies there
  };
  std::vector<Case> cases = {
      {out + "/full.mp4", fullDisk, "File too large", true},
      {out + "/full.webm", fullDisk, "File too large", false},
      {out + "/folder.mp4", "", "Is a directory", false},
      {out + "/fifo.webm", "", "a video goes only to a regular file", false},
      {out + "/missing/a.mp4", "", "No such file or directory", false},
      {out + "/denied.mp4", "chmod 555 '" + out + "'; " + nobody, "Permission denied", false},
  };
  if (tmpfs) cases.push_back({small + "/full.mp4", "timeout -s KILL 120", "No space left on device", false});
  for (const Case& c : cases) {
    if (c.old) std::ofstream(c.file) << "old";
    EXPECT_EQ(Render(common + "'" + c.file + "'", c.prefix), 1) << c.file;
    EXPECT_EQ(Stderr(), "korvella-render: cannot write " + c.file + ": " + c.reason + "\n") << c.file;
    ASSERT_EQ(std::system(("chmod 755 '" + out + "'").c_str()), 0);
  }
  EXPECT_EQ(ReadFile(out + "/full.mp4"), "old");
  EXPECT_EQ(Listing(out), "fifo.webm\nfolder.mp4\nfull.mp4\n");
  if (tmpfs) {
    EXPECT_EQ(Listing(small), "");
    umount(small.c_str());
  } else {
    std::printf("no tmpfs could be mounted here: the small disk was left out\n");
  }
}

// A stop signal mid-run takes the video's temporary file with it.
TEST_F(RenderVideo, AStopSignalLeavesNoVideo) {
  const std::string out = dir_ + "/out";
  ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
  const std::string video = out + "/clip.mp4", config = "--config=" + config_;
  Subprocess render;
  ChildSetup setup;
  setup.environment = CurrentEnvironment();
  ASSERT_TRUE(render.Start({kRender, "--size", "128x96", "--frames", "1000000", "--video", video, config}, setup));
  // Running: the temporary file is there.
  const std::string temp = out + "/.clip.mp4.tmp-" + std::to_string(render.pid) + "-0";
  const bool running = PollUntil(
      [&] {
        struct stat st;
        return stat(temp.c_str(), &st) == 0;
      },
      30000);
  EXPECT_TRUE(running);
  render.Signal(SIGTERM);
  ASSERT_TRUE(render.WaitExit(60000));
  const int status = render.status;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(Listing(out), "");
}

// On a terminal one line counts the frames and ends with the total; in a
// pipe or a file nothing is said. A failure's line starts on a line of its own.
TEST_F(RenderVideo, TheProgressLineShowsOnATerminalOnly) {
  ASSERT_EQ(Render("--size 64x48 --frames 300 --video '" + dir_ + "/piped.mp4'"), 0) << Stderr();
  EXPECT_EQ(Stderr(), "");

  auto underTerminal = [&](const std::vector<std::string>& arguments, int* exitStatus) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kRender));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
      execv(kRender, argv.data());
      _exit(127);
    }
    std::string text;
    char buffer[4096];
    for (;;) {  // until the child's end closes the terminal (EIO)
      const ssize_t n = read(terminal, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
  };
  const std::string config = "--config=" + config_;
  int status = 0;
  const std::string shown = underTerminal(
      {"--size", "64x48", "--frames", "300", "--video", dir_ + "/shown.mp4", config}, &status);
  EXPECT_EQ(status, 0) << shown;
  EXPECT_EQ(shown.find("\r\033[Kkorvella-render: frame 1 of 300, "), 0u) << shown;
  const std::size_t last = shown.rfind("\r\033[Kkorvella-render: 300 frames in ");
  ASSERT_NE(last, std::string::npos) << shown;
  EXPECT_EQ(shown.find('\n'), shown.size() - 1) << "more than the one line: " << shown;
  EXPECT_GT(DecodeVideo(dir_ + "/shown.mp4").frames.size(), 0u);

  const std::string failed = underTerminal({"--size", "64x48", "--frames", "300", "--png", "/dev/full", config},
                                           &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(failed.find("\r\033[Kkorvella-render: cannot write /dev/full: No space left on device\r\n"),
            std::string::npos)
      << failed;
  EXPECT_EQ(failed.find("frames in"), std::string::npos) << failed;
}

}  // namespace
