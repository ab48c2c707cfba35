// Finding and loading the GTK module. It is looked for only beside the
// program's own file (/proc/self/exe, links resolved), at the paths fixed
// when the program was built: never through the environment or the working
// folder, so nothing outside the installation chooses the code it runs.
#include <dlfcn.h>
#include <errno.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/gtk/gtk_host.h"
#include "platform/gtk/gtk_module.h"
#include "platform/posix/stop_signals.h"

namespace {

enum class Load { NotTried, Loaded, Failed };
Load state = Load::NotTried;
const GtkModule* loaded = nullptr;

const GtkProgram* Program() {
  static const GtkProgram kProgram = {
      ScreenSaverConfigureDialog,
      RegisterDialogClasses,
      FindResourceData,
      Res_LoadBitmap,
      Res_DeleteBitmap,
      Dc_CreateMemory,
      Dc_DeleteMemory,
      Dc_SelectBitmap,
      Dc_GetBitmapSize,
      Dc_GetPixel,
      &stopSignal,
      SignalIgnored,
      EndBySignal,
      StopRequested,
      GtkHost_DialogWindow,
      GtkHost_WidgetsOf,
      kGtkSaverBackend,
      kGtkDisplayAdvice,
  };
  return &kProgram;
}

// The one line that says why there is no dialog or box.
void SayNoModule(const std::string& why) {
  std::fprintf(stderr,
               "%s: cannot load the GTK module for the settings dialog and message boxes: %s; reinstall korvella\n",
               program_invocation_short_name, why.c_str());
}

const GtkModule* Open() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (error || folder.empty()) {
    SayNoModule("the program's own file is unknown (/proc/self/exe: " + error.message() + ")");
    return nullptr;
  }
  std::filesystem::path found;
  for (const char* path : kGtkModulePaths) {
    std::filesystem::path candidate = (folder / path).lexically_normal();
    if (std::filesystem::is_regular_file(candidate, error)) {
      found = candidate;
      break;
    }
  }
  if (found.empty()) {
    SayNoModule((folder / kGtkModulePaths[0]).lexically_normal().string() + " is missing");
    return nullptr;
  }
  void* library = dlopen(found.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    SayNoModule(dlerror());
    return nullptr;
  }
  auto entry = reinterpret_cast<decltype(&KorvellaGtk_Open)>(dlsym(library, KORVELLA_GTK_MODULE_ENTRY));
  const GtkModule* module = entry ? entry(kGtkModuleVersion, Program()) : nullptr;
  if (!module) {
    SayNoModule(found.string() + " is not this program's module");
    dlclose(library);
  }
  return module;
}

}  // namespace

const GtkModule* Gtk_LoadModule() {
  if (state == Load::NotTried) {
    loaded = Open();
    state = loaded ? Load::Loaded : Load::Failed;
  }
  return loaded;
}

const GtkModule* Gtk_LoadedModule() { return loaded; }
