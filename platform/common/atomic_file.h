// Reading a small file whole, and replacing one so that a reader sees either
// the old contents or the new ones, never a mixture or a truncated file.
#pragma once

#include <string>

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string* contents);

// Writes contents to a temporary file in path's folder, flushes it to the
// disk and renames it over path. On any failure the temporary file is
// removed, path is left as it was, and the result is false. An existing
// file's permission bits are kept.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents);

// Creates the folder and any missing parents (mode 0700, as a config folder
// should be, unless told otherwise). True when it exists afterwards.
bool MakeFolders(const std::string& folder, unsigned mode = 0700);
