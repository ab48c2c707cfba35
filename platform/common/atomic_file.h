// Reading a small file whole, and writing one so that a reader sees either
// the old contents or the new ones, never a mixture or a truncated file.
// Every host implements these (posix/atomic_file.cpp, win32/atomic_file.cpp);
// the streamed writes of the Linux hosts are in posix/output_file.h.
#pragma once

#include <cstddef>
#include <string>

enum class ReadResult {
  Ok,
  Missing,
  Failed,      // could not be opened or read
  NotRegular,  // a folder, a FIFO, a device: never opened for reading
  TooLarge,    // more than the limit; contents then holds nothing
};

// Opens without blocking and reads only a regular file, at most maxBytes of
// it, so that a FIFO or a link to an endless device cannot hang the reader.
ReadResult ReadWholeFile(const std::string& path, std::string* contents, std::size_t maxBytes);

// Writes contents to a temporary file in path's folder, flushes it to the
// disk and renames it over path. On any failure the temporary file is
// removed, path is left as it was, and the result is false. An existing
// file's permission bits are kept.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents);

// Creates the folder and any missing parents (mode 0700, as a config folder
// should be, unless told otherwise). True when it exists afterwards.
bool MakeFolders(const std::string& folder, unsigned mode = 0700);
