// Reading a small file whole, and writing one so that a reader sees either
// the old contents or the new ones, never a mixture or a truncated file.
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
  int error = 0;         // errno of the first failure; 0 while all is well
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

// Writes contents to a temporary file in path's folder, flushes it to the
// disk and renames it over path. On any failure the temporary file is
// removed, path is left as it was, and the result is false. An existing
// file's permission bits are kept.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents);

// Creates the folder and any missing parents (mode 0700, as a config folder
// should be, unless told otherwise). True when it exists afterwards.
bool MakeFolders(const std::string& folder, unsigned mode = 0700);
