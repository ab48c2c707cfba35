// The settings text where files from other editors differ from the saver's
// own: a rewritten line keeps its own line end when it differs from the
// first line's, and a file that starts with a UTF-8 byte-order mark reads
// and writes as one without it, keeping the mark.
#include <gtest/gtest.h>

#include <string>

#include "platform/common/ini_text.h"

namespace {

TEST(IniTextEdges, ARewrittenKeyKeepsItsOwnLineEnd) {
  const struct {
    const char* before;
    const char* after;  // with detail set to 4
  } cases[] = {
      {"[param]\ndetail=3\r\nhalf=1\n", "[param]\ndetail=4\r\nhalf=1\n"},
      {"[param]\r\ndetail=3\nhalf=1\r\n", "[param]\r\ndetail=4\nhalf=1\r\n"},
      {"[param]\r\ndetail=3\rhalf=1\r\n", "[param]\r\ndetail=4\rhalf=1\r\n"},
      {"[param]\rdetail=3\r\nhalf=1\r", "[param]\rdetail=4\r\nhalf=1\r"},
      {"[param]\r\ndetail=3", "[param]\r\ndetail=4"},
  };
  for (const auto& c : cases) EXPECT_EQ(IniSet(c.before, "param", "detail", "4"), c.after) << c.before;
}

TEST(IniTextEdges, AByteOrderMarkIsNoPartOfTheFirstLine) {
  const std::string mark = "\xEF\xBB\xBF";
  std::string value;
  EXPECT_TRUE(IniFind(mark + "[param]\r\ndetail=3\r\n", "param", "detail", &value));
  EXPECT_EQ(value, "3");
  // Writing finds the section behind the mark: no second [param], the mark kept.
  EXPECT_EQ(IniSet(mark + "[param]\r\ndetail=3\r\n", "param", "detail", "4"), mark + "[param]\r\ndetail=4\r\n");
  EXPECT_EQ(IniSet(mark + "[param]\r\ndetail=3\r\n", "param", "half", "1"), mark + "[param]\r\ndetail=3\r\nhalf=1\r\n");
  EXPECT_EQ(IniSet(mark + "[Param]\ndetail=3\n[x]\ny=1\n", "param", "land", "1"),
            mark + "[Param]\ndetail=3\nland=1\n[x]\ny=1\n");
}

}  // namespace
