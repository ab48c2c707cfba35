// Preloaded into korvella-wayland: eglInitialize fails in a show started
// for an output named in EGL_REFUSE_OUTPUTS (names separated by spaces;
// `*` for every output), as it does where a machine has no EGL driver, and
// works everywhere else (the group's parent, the other shows).
#include <EGL/egl.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The NAME of `--output NAME` on this process's command line; empty when none.
std::string OutputArgument() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\0', start);
    args.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--output") return args[i + 1];
  return "";
}

bool Refused() {
  const char* names = std::getenv("EGL_REFUSE_OUTPUTS");
  const std::string output = OutputArgument();
  if (!names || output.empty()) return false;
  std::istringstream list(names);
  std::string name;
  while (list >> name)
    if (name == "*" || name == output) return true;
  return false;
}

}  // namespace

extern "C" EGLBoolean eglInitialize(EGLDisplay display, EGLint* major, EGLint* minor) {
  using Initialize = EGLBoolean (*)(EGLDisplay, EGLint*, EGLint*);
  static const Initialize real = reinterpret_cast<Initialize>(dlsym(RTLD_NEXT, "eglInitialize"));
  if (Refused() || !real) return EGL_FALSE;
  return real(display, major, minor);
}
