// A private settings folder per test: XDG_CONFIG_HOME points at a fresh
// temporary directory, so the settings file starts out missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "saver/settings.h"

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvella-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    settings = Settings{};
  }
  void TearDown() override {
    std::remove(Path().c_str());
    std::remove((home_ + "/korvella").c_str());
    std::remove(home_.c_str());
  }

  std::string Path() const { return home_ + "/korvella/" + kSettingsFile; }

  void WriteFile(const std::string& text) const {
    mkdir((home_ + "/korvella").c_str(), 0700);
    std::ofstream(Path()) << text;
  }

  // The whole file, or "<none>" when it does not exist.
  std::string ReadFile() const {
    std::ifstream in(Path());
    if (!in) return "<none>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Where the line appears in the file (line ends of either kind), or npos.
  std::size_t Find(const std::string& line) const {
    std::string text = "\n";
    for (char c : ReadFile())
      if (c != '\r') text += c;
    return (text + "\n").find("\n" + line + "\n");
  }

  std::string home_;
};
