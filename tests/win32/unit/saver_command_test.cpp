// The saver's command line as Screen Saver Settings and the system write it.
#include <gtest/gtest.h>

#include "platform/win32/saver_command.h"

namespace {

struct CommandCase {
  const char* line;
  SaverMode mode;
  // The decimal number after the switch, or 0 when the line gives none.
  std::uintptr_t window;
};

class SaverCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SaverCommandLine, Parses) {
  const CommandCase& c = GetParam();
  SaverCommand command;
  const char* error = "";
  ASSERT_TRUE(ParseSaverCommand(c.line, &command, &error)) << c.line << ": " << error;
  EXPECT_EQ(command.mode, c.mode) << c.line;
  EXPECT_EQ(command.window, c.window) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SaverCommandLine,
    ::testing::Values(CommandCase{"", SaverMode::Configure, 0}, CommandCase{"   ", SaverMode::Configure, 0},
                      CommandCase{nullptr, SaverMode::Configure, 0}, CommandCase{"/s", SaverMode::FullScreen, 0},
                      CommandCase{"/S", SaverMode::FullScreen, 0}, CommandCase{"-s", SaverMode::FullScreen, 0},
                      CommandCase{" /s ", SaverMode::FullScreen, 0}, CommandCase{"/p 1234", SaverMode::Preview, 1234},
                      CommandCase{"/P:1234", SaverMode::Preview, 1234},
                      CommandCase{"-p  65544", SaverMode::Preview, 65544},
                      CommandCase{"/p \"4660\"", SaverMode::Preview, 4660},
                      CommandCase{"/p 18446744073709551615", SaverMode::Preview, UINTPTR_MAX},
                      CommandCase{"/c", SaverMode::Configure, 0}, CommandCase{"/c:786", SaverMode::Configure, 786},
                      CommandCase{"/C 786", SaverMode::Configure, 786}, CommandCase{"-c", SaverMode::Configure, 0},
                      CommandCase{"/a", SaverMode::ChangePassword, 0},
                      CommandCase{"/A:42", SaverMode::ChangePassword, 42}));

class SaverCommandLineError : public ::testing::TestWithParam<const char*> {};

TEST_P(SaverCommandLineError, SaysWhatIsWrong) {
  SaverCommand command;
  const char* error = nullptr;
  EXPECT_FALSE(ParseSaverCommand(GetParam(), &command, &error)) << GetParam();
  ASSERT_NE(error, nullptr);
  EXPECT_NE(std::string(error), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, SaverCommandLineError,
                         ::testing::Values("/p", "/p:", "/p 0", "/p abc", "/p 12abc", "/c 0x10",
                                           "/p 18446744073709551617", "/x", "/screen", "s", "/s 12 13"));

}  // namespace
