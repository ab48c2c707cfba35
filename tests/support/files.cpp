#include "support/files.h"

#include <fstream>
#include <sstream>

std::string ReadFile(const std::string& path, const char* missing) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return missing;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
