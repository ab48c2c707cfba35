// A private settings folder per test: XDG_CONFIG_HOME points at a fresh
// temporary directory, so the settings file starts out missing.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <string>

#include "saver/settings.h"
#include "support/files.h"
#include "support/temp_folder.h"

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Make("korvella-settings"));
    home_ = folder_.path;
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    settings = Settings{};
  }
  void TearDown() override { folder_.Remove(); }

  std::string Path() const { return home_ + "/korvella/" + kSettingsFile; }

  void WriteFile(const std::string& text) const {
    mkdir((home_ + "/korvella").c_str(), 0700);
    std::ofstream(Path()) << text;
  }

  // The whole file, or "<none>" when it does not exist.
  std::string ReadFile() const { return ::ReadFile(Path(), "<none>"); }

  // Where the line appears in the file (line ends of either kind), or npos.
  std::size_t Find(const std::string& line) const {
    std::string text = "\n";
    for (char c : ReadFile())
      if (c != '\r') text += c;
    return (text + "\n").find("\n" + line + "\n");
  }

  TempFolder folder_;
  std::string home_;
};
