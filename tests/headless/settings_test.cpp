#include <climits>

#include "headless/settings_fixture.h"

namespace {

using SettingsFile = SettingsFileTest;

TEST_F(SettingsFile, NoFileGivesTheDefaults) {
  settings = Settings{4, true, true, 3};
  LoadSettings();
  EXPECT_EQ(settings.detail, 2);
  EXPECT_FALSE(settings.half);
  EXPECT_FALSE(settings.land);
  EXPECT_EQ(settings.gamma, 10);
  EXPECT_EQ(ReadFile(), "<none>");  // reading never creates the file
}

TEST_F(SettingsFile, StoredValuesAreClampedOrReducedAsRead) {
  struct Case {
    const char* file;
    int detail;
    bool half, land;
    int gamma;
  } cases[] = {
      {"[param]\ndetail=9\n", 4, false, false, 10},
      {"[param]\ndetail=5\n", 4, false, false, 10},  // the first value past the top
      {"[param]\ndetail=0\n", 1, false, false, 10},
      {"[param]\ndetail=-5\n", 1, false, false, 10},
      {"[param]\ndetail=3\nhalf=2\nland=2\n", 3, false, false, 10},
      {"[param]\nhalf=3\nland=3\n", 2, true, true, 10},
      {"[param]\nhalf=-1\nland=1\n", 2, true, true, 10},
      {"[param]\ngamma=30\n", 2, false, false, 30},
      {"[param]\ngamma=-4\n", 2, false, false, -4},
      {"[other]\ndetail=4\ngamma=3\n", 2, false, false, 10},  // another section
  };
  for (const Case& c : cases) {
    WriteFile(c.file);
    LoadSettings();
    EXPECT_EQ(settings.detail, c.detail) << c.file;
    EXPECT_EQ(settings.half, c.half) << c.file;
    EXPECT_EQ(settings.land, c.land) << c.file;
    EXPECT_EQ(settings.gamma, c.gamma) << c.file;
  }
}

TEST_F(SettingsFile, SaveWritesTheFourKeysInOrder) {
  LoadSettings();
  SaveSettings();
  const std::size_t section = Find("[param]");
  const std::size_t detail = Find("detail=2"), half = Find("half=0");
  const std::size_t gamma = Find("gamma=10"), land = Find("land=0");
  ASSERT_NE(section, std::string::npos) << ReadFile();
  ASSERT_NE(land, std::string::npos) << ReadFile();
  EXPECT_LT(section, detail);
  EXPECT_LT(detail, half);
  EXPECT_LT(half, gamma);
  EXPECT_LT(gamma, land);
}

TEST_F(SettingsFile, DecimalTextRoundTrips) {
  const int values[] = {0, 7, 15, 100, -1, -42, INT_MAX, INT_MIN};
  for (int value : values) {
    settings = Settings{3, true, false, value};
    SaveSettings();
    EXPECT_NE(Find("gamma=" + std::to_string(value)), std::string::npos) << ReadFile();
    EXPECT_NE(Find("half=1"), std::string::npos);
    settings = Settings{};
    LoadSettings();
    EXPECT_EQ(settings.gamma, value);
    EXPECT_EQ(settings.detail, 3);
    EXPECT_TRUE(settings.half);
  }
}

// A value the dialog does not offer is used as before, and said in one line
// naming the file, the key and what is used instead.
TEST_F(SettingsFile, ValuesTheDialogDoesNotOfferAreSaidOnceEach) {
  const struct {
    const char* file;
    const char* said;  // after "<program>: <path>: "; null: nothing
  } cases[] = {
      {"[param]\ndetail=high\n", "detail holds no whole number; using 2"},
      {"[param]\ngamma=\n", "gamma holds no whole number; using 10"},
      {"[param]\ndetail=9\n", "detail=9 is outside 1 to 4; using 4"},
      {"[param]\ndetail=-3\n", "detail=-3 is outside 1 to 4; using 1"},
      {"[param]\nhalf=2\n", "half=2 is neither 0 nor 1; using its lowest bit, 0 (off)"},
      {"[param]\nland=-1\n", "land=-1 is neither 0 nor 1; using its lowest bit, 1 (on)"},
      {"[param]\ngamma=30\n", "gamma=30 is outside 5 to 15; the saver uses it as it is, the dialog 15"},
      {"[param]\ngamma=4\n", "gamma=4 is outside 5 to 15; the saver uses it as it is, the dialog 5"},
      {"[param]\ndetail=1\nhalf=1\nland=0\ngamma=5\n", nullptr},
      {"[param]\ndetail=4\ngamma=15\nother=x\n", nullptr},
      {"[elsewhere]\ndetail=9\ngamma=x\n", nullptr},
  };
  for (const auto& c : cases) {
    WriteFile(c.file);
    testing::internal::CaptureStderr();
    LoadSettings();
    const std::string err = testing::internal::GetCapturedStderr();
    if (!c.said) {
      EXPECT_EQ(err, "") << c.file;
      continue;
    }
    const std::string line = Path() + ": " + c.said + "\n";
    EXPECT_GE(err.size(), line.size()) << c.file;
    EXPECT_EQ(err.find(line), err.size() - line.size()) << c.file << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << c.file << err;
  }
  // What the lines say is what LoadSettings made of the values.
  WriteFile("[param]\ndetail=9\nhalf=2\nland=-1\ngamma=30\n");
  LoadSettings();
  EXPECT_EQ(settings.detail, 4);
  EXPECT_FALSE(settings.half);
  EXPECT_TRUE(settings.land);
  EXPECT_EQ(settings.gamma, 30);
}

}  // namespace
