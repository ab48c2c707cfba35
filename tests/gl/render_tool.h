// Where the korvella-render built with the tests lies; null when it was not
// built, and the tests that run it skip.
#pragma once

#ifdef KORVELLA_RENDER_PATH
inline const char* const kRender = KORVELLA_RENDER_PATH;
#else
inline const char* const kRender = nullptr;
#endif

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

// A test that runs korvella-render: skips when it was not built, and gives
// the test a scratch folder of its own (dir_), removed afterwards.
class RenderToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kRender) GTEST_SKIP() << "korvella-render was not built";
    char pattern[] = "/tmp/korvella-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  std::string dir_;
};
