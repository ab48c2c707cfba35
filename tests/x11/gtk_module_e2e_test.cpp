// GTK comes in a module, korvella-gtk.so, that the program loads for the
// dialog or a box only: a saver run maps none of GTK, the dialog does. The
// module is found beside the program as installed; missing or broken, it is
// one line and status 1 for the dialog, a saver run draws without it, and
// its boxes become lines on stderr.
#include "xvfb_harness.h"  // first: gtest before Xlib

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kCaption = "KORVELLA v1.62 (OPENGL)";
constexpr int kStartMs = 60000;
constexpr int kExitMs = 30000;

int LineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

class GtkModule : public KorvellaTest {
 protected:
  // Drawing has begun in the window: GL and whatever a run loads are in.
  bool Draws(Window window) {
    return PollUntil([&] { return x.Grab(window).CountLit(0, 0, 320, 240) > 50; }, kStartMs);
  }
  Window WaitForDialog() {
    Window dialog = 0;
    PollUntil([&] { return (dialog = x.FindByName(kCaption)) != 0; }, kStartMs);
    return dialog;
  }
};

TEST_F(GtkModule, SaverRunsMapNoGtkAndTheDialogDoes) {
  for (bool ours : {true, false}) {
    SCOPED_TRACE(ours ? "-geometry" : "--window-id");
    Window window = 0;
    if (ours) {
      ASSERT_TRUE(Launch({"-geometry", "320x240+0+0"}));
      PollUntil([&] { return (window = x.FindByName("korvella")) != 0; }, kStartMs);
    } else {
      window = x.MakeWindow(0, 0, 320, 240, 0);
      ASSERT_TRUE(Launch({"--window-id", std::to_string(window)}));
    }
    ASSERT_NE(window, 0u) << korvella.Stderr();
    ASSERT_TRUE(Draws(window)) << korvella.Stderr();
    EXPECT_TRUE(MapsNoneOf(korvella.pid, {"libgtk-3.so", "libgdk-3.so", "korvella-gtk.so"}));
    korvella.Signal(SIGTERM);
    ASSERT_TRUE(korvella.WaitExit(kExitMs));
    if (!ours) XDestroyWindow(x.display, window);
  }
  ASSERT_TRUE(Launch({"/c"}));
  ASSERT_NE(WaitForDialog(), 0u) << korvella.Stderr();
  EXPECT_TRUE(MapsLibrary(MappedFiles(korvella.pid), "libgtk-3.so"));
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kExitMs));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

// A copy of the program in the installed layout, under a scratch prefix,
// with the module as each case leaves it there.
enum class ModuleThere { Missing, NotALibrary, Installed };

struct InstalledCase {
  const char* name;
  ModuleThere module;
  const char* said;  // what the one line says; null when the dialog opens
};

void PrintTo(const InstalledCase& c, std::ostream* out) { *out << c.name; }

class GtkModuleInstalled : public GtkModule, public ::testing::WithParamInterface<InstalledCase> {};

namespace fs = std::filesystem;

// Copies the program into the installed layout under `prefix`, the module
// as `there` says; answers the program's path, or empty when a copy failed.
fs::path InstallCopy(const TempFolder& prefix, ModuleThere there, fs::path* module) {
  const fs::path program = fs::path(prefix.path) / INSTALLED_PROGRAM;
  *module = fs::path(prefix.path) / INSTALLED_MODULE;
  std::error_code error;
  fs::create_directories(program.parent_path(), error);
  fs::create_directories(module->parent_path(), error);
  if (!fs::copy_file(Korvella(), program, error)) return {};
  if (there == ModuleThere::Installed && !fs::copy_file(GTK_MODULE, *module, error)) return {};
  if (there == ModuleThere::NotALibrary) {
    std::FILE* f = std::fopen(module->c_str(), "w");
    if (!f) return {};
    std::fputs("A text file where the module belongs, longer than the header of a library.\n", f);
    std::fclose(f);
  }
  return program;
}

