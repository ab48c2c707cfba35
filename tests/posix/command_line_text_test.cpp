// What both hosts share on their command lines: the four settings as
// options, and control characters kept out of one-line messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gl/render_tool.h"
#include "platform/posix/printable.h"
#include "platform/posix/setting_options.h"
#include "support/child_process.h"

namespace {

struct SettingCase {
  const char* name;
  const char* value;  // null: a flag
  SettingOverrides expected;
};

TEST(SettingOptions, EachOverridesOnlyItsSetting) {
  const SettingCase cases[] = {
      {"detail", "1", {1, -1, -1, -1}},
      {"detail", "4", {4, -1, -1, -1}},
      {"detail", "MAXIMUM", {4, -1, -1, -1}},
      {"detail", "low", {1, -1, -1, -1}},
      {"detail", "Mid", {2, -1, -1, -1}},
      {"detail", "high", {3, -1, -1, -1}},
      {"half", nullptr, {-1, 1, -1, -1}},
      {"no-half", nullptr, {-1, 0, -1, -1}},
      {"landscape", nullptr, {-1, -1, 1, -1}},
      {"no-landscape", nullptr, {-1, -1, 0, -1}},
      {"gamma", "5", {-1, -1, -1, 5}},
      {"gamma", "15", {-1, -1, -1, 15}},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + (c.value ? c.value : ""));
    EXPECT_EQ(KindOfSettingOption(c.name), c.value ? SettingOptionKind::Valued : SettingOptionKind::Flag);
    SettingOverrides o;
    std::string error;
    ASSERT_TRUE(ApplySettingOption(c.name, c.name, c.value, &o, &error)) << error;
    EXPECT_EQ(o.detail, c.expected.detail);
    EXPECT_EQ(o.half, c.expected.half);
    EXPECT_EQ(o.land, c.expected.land);
    EXPECT_EQ(o.gamma, c.expected.gamma);
    EXPECT_TRUE(AnySettingOverridden(o));
  }
  EXPECT_FALSE(AnySettingOverridden(SettingOverrides()));
  EXPECT_EQ(KindOfSettingOption("details"), SettingOptionKind::None);
  EXPECT_EQ(KindOfSettingOption("root"), SettingOptionKind::None);
}

TEST(SettingOptions, RejectsValuesTheDialogDoesNotOffer) {
  const struct {
    const char* name;
    const char* value;
    const char* mentions;
  } cases[] = {
      {"detail", "0", "'0'"},       {"detail", "5", "'5'"},      {"detail", "2x", "'2x'"},
      {"detail", "", "''"},         {"detail", "-1", "'-1'"},    {"detail", nullptr, "needs a value"},
      {"gamma", "4", "'4'"},        {"gamma", "16", "'16'"},     {"gamma", "10.5", "'10.5'"},
      {"gamma", "+7", "'+7'"},      {"gamma", "99999999999", "'99999999999'"},
      {"gamma", nullptr, "needs"},  {"half", "1", "takes no value"},
  };
  for (const auto& c : cases) {
    SettingOverrides o;
    std::string error;
    EXPECT_FALSE(ApplySettingOption(c.name, "--opt", c.value, &o, &error)) << c.name << " " << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_NE(error.find("--opt"), std::string::npos) << error;
    EXPECT_FALSE(AnySettingOverridden(o)) << error;
  }
}

TEST(Printable, EscapesControlCharactersOnly) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text, 0x1e00007", "plain text, 0x1e00007"},
      {"two\nlines", "two\\nlines"},
      {"cr\r tab\t", "cr\\r tab\\t"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"bell\a del\x7f", "bell\\x07 del\\x7f"},
      {"csi \xc2\x9b as UTF-8", "csi \\xc2\\x9b as UTF-8"},
      {"lone csi \x9b", "lone csi \\x9b"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // letters from UTF-8 stay
      {"\xf0\x9f\x8e\x86 \xf4\x8f\xbf\xbf", "\xf0\x9f\x8e\x86 \xf4\x8f\xbf\xbf"},  // up to U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.in), c.out);
}

