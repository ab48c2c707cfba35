/*
 * Checks that LoadSettings and SaveSettings agree on the text of the settings file and on how odd
 * values are read. The tests go through the shared settings object: they fill it or write a file,
 * call the function, then compare the fields or search the saved text.
 */
#include <climits>

#include "unit/settings_fixture.h"

namespace {

using SettingsTest = SettingsFileTest;

TEST_F(SettingsTest, NoFileGivesTheDefaults) {
  // No field starts at its default, so the load has to set all four even without a file.
  settings = Settings{4, true, true, 3};
  LoadSettings();
  EXPECT_EQ(settings.detail, 2);
  EXPECT_FALSE(settings.half);
  EXPECT_FALSE(settings.land);
  EXPECT_EQ(settings.gamma, 10);
  EXPECT_EQ(ReadFile(), "<none>");  // reading never creates the file
}

// half and land keep only the lowest bit, so 2 reads as off and 3 and -1 as on. detail is clamped
// to 1 to 4, and gamma is taken as stored.
TEST_F(SettingsTest, StoredValuesAreClampedOrReducedAsRead) {
  struct Case {
    const char* file;
    int detail;
    bool half, land;
    int gamma;
  } cases[] = {
      {"[param]\ndetail=9\n", 4, false, false, 10},
      {"[param]\ndetail=0\n", 1, false, false, 10},
      {"[param]\ndetail=-5\n", 1, false, false, 10},
      {"[param]\ndetail=3\nhalf=2\nland=2\n", 3, false, false, 10},
      {"[param]\nhalf=3\nland=3\n", 2, true, true, 10},
      {"[param]\nhalf=-1\nland=1\n", 2, true, true, 10},
      {"[param]\ngamma=30\n", 2, false, false, 30},
      {"[param]\ngamma=-4\n", 2, false, false, -4},
      {"[other]\ndetail=4\ngamma=3\n", 2, false, false, 10},  // another section
  };
  // settings carries over from row to row, so a key left out of a file must return to its default:
  // gamma is 10 in the last row after -4 in the one before.
  for (const Case& c : cases) {
    WriteFile(c.file);
    LoadSettings();
    EXPECT_EQ(settings.detail, c.detail) << c.file;
    EXPECT_EQ(settings.half, c.half) << c.file;
    EXPECT_EQ(settings.land, c.land) << c.file;
    EXPECT_EQ(settings.gamma, c.gamma) << c.file;
  }
}

TEST_F(SettingsTest, SaveWritesTheFourKeysInOrder) {
  LoadSettings();
  SaveSettings();
  const std::size_t section = Find("[param]");
  const std::size_t detail = Find("detail=2"), half = Find("half=0");
  const std::size_t gamma = Find("gamma=10"), land = Find("land=0");
  ASSERT_NE(section, std::string::npos) << ReadFile();
  // npos is larger than any position, so a missing land would pass the last comparison below if it
  // were not checked here.
  ASSERT_NE(land, std::string::npos) << ReadFile();
  EXPECT_LT(section, detail);
  EXPECT_LT(detail, half);
  EXPECT_LT(half, gamma);
  EXPECT_LT(gamma, land);
}

TEST_F(SettingsTest, DecimalTextRoundTrips) {
  // INT_MIN is the hard case: its magnitude does not fit in an int, so neither writing nor reading
  // may go through a positive int.
  const int values[] = {0, 7, 15, 100, -1, -42, INT_MAX, INT_MIN};
  for (int value : values) {
    settings = Settings{3, true, false, value};
    SaveSettings();
    EXPECT_NE(Find("gamma=" + std::to_string(value)), std::string::npos) << ReadFile();
    EXPECT_NE(Find("half=1"), std::string::npos);
    // Clears the saved values from memory, so the load has to bring them back.
    settings = Settings{};
    LoadSettings();
    EXPECT_EQ(settings.gamma, value);
    EXPECT_EQ(settings.detail, 3);
    EXPECT_TRUE(settings.half);
  }
}

}  // namespace
