#include "support/temp_folder.h"

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <vector>

namespace {

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return remove(path); }

}  // namespace

bool TempFolder::Make(const std::string& name) {
  Remove();
  std::string pattern = "/tmp/" + name + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return false;
  path = buffer.data();
  return true;
}

bool TempFolder::Remove() {
  if (path.empty()) return true;
  struct stat info;
  const bool gone = nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0 || lstat(path.c_str(), &info) != 0;
  if (gone) path.clear();
  return gone;
}
