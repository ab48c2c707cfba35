// The settings file's text format, apart from any file: INI sections and
// key=value lines. Names match without regard to ASCII case, as the profile
// functions of the saver's original platform do; lines starting with ';' or
// '#' are comments.
#pragma once

#include <cstddef>
#include <string>

// The real file holds four short lines; a file this big is not one, and is
// neither read nor replaced.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// The line end of a file the saver creates: the system's own. A file that
// exists keeps the line end of its first line: CR LF, LF, or a lone CR (as
// old editors write); each of the three ends a line when reading.
#if defined(_WIN32)
constexpr const char* kNewFileLineEnd = "\r\n";
#else
constexpr const char* kNewFileLineEnd = "\n";
#endif

// The value of key in section, spaces and tabs trimmed; false when missing.
// Every section of that name is searched in order.
bool IniFind(const std::string& text, const char* section, const char* key, std::string* value);

// A decimal 32-bit integer, optional sign, nothing else; false otherwise.
bool ParseDecimalInt(const std::string& value, int* out);

// The text with key set to value. The key's line keeps its own spelling and
// line ending; a missing key goes after the last line of its section's first
// occurrence, a missing section at the end, each new line ended as the
// first line is (kNewFileLineEnd when no line is ended). Every other byte
// is kept.
std::string IniSet(const std::string& text, const char* section, const char* key, const char* value);

// Whether the three can be written as one line key=value of that section:
// none empty but the value, no line break anywhere, no '=' in the key, no ']'
// in the section, and a key that does not read as a section or a comment.
bool IniEntryFits(const char* section, const char* key, const char* value);
