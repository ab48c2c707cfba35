// What the Linux programs share on their command lines: the option table and
// its one grammar, the four settings as options, and control characters kept
// out of one-line messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gl/render_tool.h"
#include "platform/headless/options.h"
#include "platform/posix/command_line.h"
#include "platform/posix/printable.h"
#include "platform/posix/setting_options.h"
#include "support/child_process.h"

namespace {

// The expected values stand in the order detail, half, land, gamma, and -1 means the setting is
// not overridden.
struct SettingCase {
  const char* name;
  const char* value;  // null: a flag
  SettingOverrides expected;
};

TEST(SettingOptions, EachOverridesOnlyItsSetting) {
  const SettingCase cases[] = {
      {"detail", "1", {1, -1, -1, -1}},        {"detail", "4", {4, -1, -1, -1}},
      {"detail", "MAXIMUM", {4, -1, -1, -1}},  {"detail", "low", {1, -1, -1, -1}},
      {"detail", "Mid", {2, -1, -1, -1}},      {"detail", "high", {3, -1, -1, -1}},
      {"half", nullptr, {-1, 1, -1, -1}},      {"no-half", nullptr, {-1, 0, -1, -1}},
      {"landscape", nullptr, {-1, -1, 1, -1}}, {"no-landscape", nullptr, {-1, -1, 0, -1}},
      {"gamma", "5", {-1, -1, -1, 5}},         {"gamma", "15", {-1, -1, -1, 15}},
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
      {"detail", "0", "'0'"},
      {"detail", "5", "'5'"},
      {"detail", "2x", "'2x'"},
      {"detail", "", "''"},
      {"detail", "-1", "'-1'"},
      {"detail", nullptr, "needs a value"},
      {"gamma", "4", "'4'"},
      {"gamma", "16", "'16'"},
      {"gamma", "10.5", "'10.5'"},
      {"gamma", "+7", "'+7'"},
      {"gamma", "99999999999", "'99999999999'"},
      {"gamma", nullptr, "needs"},
      {"half", "1", "takes no value"},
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

const unsigned kPrograms[] = {kProgramX11, kProgramWayland, kProgramRender};

int Take(std::vector<const char*> args, unsigned program, TakenOption* taken, std::string* error, int* next = nullptr) {
  args.insert(args.begin(), "program");
  int i = 1;
  const int took = TakeOption(static_cast<int>(args.size()), args.data(), &i, program, taken, error);
  if (next) *next = i + 1;
  return took;
}

// Every row is taken in every spelling on each program that has it, and by
// no other: "/x", "-x", "/X" and "/x:V" for a switch; one dash or two, with
// "=V" or V as the next argument, for a long option.
TEST(OptionTable, EveryRowIsTakenInEachSpellingByItsProgramsOnly) {
  for (int k = 0; k < kOptionCount; ++k) {
    const OptionSpec& row = kOptionTable[k];
    const std::string bare = row.spelling + std::strspn(row.spelling, "-/");
    const bool isSwitch = row.spelling[0] == '/';
    std::vector<std::vector<std::string>> spellings;
    if (isSwitch) {
      const std::string upper(1, static_cast<char>(std::toupper(bare[0])));
      for (const std::string& s : {"/" + bare, "-" + bare, "/" + upper})
        spellings.push_back(row.example ? std::vector<std::string>{s, row.example} : std::vector<std::string>{s});
      if (row.example) spellings.push_back({"/" + bare + ":" + row.example});
    } else {
      for (const std::string dashes : {"-", "--"}) {
        spellings.push_back(row.example ? std::vector<std::string>{dashes + bare, row.example}
                                        : std::vector<std::string>{dashes + bare});
        if (row.example) spellings.push_back({dashes + bare + "=" + row.example});
      }
    }
    for (unsigned program : kPrograms) {
      for (const std::vector<std::string>& words : spellings) {
        SCOPED_TRACE(words[0] + " for program " + std::to_string(program));
        std::vector<const char*> args;
        for (const std::string& w : words) args.push_back(w.c_str());
        TakenOption taken;
        std::string error;
        int next = 0;
        const int took = Take(args, program, &taken, &error, &next);
        if (!(row.programs & program)) {
          // Another program's row of the same spelling (/p) may take it.
          EXPECT_TRUE(took == 0 || taken.spec->id != row.id) << error;
          continue;
        }
        ASSERT_EQ(took, 1) << error;
        EXPECT_EQ(taken.spec, &row);
        EXPECT_EQ(next, static_cast<int>(words.size()) + 1) << "the separate value is consumed";
        EXPECT_EQ(std::string(taken.value ? taken.value : ""), row.example ? row.example : "");
        if (row.value == OptionValue::Number) {
          EXPECT_EQ(std::to_string(taken.number), row.example);
        }
      }
    }
  }
  TakenOption taken;
  std::string error;
  for (const char* notOne : {"root", "-", "--", "/", "--root-x", "-rootx", "/ss", "/", "---root", "root=1"})
    EXPECT_EQ(Take({notOne}, kProgramX11, &taken, &error), 0) << notOne;
  EXPECT_EQ(Take({"--size", "8x8"}, kProgramX11, &taken, &error), 0);
  EXPECT_EQ(Take({"--root"}, kProgramRender, &taken, &error), 0);
  ASSERT_EQ(Take({"-h"}, kProgramRender, &taken, &error), 1);
  EXPECT_EQ(taken.spec->id, OptionId::Help);
}

// The value each kind of row refuses, with the row's message naming the
// option as given (without its value) and the value.
TEST(OptionTable, ValuesAreCheckedAsTheRowSays) {
  const struct {
    std::vector<const char*> args;
    unsigned program;
    const char* said;
  } cases[] = {
      {{"--idle"}, kProgramWayland, "--idle needs the seconds without input before the saver starts"},
      {{"-idle=0"}, kProgramWayland, "'0' after -idle is not a number of seconds; give 1 to 86400"},
      {{"--idle", "86401"}, kProgramWayland, "'86401' after --idle is not a number of seconds; give 1 to 86400"},
      {{"--idle", "+5"}, kProgramWayland, "'+5' after --idle is not"},
      {{"--frames=-1"}, kProgramRender, "--frames wants a count 0 to 100000000, not '-1'"},
      {{"--start-tick", "4294967296"}, kProgramRender, "--start-tick wants a count of milliseconds 0 to 4294967295"},
      {{"--start-tick", "99999999999999999999"}, kProgramRender, "not '99999999999999999999'"},
      {{"-png="}, kProgramRender, "-png needs a non-empty value"},
      {{"--output="}, kProgramWayland, "--output needs the name of an output"},
      {{"--window-id="}, kProgramX11, "'' after --window-id is not a window id"},
      {{"--size"}, kProgramRender, "--size needs a value"},
      {{"-fps=1"}, kProgramX11, "-fps takes no value"},
      {{"--no-half=0"}, kProgramRender, "--no-half takes no value"},
      {{"/p"}, kProgramX11, "/p needs the id of the window to preview in"},
  };
  for (const auto& c : cases) {
    TakenOption taken;
    std::string error;
    EXPECT_EQ(Take(c.args, c.program, &taken, &error), -1) << c.said;
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
  // A switch ignores text glued to it ("/c:ID" names the dialog's owner).
  TakenOption taken;
  std::string error;
  EXPECT_EQ(Take({"/c:4242"}, kProgramX11, &taken, &error), 1) << error;
  EXPECT_EQ(taken.value, nullptr);
}

TEST(OptionTable, RangedNumbersAreDigitsWithinTheRange) {
  const struct {
    const char* text;
    bool taken;
  } cases[] = {
      {"5", true},
      {"15", true},
      {"007", true},
      {"4", false},
      {"16", false},
      {"", false},
      {"+7", false},
      {" 7", false},
      {"7 ", false},
      {"7x", false},
      {"-5", false},
      {"0x7", false},
      {"99999999999999999999", false},
  };
  for (const auto& c : cases) {
    long value = -1;
    EXPECT_EQ(ParseRangedNumber(c.text, 5, 15, &value), c.taken) << "'" << c.text << "'";
    if (c.taken) {
      EXPECT_EQ(value, std::strtol(c.text, nullptr, 10));
    }
  }
  long value = 0;
  EXPECT_FALSE(ParseRangedNumber(nullptr, 0, 1, &value));
}

// Each of korvella-render's rows has its handler: its example is taken.
TEST(OptionTable, KorvellaRenderHandlesEachOfItsRows) {
  for (int k = 0; k < kOptionCount; ++k) {
    const OptionSpec& row = kOptionTable[k];
    if (!(row.programs & kProgramRender)) continue;
    std::vector<char*> argv = {const_cast<char*>("korvella-render"), const_cast<char*>(row.spelling)};
    if (row.example) argv.push_back(const_cast<char*>(row.example));
    // The options that go with another one get it.
    std::vector<std::string> partners;
    if (row.id == OptionId::PngEvery) partners = {"--out-dir", "frames"};
    if (row.id == OptionId::OutDir) partners = {"--png-every", "2"};
    if (row.id == OptionId::VideoFps || row.id == OptionId::VideoFrom) partners = {"--video", "show.mp4"};
    for (std::string& p : partners) argv.push_back(&p[0]);
    RenderOptions options;
    std::string error;
    const bool parsed = ParseOptions(static_cast<int>(argv.size()), argv.data(), &options, &error);
    // A build without videos refuses --video by name, which is handling it too.
    EXPECT_TRUE(parsed || error.find("built without videos") != std::string::npos) << row.spelling << ": " << error;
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
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},                    // letters from UTF-8 stay
      {"\xf0\x9f\x8e\x86 \xf4\x8f\xbf\xbf", "\xf0\x9f\x8e\x86 \xf4\x8f\xbf\xbf"},  // up to U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.in), c.out);
}

// Bytes that are not UTF-8 are escaped one by one, and whatever valid text
// follows them is kept: the message stays valid UTF-8 and readable.
TEST(Printable, EscapesBytesThatAreNotUtf8) {
  // E2 announces three bytes, so in E2 82 C3 A9 the sequence breaks at C3: the first two bytes are
  // escaped and C3 A9 stays a letter. Other rows are complete but forbidden: C0 AF is a two-byte
  // form of "/", ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000.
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
      {[] {
         std::string t;
         for (int i = 0; i < 150; ++i) t += "\xc3\xa9";
         return t;
       }(),
       [&] {
         std::string t;
         for (int i = 0; i < 64; ++i) t += "\xc3\xa9";
         return t + ellipsis + " (300 bytes)";
       }()},
      {std::string(300, '\n'),
       [&] {
         std::string t;
         for (int i = 0; i < 64; ++i) t += "\\n";
         return t + ellipsis + " (300 bytes)";
       }()},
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
