/*
 * Builds the save-failure message, copying errno first because the calls that follow may change
 * it.
 */
#include "platform/common/profile_error.h"

#include <cerrno>
#include <cstring>

#include "platform/common/profile.h"
#include "platform/common/save_error.h"

std::string Prof_WriteErrorText(const char* fileName) {
  const int reason = errno;
  return SaveErrorText(Prof_Path(fileName), reason ? std::strerror(reason) : "");
}
