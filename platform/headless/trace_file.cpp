#include "platform/headless/trace_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/headless/progress.h"

void CannotWrite(const std::string& path, int error) { CannotWriteBecause(path, std::strerror(error)); }

void CannotWriteBecause(const std::string& path, const char* reason) {
  ClearProgressLine();
  std::fprintf(stderr, "korvella-render: cannot write %s: %s\n", path.c_str(), reason);
}

bool TraceFailed(TraceFile& t) {
  // The first error is kept; EIO stands in when errno says nothing.
  if (t.error == 0 && std::ferror(t.stream)) t.error = errno ? errno : EIO;
  return t.error != 0;
}

bool OpenTrace(TraceFile& t, const std::string& path) {
  if (path == "-") {
    t.stream = stdout;
    return true;
  }
  const std::string target = ResolveLink(path);
  if (OpenOutput(t.file, target.empty() ? path : target)) {
    const int fd = dup(t.file.fd);
    t.stream = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!t.stream) {
      // errno is handed over before close can change it.
      FailOutput(t.file, errno);
      if (fd >= 0) close(fd);
    }
  }
  if (t.stream) return true;
  CloseOutput(t.file, false);
  CannotWrite(path, t.file.error);
  return false;
}

bool CloseTrace(TraceFile& t, const std::string& path) {
  errno = 0;
  if (std::fflush(t.stream) != 0) TraceFailed(t);
  int error = t.error;
  if (t.stream == stdout) {
    if (error) CannotWrite("the standard output", error);
    return error == 0;
  }
  if (std::fclose(t.stream) != 0 && !error) error = errno;
  if (error) FailOutput(t.file, error);
  if (CloseOutput(t.file, false)) return true;
  CannotWrite(path, t.file.error);
  return false;
}
