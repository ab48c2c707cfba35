// Reading a file whole, as the tests compare what a program wrote.
#pragma once

#include <string>

// The whole file, byte for byte; `missing` when it cannot be opened.
std::string ReadFile(const std::string& path, const char* missing = "");
