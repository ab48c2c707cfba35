// korvella-render: the saver without a display, for tests, benchmarks and
// pictures. See --help.
#include <cstdio>
#include <string>

#include "platform/headless/drive.h"
#include "platform/headless/options.h"
#include "platform/posix/allocator.h"
#include "platform/posix/printable.h"
#include "platform/posix/temp_files.h"

int main(int argc, char** argv) {
  RenderOptions options;
  std::string error;
  if (!ParseOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "korvella-render: %s\n", Printable(error).c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(RenderUsage().c_str(), stdout);
    return 0;
  }
  if (options.tuneAllocator) TuneAllocatorForFrames();
  // A stop signal still ends the run at once (status 128 + the signal), but
  // takes the output's temporary files with it.
  RemoveTempFilesOnStopSignals();
  return RunRender(options);
}
