// korvella-render --bench counts the driver's work: the same options give
// the same counts whatever the rasteriser's threads, and the fill at a fixed
// setting stays within its budget, so that a change which shades more
// fragments fails here rather than only on a slower clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gl/render_tool.h"

namespace {

constexpr int kWidth = 512, kHeight = 384, kFrames = 200;

struct Counts {
  bool read = false;
  double fragments = 0, pixels = 0, vertices = 0, primitives = 0;  // totals over the run
};

class FillCounts : public RenderToolFixture {
 protected:
  // Frames of 40 simulated ms at MAXIMUM: eight seconds of a full display.
  Counts Run(bool land, const std::string& extra, const char* threads = "2") {
    std::ofstream(dir_ + "/Kvconfig.ini") << "[param]\ndetail=4\ngamma=10\nland=" << (land ? 1 : 0) << "\n";
    const std::string command = std::string("LP_NUM_THREADS=") + threads + " " + kRender + " --size " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --frames " +
                                std::to_string(kFrames) + " --work-ms 40 --config '" + dir_ + "' --bench " + extra;
    Counts c;
    std::FILE* out = popen(command.c_str(), "r");
    if (!out) return c;
    char line[256];
    int found = 0;
    while (std::fgets(line, sizeof line, out)) {
      std::istringstream in(line);
      std::string name, word;
      in >> name;
      if (name == "pixels") in >> word;  // "pixels written"
      double median = 0, p90 = 0, total = 0;
      if (!(in >> word >> median >> word >> p90 >> word >> total) || word != "total") continue;
      if (name == "fragments") c.fragments = total;
      if (name == "pixels") c.pixels = total;
      if (name == "vertices") c.vertices = total;
      if (name == "primitives") c.primitives = total;
      ++found;
    }
    c.read = pclose(out) == 0 && found == 4;
    return c;
  }
};

TEST_F(FillCounts, SameOptionsGiveTheSameCountsWhateverTheThreads) {
  const Counts one = Run(true, "", "1"), three = Run(true, "", "3");
  ASSERT_TRUE(one.read && three.read);
  EXPECT_GT(one.fragments, 0);
  EXPECT_EQ(one.fragments, three.fragments);
  EXPECT_EQ(one.pixels, three.pixels);
  EXPECT_EQ(one.vertices, three.vertices);
  EXPECT_EQ(one.primitives, three.primitives);
}

// The budget is fragments shaded per window pixel per frame over the run,
// as this build counts them (Mesa 22.3's llvmpipe, which shades 4 x 4
// blocks), with half a per cent to spare: the counts are exact, and the
// lens flares' scissor boxes alone cut 0.7 % of them at this size, which
// the budget must see undone. A change that lowers the fill lowers the budget
// with it. The shortcuts must keep cutting what they cut now, a point to
// spare, against the run that sends every sprite.
TEST_F(FillCounts, FillAtMaximumStaysWithinItsBudget) {
  struct Case {
    bool land;
    double budget;       // fragments per pixel per frame: 1.6673 and 2.9989 measured
    double mostOfWhole;  // of the fragments without the shortcuts: 0.8777 and 0.9289
  };
  const Case cases[] = {{false, 1.675, 0.89}, {true, 3.013, 0.94}};
  const double pixels = static_cast<double>(kWidth) * kHeight * kFrames;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.land ? "with the landscape" : "without the landscape");
    const Counts cut = Run(c.land, ""), whole = Run(c.land, "--without-skipping");
    ASSERT_TRUE(cut.read && whole.read);
    std::printf("fragments per pixel: %.4f, %.4f of those without the shortcuts\n", cut.fragments / pixels,
                cut.fragments / whole.fragments);
    EXPECT_LE(cut.fragments / pixels, c.budget);
    EXPECT_LE(cut.fragments, c.mostOfWhole * whole.fragments);
    // The queries are not mixed up: written pixels are some of the shaded
    // fragments, and every sprite sends 4 vertices for 2 triangles.
    EXPECT_LE(cut.pixels, cut.fragments);
    EXPECT_GT(cut.vertices, cut.primitives);
  }
}

}  // namespace