TEST_P(GtkModuleInstalled, OpensTheDialogOrSaysWhyInOneLine) {
  const InstalledCase& c = GetParam();
  TempFolder prefix;
  ASSERT_TRUE(prefix.Make("korvella-prefix"));
  fs::path module;
  const fs::path program = InstallCopy(prefix, c.module, &module);
  ASSERT_FALSE(program.empty());

  ASSERT_TRUE(korvella.Start({program.string(), "/c"}, x.name, {{"XDG_CONFIG_HOME", config.path}}));
  if (!c.said) {
    ASSERT_NE(WaitForDialog(), 0u) << korvella.Stderr();
    korvella.Signal(SIGTERM);
    ASSERT_TRUE(korvella.WaitExit(kExitMs));
    EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
    return;
  }
  ASSERT_TRUE(korvella.WaitExit(kExitMs)) << "no dialog, and the program stayed";
  EXPECT_TRUE(ExitedWith(korvella.status, 1)) << korvella.Stderr();
  const std::string said = korvella.Stderr();
  EXPECT_EQ(LineCount(said), 1) << said;
  EXPECT_NE(said.find(module.lexically_normal().string()), std::string::npos) << said;
  EXPECT_NE(said.find(c.said), std::string::npos) << said;
  EXPECT_NE(said.find("reinstall korvella"), std::string::npos) << said;

  // A saver run needs no module.
  ASSERT_TRUE(
      korvella.Start({program.string(), "-geometry", "320x240+0+0"}, x.name, {{"XDG_CONFIG_HOME", config.path}}));
  Window window = 0;
  ASSERT_TRUE(PollUntil([&] { return (window = x.FindByName("korvella")) != 0; }, kStartMs)) << korvella.Stderr();
  EXPECT_TRUE(Draws(window)) << korvella.Stderr();
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kExitMs));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Cases, GtkModuleInstalled,
                         ::testing::Values(InstalledCase{"Missing", ModuleThere::Missing, "is missing"},
                                           InstalledCase{"NotALibrary", ModuleThere::NotALibrary, "ELF"},
                                           InstalledCase{"Installed", ModuleThere::Installed, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a server without GLX the pixel format fails and the run shows its box;
// with no module to show it, the box's text is a line on stderr and the run
// goes on, as it does after the box is closed.
class GtkModuleWithoutGlx : public GtkModule {
 protected:
  std::vector<std::string> ServerArgs() const override { return {"-extension", "GLX"}; }
};

TEST_F(GtkModuleWithoutGlx, ABoxWithNoModuleIsALineOnStderrAndTheRunGoesOn) {
  TempFolder prefix;
  ASSERT_TRUE(prefix.Make("korvella-prefix"));
  fs::path module;
  const fs::path program = InstallCopy(prefix, ModuleThere::Missing, &module);
  ASSERT_FALSE(program.empty());
  ASSERT_TRUE(
      korvella.Start({program.string(), "-geometry", "320x240+0+0"}, x.name, {{"XDG_CONFIG_HOME", config.path}}));
  const std::string box = "korvella: ERROR: ChoosePixelFormat sippai\n";
  EXPECT_TRUE(
      PollUntil([&] { return korvella.Stderr().find(box) != std::string::npos || !korvella.Running(); }, kStartMs));
  EXPECT_NE(korvella.Stderr().find(box), std::string::npos) << korvella.Stderr();
  // The window is shown once start-up, the box included, is over.
  EXPECT_TRUE(PollUntil([&] { return x.FindByName("korvella") != 0 || !korvella.Running(); }, kStartMs));
  EXPECT_NE(x.FindByName("korvella"), 0u) << "the run did not go on: " << korvella.Stderr();
  ASSERT_TRUE(korvella.Running()) << korvella.Stderr();
  korvella.Signal(SIGTERM);
  ASSERT_TRUE(korvella.WaitExit(kExitMs));
  EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM)) << korvella.Stderr();
}

}  // namespace
