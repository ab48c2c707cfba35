#include "platform/posix/program_options.h"

Took TakeArgument(int argc, const char* const* argv, int* i, unsigned program, SharedOptions* shared,
                  TakenOption* taken) {
  std::string* error = &shared->error;
  if (!FindOption(argv[*i], program, taken)) {
    // korvella-render's line has said "(see --help)" since before the others came.
    *error = std::string("unknown option '") + argv[*i] +
             (program == kProgramRender ? "' (see --help)" : "'; try --help");
    return Took::Error;
  }
  const OptionId id = taken->spec->id;
  const bool saverSwitch = id == OptionId::Saver || id == OptionId::Preview || id == OptionId::Configure;
  if (saverSwitch && AnySaverSwitch(*shared) && shared->saverSwitch != id) {
    *error = "choose only one of " + SwitchList(program);
    return Took::Error;
  }
  if (CheckOptionValue(argc, argv, i, taken, error) < 0) return Took::Error;
  if (saverSwitch) shared->saverSwitch = id;
  if (id == OptionId::Help) {
    shared->help = true;
    return Took::Shared;
  }
  if (id == OptionId::Saver || id == OptionId::Configure) return Took::Shared;
  const int run = TakeRunOption(*taken, &shared->run, error);
  if (run < 0) return Took::Error;
  if (run == 0) return Took::Own;
  if (taken->spec->group == OptionGroup::Setting) shared->setting = taken->spelled;
  return Took::Shared;
}
