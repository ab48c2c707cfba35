// A file written as a stream that a reader still sees whole or not at all:
// the Linux hosts' frames, videos and traces, and the settings file's
// links. Defined with the atomic replace it is built on, in
// posix/atomic_file.cpp.
#pragma once

#include <cstddef>
#include <string>

// The file behind a symbolic link, so that replacing it keeps the link; path
// itself when it is no link; empty when the link leads nowhere.
std::string ResolveLink(const std::string& path);

// A file written under a temporary name in its folder and renamed over the
// final name only once every byte and the close have succeeded. A final name
// that exists and is no regular file (a device, a FIFO) is written in place:
// a rename would replace the device itself.
struct OutputFile {
  std::string path;      // the final name
  std::string tempPath;  // empty when writing in place
  int fd = -1;
  int error = 0;  // errno of the first failure; 0 while all is well
};

bool OpenOutput(OutputFile& out, const std::string& path);
// Writes all of it; after a failure nothing more is written.
bool WriteOutput(OutputFile& out, const void* data, std::size_t size);
// A failure the caller saw on its own (a stream over the descriptor).
void FailOutput(OutputFile& out, int error);
// Closes the file; when nothing failed, flushes it to the disk if sync is set
// and renames it into place, else removes the temporary file. True when the
// file is complete under its final name.
bool CloseOutput(OutputFile& out, bool sync);
