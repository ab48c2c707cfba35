// Where korvella-render's outputs go: the trace file, written under a
// temporary name and renamed into place once every line and the close have
// succeeded, and the one line that says an output could not be written.
#pragma once

#include <cstdio>
#include <string>

#include "platform/posix/output_file.h"

// "korvella-render: cannot write PATH: REASON" on stderr.
void CannotWrite(const std::string& path, int error);
// The same with a reason of its own.
void CannotWriteBecause(const std::string& path, const char* reason);

// The trace goes through a stream over a descriptor of its own, so that the
// file itself is still closed and renamed into place by CloseOutput.
struct TraceFile {
  std::FILE* stream = nullptr;
  OutputFile file;  // unused for stdout
  int error = 0;    // errno of the first failed write
};

// path "-" is the standard output. False, having said why, on failure.
bool OpenTrace(TraceFile& t, const std::string& path);
// Call right after writing, while errno still tells why a write failed.
// True once a write has failed.
bool TraceFailed(TraceFile& t);
// True when every line reached the file and the file is in place; else says
// why, and an older file under path stays as it was.
bool CloseTrace(TraceFile& t, const std::string& path);
