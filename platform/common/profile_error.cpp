#include "platform/common/profile_error.h"

#include <cerrno>
#include <cstring>

#include "platform/common/profile.h"

std::string Prof_WriteErrorText(const char* fileName) {
  const int reason = errno;
  return "The settings could not be saved to " + Prof_Path(fileName) + ": " +
         (reason ? std::strerror(reason) : "the reason is unknown") +
         ".\n\nFix the folder (it must be a folder this user can write) and press OK again, or press Cancel to leave the settings as they "
         "were.";
}
