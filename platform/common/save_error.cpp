#include "platform/common/save_error.h"

std::string SaveErrorText(const std::string& path, const std::string& reason) {
  return "The settings could not be saved to " + path + ": " +
         (reason.empty() ? std::string("the reason is unknown") : reason) +
         ".\n\nFix the folder (it must be a folder this user can write) and press OK again, or press Cancel to leave the settings as they "
         "were.";
}
