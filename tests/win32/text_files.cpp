#include "text_files.h"

#include <windows.h>

#include <fstream>

void WriteText(const std::string& path, const std::string& text) {
  const std::size_t slash = path.find_last_of("\\/");
  // An existing folder only makes this call fail, so its result is not needed.
  if (slash != std::string::npos) CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
  std::ofstream(path, std::ios::binary) << text;
}