// Bytes that are not UTF-8 are escaped one by one, and whatever valid text
// follows them is kept: the message stays valid UTF-8 and readable.
TEST(Printable, EscapesBytesThatAreNotUtf8) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"latin-1 caf\xe9!", "latin-1 caf\\xe9!"},
      {"stray \x80\xbf", "stray \\x80\\xbf"},
      {"lead at end \xc3", "lead at end \\xc3"},
      {"cut \xe2\x82 short", "cut \\xe2\\x82 short"},
      {"cut \xe2\x82\xc3\xa9", "cut \\xe2\\x82\xc3\xa9"},  // the letter after the cut stays
      {"overlong slash \xc0\xaf", "overlong slash \\xc0\\xaf"},
      {"overlong nul \xe0\x80\x80", "overlong nul \\xe0\\x80\\x80"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"past U+10FFFF \xf4\x90\x80\x80", "past U+10FFFF \\xf4\\x90\\x80\\x80"},
      {"\xf5\xff\xfe", "\\xf5\\xff\\xfe"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.in), c.out);
}

// A stretch without spaces or quote marks (an argument) past 200 bytes shows
// its start, an ellipsis and its length; shorter ones and the words around
// them stay whole.
TEST(Printable, ShortensAnOverLongArgumentToItsStartAndLength) {
  const std::string ellipsis = "\xe2\x80\xa6";
  const std::string longOption = "--" + std::string(131070, 'x');
  const struct {
    std::string in, out;
  } cases[] = {
      {std::string(200, 'a'), std::string(200, 'a')},
      {std::string(201, 'a'), std::string(64, 'a') + ellipsis + " (201 bytes)"},
      {"unknown option '" + longOption + "'; try --help",
       "unknown option '--" + std::string(62, 'x') + ellipsis + " (131072 bytes)'; try --help"},
      {std::string(150, 'a') + " " + std::string(150, 'b'), std::string(150, 'a') + " " + std::string(150, 'b')},
      // Whole characters are kept, escapes counted as one each.
      {[] { std::string t; for (int i = 0; i < 150; ++i) t += "\xc3\xa9"; return t; }(),
       [&] { std::string t; for (int i = 0; i < 64; ++i) t += "\xc3\xa9"; return t + ellipsis + " (300 bytes)"; }()},
      {std::string(300, '\n'), [&] { std::string t; for (int i = 0; i < 64; ++i) t += "\\n"; return t + ellipsis + " (300 bytes)"; }()},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.in.size() << " bytes in";
}

// korvella-render as a program: an argument of 131000 bytes, as an option and
// as a value, gives one short line.
TEST(Printable, TheRenderToolEchoesAnOverLongArgumentShortened) {
  if (!kRender) GTEST_SKIP() << "korvella-render was not built";
  const std::string huge(130998, 'x');
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--" + huge}, "unknown option '--" + std::string(62, 'x') + "\xe2\x80\xa6 (131000 bytes)' (see --help)\n"},
      {{"--size", "1x" + huge}, "not '1x" + std::string(62, 'x') + "\xe2\x80\xa6 (131000 bytes)'\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {kRender};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Subprocess render;
    ChildSetup setup;
    setup.environment = CurrentEnvironment();
    ASSERT_TRUE(render.Start(args, setup));
    ASSERT_TRUE(render.WaitExit(60000));
    const int status = render.status;
    const std::string err = render.Stderr();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_LT(err.size(), 200u) << err.substr(0, 300);
    EXPECT_EQ(err.find('\n'), err.size() - 1);
    EXPECT_EQ(err.size() >= c.said.size() ? err.substr(err.size() - c.said.size()) : err, c.said);
  }
}

}  // namespace
