// Where the korvella-render built with the tests lies (null when it was not
// built, and the tests that run it skip), and a fixture that runs it in a
// folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_folder.h"

#ifdef KORVELLA_RENDER_PATH
inline const char* const kRender = KORVELLA_RENDER_PATH;
#else
inline const char* const kRender = nullptr;
#endif

class RenderToolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kRender) GTEST_SKIP() << "korvella-render was not built";
    ASSERT_TRUE(folder_.Make("korvella-render-test"));
    dir_ = folder_.path;
    // A settings folder of its own, so the user's settings never leak in.
    config_ = dir_ + "/config";
    ASSERT_EQ(std::system(("mkdir -p '" + config_ + "'").c_str()), 0);
  }
  void TearDown() override {
    if (!dir_.empty()) {
      ASSERT_TRUE(folder_.Remove());
    }
  }

  // Exit status of korvella-render with these arguments; stderr is kept.
  // prefix: a command that runs it, such as a time limit.
  int Run(const std::string& arguments, const std::string& prefix = "") {
    const std::string command = prefix + " " + std::string(kRender) + " " + arguments + " >'" + dir_ + "/stdout' 2>'" +
                                dir_ + "/stderr'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Stderr() { return ReadFile(dir_ + "/stderr"); }

  struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
  };
  Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) p.rgb.assign(data, data + p.width * p.height * 3);
    stbi_image_free(data);
    return p;
  }

  TempFolder folder_;
  std::string dir_, config_;
};
