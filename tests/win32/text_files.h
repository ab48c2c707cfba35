// Whole small files for the Windows tests, byte for byte.
#pragma once

#include <string>

#include "support/files.h"

// The whole file, or "<none>" when it does not exist.
inline std::string ReadText(const std::string& path) { return ReadFile(path, "<none>"); }
// Creates the file's folder when it is missing (one level).
void WriteText(const std::string& path, const std::string& text);
