#include "platform/posix/run_options.h"

#include "platform/posix/command_line.h"
#include "platform/posix/setting_options.h"

int TakeRunOption(const TakenOption& taken, RunOptions* run, std::string* error) {
  if (taken.spec->group == OptionGroup::Setting) return TakeSetting(taken, &run->settings, error) ? 1 : -1;
  switch (taken.spec->id) {
    case OptionId::Fps:
      run->fps = true;
      return 1;
    default:
      return 0;
  }
}
