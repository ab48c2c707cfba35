// The settings file as an INI file. Reading never fails (a missing or unreadable
// file gives the defaults); writing changes one key and replaces the file
// atomically, so neither a crash nor a full disk can truncate it.
#include "platform/common/profile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/common/atomic_file.h"
#include "platform/common/ini_text.h"
#include "platform/host.h"

namespace {

std::string folderOverride;

// The file behind a symbolic link, so that replacing it keeps the link.
std::string ResolveLink(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return std::string();  // dangling: refuse
  return resolved;
}

}  // namespace

void Prof_SetFolder(const char* folder) { folderOverride = folder ? folder : ""; }

std::string Prof_Folder() {
  if (!folderOverride.empty()) return folderOverride;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/korvella";  // relative ones are invalid
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return std::string(home && home[0] ? home : ".") + "/.config/korvella";
}

std::string Prof_Path(const char* fileName) { return Prof_Folder() + "/" + fileName; }

int Prof_GetInt(const char* section, const char* key, int defaultValue, const char* fileName) {
  if (!section || !key || !fileName) return defaultValue;
  std::string text, value;
  int result = defaultValue;
  if (ReadWholeFile(Prof_Path(fileName), &text) == ReadResult::Ok &&
      IniFind(text, section, key, &value) && ParseDecimalInt(value, &result))
    return result;
  return defaultValue;
}

bool Prof_WriteString(const char* section, const char* key, const char* value, const char* fileName) {
  if (!fileName || !IniEntryFits(section, key, value)) return false;
  if (!MakeFolders(Prof_Folder())) return false;
  const std::string path = ResolveLink(Prof_Path(fileName));
  if (path.empty()) return false;
  std::string text;
  const ReadResult read = ReadWholeFile(path, &text);
  if (read == ReadResult::Failed) return false;  // never replace what could not be read
  const std::string updated = IniSet(text, section, key, value);
  if (read == ReadResult::Ok && updated == text) return true;
  return ReplaceFileAtomically(path, updated);
}
