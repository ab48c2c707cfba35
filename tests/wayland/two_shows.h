// A group of shows on a desktop with two outputs (KWin, mutter,
// gnome-shell): one show on each, and what ends them all. The pointer rests
// on the first output; the second has nothing of the desktop that changes,
// so its picture before the start is the one it must go back to.
#pragma once

#include <string>

#include "wayland_harness.h"

enum class Ending { Key, Motion, Window, Sigterm, Sigkill };

struct ShownOutput {
  const char* name;
  int width, height;  // in pixels
  bool scaled;        // of scale 2: drawn at its real pixels
};

struct TwoShowsCase {
  CompositorKind kind;
  Ending ending;
};

std::string CaseName(const TwoShowsCase& c);

class TwoShowsTest : public WaylandTest, public ::testing::WithParamInterface<TwoShowsCase> {
 protected:
  CompositorKind Kind() const override { return GetParam().kind; }
  int Outputs() const override { return 2; }
  void SetUp() override;
  // /s: a show on each output, fireworks that change on both, in each
  // output's pixels (two different skies with the key); then the ending: a key or a
  // 60-pixel move ends every show with status 0, and so does another window
  // taking the keyboard; SIGTERM ends them and then the program by the
  // signal; after SIGKILL to the program its shows end by themselves. No
  // show is left, and the second output shows what it did before.
  void ExpectShowsEndedTogether(const ShownOutput (&outputs)[2]);
  // Pictures of the two outputs show two skies, not one drawn twice.
  void ExpectTwoSkies(const std::string& first, const std::string& second);
};
