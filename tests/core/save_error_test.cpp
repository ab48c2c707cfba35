// The box after a failed save: every cause says what is wrong and gives the
// advice that fits it, the same words on every host.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/common/save_error.h"

namespace {

TEST(SaveErrorText, EachCauseSaysWhatIsWrongAndWhatToDo) {
  const std::string path = "/home/u/.config/korvella/Kvconfig.ini";
  const struct {
    SaveCause cause;
    const char* reason;  // as the system words it
    const char* what;    // what the box must say is wrong
    const char* advice;  // and what to do
  } cases[] = {
      {SaveCause::NoSpace, "No space left on device", ": No space left on device.", "Free some space"},
      {SaveCause::NoSpace, "", ": the disk is full.", "Free some space"},
      {SaveCause::NotAllowed, "Read-only file system", ": Read-only file system.", "Check the folder's permissions"},
      {SaveCause::NotAllowed, "Permission denied", ": Permission denied.", "Check the folder's permissions"},
      // The host's own check says it better than the system's "Is a directory".
      {SaveCause::FolderInPlace, "Is a directory", ": a folder stands where the file belongs.",
       "Move or remove that folder"},
      {SaveCause::DeviceInPlace, "", ": a device or a pipe stands where the file belongs.",
       "Move or remove what stands there"},
      {SaveCause::TooLarge, "", "too large to be a settings file.", "Move or remove that file"},
      {SaveCause::Unknown, "Not a directory", ": Not a directory.", "Check that the folder exists"},
      {SaveCause::Unknown, "", ": the reason is unknown.", "Check that the folder exists"},
  };
  std::set<std::string> advices;
  for (const auto& c : cases) {
    const std::string text = SaveErrorText(path, c.cause, c.reason);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.rfind("The settings could not be saved to " + path + ":", 0), 0u);
    EXPECT_NE(text.find(c.what), std::string::npos);
    const std::size_t advice = text.find("\n\n");
    ASSERT_NE(advice, std::string::npos) << "the advice is not a paragraph of its own";
    EXPECT_EQ(text.find(c.advice), advice + 2);
    EXPECT_NE(text.find("press OK again, or press Cancel"), std::string::npos);
    advices.insert(text.substr(advice));
  }
  EXPECT_EQ(advices.size(), 6u) << "each cause has advice of its own";
}

}  // namespace
