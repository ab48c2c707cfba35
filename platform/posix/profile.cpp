// The settings file as an INI file. Reading never fails (a missing or unreadable
// file gives the defaults); writing changes one key and replaces the file
// atomically, so neither a crash nor a full disk can truncate it, and never
// replaces a file it could not read or may not write. What the user should
// know about the file (unreadable, not a regular file, values the dialog
// does not offer) is one line on stderr, said once.
#include "platform/posix/profile.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/common/atomic_file.h"
#include "platform/common/ini_text.h"
#include "platform/common/save_error.h"
#include "platform/host.h"
#include "platform/posix/output_file.h"
#include "saver/settings.h"

namespace {

std::string folderOverride;
bool detached = false;

// What the last refused write found in the file's place; Unknown when the
// refusal left its reason in errno instead.
SaveCause refusal = SaveCause::Unknown;

// Each key is read on its own, so the same line would come once per key.
void SayOnce(const char* format, ...) {
  static std::vector<std::string> said;
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  for (const std::string& s : said)
    if (s == line) return;
  said.push_back(line);
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line);
}

// Reads the file for reading a key or writing one; false when it must not be
// used, having said why (naming the file as the user knows it) when the user
// can do something about it.
bool ReadProfile(const std::string& path, const std::string& shown, std::string* text, bool forWriting) {
  const char* outcome = forWriting ? "the settings were not saved" : "the defaults are used";
  switch (ReadWholeFile(path, text, kMaxSettingsBytes)) {
    case ReadResult::Ok:
    case ReadResult::Missing:
      return true;
    case ReadResult::Failed: {
      // Said only when the file itself is there: a folder that cannot be
      // searched leaves its errno to the box's folder advice.
      const int error = errno;
      struct stat st;
      if (stat(path.c_str(), &st) == 0) {
        if (forWriting) refusal = SaveCause::FileUnreadable;
        SayOnce("%s cannot be read (%s); %s", shown.c_str(), std::strerror(error), outcome);
      }
      errno = error;
      return false;
    }
    case ReadResult::NotRegular: {
      struct stat st;
      if (forWriting)
        refusal = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? SaveCause::FolderInPlace
                                                                      : SaveCause::DeviceInPlace;
      SayOnce("%s is not a regular file; %s (remove it, then save the settings again)", shown.c_str(), outcome);
      return false;
    }
    case ReadResult::TooLarge:
      if (forWriting) refusal = SaveCause::TooLarge;
      SayOnce("%s is larger than %zu bytes, too large for a settings file; %s", shown.c_str(), kMaxSettingsBytes,
              outcome);
      return false;
  }
  return false;
}

}  // namespace

void Prof_SetFolder(const char* folder) { folderOverride = folder ? folder : ""; }

void Prof_Detach() { detached = true; }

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

SaveCause Prof_WriteRefusal() { return refusal; }

int Prof_GetInt(const char* section, const char* key, int defaultValue, const char* fileName) {
  if (!section || !key || !fileName || detached) return defaultValue;
  const std::string path = Prof_Path(fileName);
  std::string text, value;
  if (!ReadProfile(path, path, &text, false) || !IniFind(text, section, key, &value)) return defaultValue;
  int result = defaultValue;
  if (!ParseDecimalInt(value, &result)) {
    SayOnce("%s: %s holds no whole number; using %d", path.c_str(), key, defaultValue);
    return defaultValue;
  }
  char note[160];
  if (std::strcmp(fileName, kSettingsFile) == 0 && std::strcmp(section, kSettingsSection) == 0 &&
      SettingsValueNote(key, result, note, sizeof note))
    SayOnce("%s: %s", path.c_str(), note);
  return result;
}

bool Prof_WriteString(const char* section, const char* key, const char* value, const char* fileName) {
  refusal = SaveCause::Unknown;
  if (!fileName || detached || !IniEntryFits(section, key, value)) return false;
  if (!MakeFolders(Prof_Folder())) return false;
  const std::string shown = Prof_Path(fileName);
  const std::string path = ResolveLink(shown);
  if (path.empty()) return false;
  std::string text;
  // Never replace what could not be read whole, nor what is no regular file.
  if (!ReadProfile(path, shown, &text, true)) return false;
  const std::string updated = IniSet(text, section, key, value);
  if (!text.empty() && updated == text) return true;
  // The rename needs only the folder's permission, so it would replace a
  // file that was made read-only to keep its settings. Root may write any
  // file, but one without any write bit still counts as frozen.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 &&
      ((st.st_mode & 0222) == 0 || (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES))) {
    refusal = SaveCause::ReadOnlyFile;
    return false;
  }
  return ReplaceFileAtomically(path, updated);
}
