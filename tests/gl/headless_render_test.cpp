// korvella-render as a program: its command line, and that the same
// arguments give the same pictures and the same trace, bit for bit.
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gl/render_tool.h"
#include "platform/posix/dc.h"
#include "resources/resource_ids.h"
#include "support/child_process.h"
#include "support/poll.h"

namespace {

using RenderTool = RenderToolFixture;

TEST_F(RenderTool, BadCommandLinesExitTwoWithOneLine) {
  const char* const cases[] = {
      "--frobnicate",
      "stray",
      "--size",
      "--size 0x10",
      "--size 100",
      "--size 10x",
      "--size axb",
      "--size 20000x10",
      "--size -5x5",
      "--bits 8",
      "--bits 32x",
      "--frames",
      "--frames -1",
      "--preview 0x0",
      "--start-tick 4294967296",
      "--work-ms x",
      "--png-every 2",
      "--out-dir /tmp",
      "--bench=1",
      "--png",
      "--detail 0",
      "--detail huge",
      "--detail",
      "--gamma 4",
      "--gamma 16",
      "--half=1",
      "--fps=1",
      "--size \"$(printf '1\\n2')\"",
      "\"$(printf -- '--\\033[2Jx')\"",
  };
  for (const char* arguments : cases) {
    EXPECT_EQ(Run(arguments), 2) << arguments;
    const std::string err = Stderr();
    EXPECT_EQ(err.rfind("korvella-render: ", 0), 0u) << arguments << ": " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << arguments << ": " << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << arguments << ": " << err;
  }
  EXPECT_EQ(Run("--help"), 0);
}

TEST_F(RenderTool, SameArgumentsGiveTheSamePixelsAndTrace) {
  std::ofstream(config_ + "/Kvconfig.ini") << "[param]\ndetail=4\nland=1\n";
  const std::string common = "--size 320x240 --frames 150 --work-ms 3 --config '" + config_ + "'";
  for (const char* run : {"a", "b"})
    ASSERT_EQ(Run(common + " --png '" + dir_ + "/" + run + ".png' --trace '" + dir_ + "/" + run + ".jsonl'"), 0)
        << Stderr();
  const Picture a = Load(dir_ + "/a.png"), b = Load(dir_ + "/b.png");
  ASSERT_EQ(a.width, 320);
  ASSERT_EQ(a.height, 240);
  EXPECT_TRUE(a.rgb == b.rgb);
  const std::string traceA = ReadFile(dir_ + "/a.jsonl");
  int frameLines = 0;
  for (std::size_t at = 0; (at = traceA.find("\n{\"frame\":", at)) != std::string::npos; ++at) ++frameLines;
  EXPECT_EQ(traceA.rfind("{\"event\":\"start\"", 0), 0u);
  EXPECT_EQ(frameLines, 150);
  EXPECT_EQ(traceA, ReadFile(dir_ + "/b.jsonl"));
}

// The settings given on the command line win over the file for that run and
// are never written: the start of the trace shows them and what they choose.
TEST_F(RenderTool, SettingOptionsOverrideTheFileWithoutWritingIt) {
  const std::string file = config_ + "/Kvconfig.ini";
  const std::string text = "[param]\ndetail=1\nhalf=1\nland=0\ngamma=7\n";
  std::ofstream(file) << text;
  const std::string common = "--size 320x240 --frames 2 --config '" + config_ + "' --trace '" + dir_ + "/trace.jsonl'";
  const struct {
    const char* options;
    const char* settings;
    const char* quality;
    const char* viewport;
  } cases[] = {
      {"", "\"settings\":{\"detail\":1,\"half\":1,\"land\":0,\"gamma\":7}",
       "\"launchDivisor\":10,\"shellComplexity\":2,\"terrainDetail\":20", "\"viewport\":[47,35,226,169]"},
      {"--detail maximum --landscape --no-half --gamma 13",
       "\"settings\":{\"detail\":4,\"half\":0,\"land\":1,\"gamma\":13}",
       "\"launchDivisor\":20,\"shellComplexity\":6,\"terrainDetail\":60", "\"viewport\":[0,0,320,240]"},
      {"--detail=3", "\"settings\":{\"detail\":3,\"half\":1,\"land\":0,\"gamma\":7}",
       "\"launchDivisor\":20,\"shellComplexity\":3,\"terrainDetail\":40", "\"viewport\":[47,35,226,169]"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run(common + " " + c.options), 0) << c.options << ": " << Stderr();
    const std::string trace = ReadFile(dir_ + "/trace.jsonl");
    const std::string start = trace.substr(0, trace.find('\n'));
    EXPECT_NE(start.find(c.settings), std::string::npos) << c.options << ": " << start;
    EXPECT_NE(start.find(c.quality), std::string::npos) << c.options << ": " << start;
    EXPECT_NE(start.find(c.viewport), std::string::npos) << c.options << ": " << start;
    EXPECT_EQ(ReadFile(file), text) << c.options;
  }
  // Nor is a missing file made.
  ASSERT_EQ(std::remove(file.c_str()), 0);
  ASSERT_EQ(Run(common + " --gamma 5 --half"), 0) << Stderr();
  EXPECT_NE(ReadFile(dir_ + "/trace.jsonl").find("\"half\":1,\"land\":0,\"gamma\":5"), std::string::npos);
  EXPECT_EQ(access(file.c_str(), F_OK), -1);
}

// The frame loop turns the rate text off at the eighth launch; --fps keeps
// it for the whole run, and changes nothing else. 3400 frames of 12 ms are
// 40.8 s: eight launches even if every interval were the longest (1.5 s at
// HIGH) stretched by hanging trails to 5 s, so the eighth comes whatever the
// draws before it.
TEST_F(RenderTool, FpsKeepsTheRateTextForTheWholeRun) {
  const std::string common = "--size 64x48 --frames 3400 --detail 3 --config '" + config_ + "'";
  ASSERT_EQ(Run(common + " --trace '" + dir_ + "/plain.jsonl'"), 0) << Stderr();
  ASSERT_EQ(Run(common + " --fps --trace '" + dir_ + "/fps.jsonl'"), 0) << Stderr();
  const std::string plain = ReadFile(dir_ + "/plain.jsonl"), fps = ReadFile(dir_ + "/fps.jsonl");
  const std::string shown = "\"fpsShown\":true", hidden = "\"fpsShown\":false";
  const std::size_t last = plain.rfind("\"launchCount\":");
  ASSERT_NE(last, std::string::npos);
  EXPECT_GE(std::atoi(plain.c_str() + last + 14), 8) << "too few launches to see the switch";
  EXPECT_NE(plain.find(hidden, last), std::string::npos) << "the text stayed on without --fps";
  EXPECT_NE(plain.find(shown), std::string::npos);
  // The first Tick only starts the meter and draws nothing, with or without.
  EXPECT_EQ(fps.find(hidden, fps.find("{\"frame\":2,")), std::string::npos) << "the text went off with --fps";
  auto withoutText = [&](std::string trace) {
    for (const std::string& field : {shown, hidden})
      for (std::size_t at = 0; (at = trace.find(field, at)) != std::string::npos;) trace.erase(at, field.size());
    return trace;
  };
  EXPECT_TRUE(withoutText(plain) == withoutText(fps)) << "--fps changed more than the text";
}

TEST_F(RenderTool, ScreenAndPreviewSizesReachTheOutput) {
  ASSERT_EQ(Run("--size 200x100 --bits 16 --frames 2 --config '" + config_ + "' --png '" + dir_ +
                "/full.png' --trace '" + dir_ + "/full.jsonl'"),
            0)
      << Stderr();
  const Picture full = Load(dir_ + "/full.png");
  EXPECT_EQ(full.width, 200);
  EXPECT_EQ(full.height, 100);
  const std::string start = ReadFile(dir_ + "/full.jsonl");
  EXPECT_NE(start.find("{\"event\":\"start\",\"mode\":\"fullscreen\",\"screen\":[200,100],\"bits\":16"),
            std::string::npos);

  // The preview copies its picture to (25, 10) of its window; the PNG is that window.
  ASSERT_EQ(Run("--preview 150x100 --frames 3 --config '" + config_ + "' --png '" + dir_ + "/preview.png'"), 0)
      << Stderr();
  const Picture preview = Load(dir_ + "/preview.png");
  ASSERT_EQ(preview.width, 150);
  ASSERT_EQ(preview.height, 100);
  HostBitmap* flower = Res_LoadBitmap(IDB_PREVIEW);
  ASSERT_NE(flower, nullptr);
  int mismatches = 0;
  for (int y = 0; y < 90; ++y)  // the bottom 10 rows of the picture are clipped away
    for (int x = 0; x < 100; ++x)
      for (int k = 0; k < 3; ++k)
        mismatches += preview.rgb[((y + 10) * 150 + x + 25) * 3 + k] != flower->pixels[(y * 100 + x) * 3 + k];
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(preview.rgb[(5 * 150 + 5) * 3], 0);  // outside the picture: black
  Res_DeleteBitmap(flower);
}

// A FIFO once blocked the start for good and a link to /dev/zero read until
// memory ran out: now the run starts at once with the defaults, says so in
// one line, and leaves the thing as it was. The time limit only ends a hang.
TEST_F(RenderTool, ASettingsFileThatIsNoRegularFileGivesTheDefaults) {
  const std::string settingsFile = config_ + "/Kvconfig.ini";
  const struct {
    const char* make;  // shell command making the settings file
    mode_t type;
  } cases[] = {
      {"mkfifo", S_IFIFO},
      {"ln -s /dev/zero", S_IFCHR},
      {"mkdir", S_IFDIR},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(std::system((std::string(c.make) + " '" + settingsFile + "'").c_str()), 0) << c.make;
    const std::string trace = dir_ + "/trace.jsonl";
    EXPECT_EQ(Run("--size 64x48 --frames 2 --config '" + config_ + "' --trace '" + trace + "'", "timeout -s KILL 60"),
              0)
        << c.make << ": " << Stderr();
    const std::string err = Stderr();
    EXPECT_EQ(err.find("korvella-render: " + settingsFile + " is not a regular file; the defaults are used"), 0u)
        << c.make << ": " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << c.make << ": " << err;
    EXPECT_NE(ReadFile(trace).find("\"settings\":{\"detail\":2,\"half\":0,\"land\":0,\"gamma\":10}"), std::string::npos)
        << c.make;
    struct stat st;
    ASSERT_EQ(stat(settingsFile.c_str(), &st), 0) << c.make;
    EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.make;
    ASSERT_EQ(std::system(("rm -rf '" + settingsFile + "'").c_str()), 0);
  }
}

// A picture or trace that cannot be written whole is one line naming the file
// and the reason, exit status 1, and no partial file under its name: an older
// file there stays as it was. Full disks: /dev/full, and a file size limit
// on a real folder; then a folder the program may not write into (as nobody,
// since root may write anywhere).
TEST_F(RenderTool, AnOutputThatCannotBeWrittenWholeIsSaidAndLeftOut) {
  const std::string out = dir_ + "/out";
  ASSERT_EQ(std::system(("mkdir -p '" + out + "/frames' && chmod 755 '" + dir_ + "' '" + config_ + "'").c_str()), 0);
  const std::string fullDisk = "bash -c 'trap \"\" XFSZ; ulimit -f 1; exec \"$@\"' limit";
  const std::string nobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  const std::string common = "--size 320x240 --frames 60 --config '" + config_ + "' ";
  const struct {
    std::string arguments, prefix, file, reason;
  } cases[] = {
      {"--png /dev/full", "", "/dev/full", "No space left on device"},
      {"--trace /dev/full", "", "/dev/full", "No space left on device"},
      {"--png '" + out + "/a.png'", fullDisk, out + "/a.png", "File too large"},
      {"--trace '" + out + "/a.jsonl'", fullDisk, out + "/a.jsonl", "File too large"},
      {"--png-every 20 --out-dir '" + out + "/frames'", fullDisk, out + "/frames/frame_000020.png", "File too large"},
      {"--png '" + out + "/b.png'", "chmod 555 '" + out + "'; " + nobody, out + "/b.png", "Permission denied"},
      {"--trace '" + out + "/b.jsonl'", "chmod 555 '" + out + "'; " + nobody, out + "/b.jsonl", "Permission denied"},
  };
  for (const auto& c : cases) {
    const bool regular = c.file.rfind("/dev/", 0) != 0;
    if (regular) std::ofstream(c.file) << "old";
    EXPECT_EQ(Run(common + c.arguments, c.prefix), 1) << c.arguments;
    const std::string err = Stderr();
    EXPECT_EQ(err, "korvella-render: cannot write " + c.file + ": " + c.reason + "\n") << c.arguments;
    if (regular) {
      EXPECT_TRUE(ReadFile(c.file) == "old") << c.arguments << ": the old file was overwritten";
    }
    ASSERT_EQ(std::system(("chmod 755 '" + out + "'").c_str()), 0);
  }
  // No temporary file is left behind either.
  const std::string listing = dir_ + "/listing";
  ASSERT_EQ(std::system(("ls -A '" + out + "' '" + out + "/frames' >'" + listing + "'").c_str()), 0);
  EXPECT_EQ(ReadFile(listing),
            out + ":\na.jsonl\na.png\nb.jsonl\nb.png\nframes\n\n" + out + "/frames:\nframe_000020.png\n");
}

// A stop signal ends a run at once, by that signal, and takes the outputs'
// temporary files with it: the trace's is open for the whole run, the
// pictures' come and go with every frame. Nothing is left under a final
// name that was not written whole.
TEST_F(RenderTool, AStopSignalLeavesNoTemporaryFile) {
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    const std::string out = dir_ + "/out-" + std::to_string(number);
    ASSERT_EQ(std::system(("mkdir -p '" + out + "/frames'").c_str()), 0);
    const std::string trace = out + "/run.jsonl", png = out + "/last.png", frames = out + "/frames";
    const std::string config = "--config=" + config_;
    // The stop signals start at their default, whatever the test's are.
    Subprocess render;
    ChildSetup setup;
    setup.environment = CurrentEnvironment();
    ASSERT_TRUE(render.Start({kRender, "--size", "256x192", "--frames", "1000000", "--trace", trace, "--png", png,
                              "--png-every", "1", "--out-dir", frames, config},
                             setup));
    // Running: the trace's temporary file is there and frames are written.
    const std::string tempTrace = out + "/.run.jsonl.tmp-" + std::to_string(render.pid) + "-0";
    const bool running = PollUntil(
        [&] {
          struct stat st;
          return stat(tempTrace.c_str(), &st) == 0 && stat((frames + "/frame_000003.png").c_str(), &st) == 0;
        },
        30000);
    EXPECT_TRUE(running) << render.Stderr();
    render.Signal(number);
    ASSERT_TRUE(render.WaitExit(60000));
    const int status = render.status;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;

    const std::string listing = dir_ + "/listing";
    ASSERT_EQ(std::system(("ls -A '" + out + "' '" + frames + "' >'" + listing + "'").c_str()), 0);
    const std::string names = ReadFile(listing);
    EXPECT_EQ(names.find(".tmp-"), std::string::npos) << names;
    EXPECT_EQ(names.find("run.jsonl"), std::string::npos) << names;
    EXPECT_EQ(names.find("last.png"), std::string::npos) << names;
    // Every frame under its own name is whole.
    for (int frame = 1; frame <= 3; ++frame) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame_%06d.png", frame);
      EXPECT_EQ(Load(frames + name).width, 256) << name;
    }
  }
}

TEST_F(RenderTool, EveryKthFrameIsWrittenByNumber) {
  ASSERT_EQ(Run("--size 64x48 --frames 7 --png-every 3 --out-dir '" + dir_ + "/frames' --config '" + config_ + "'"), 0)
      << Stderr();
  for (const char* name : {"frame_000003.png", "frame_000006.png"})
    EXPECT_EQ(Load(dir_ + "/frames/" + name).width, 64) << name;
  EXPECT_EQ(Load(dir_ + "/frames/frame_000007.png").width, 0);
  EXPECT_EQ(Load(dir_ + "/frames/frame_000001.png").width, 0);
}

}  // namespace
