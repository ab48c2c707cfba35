#include "platform/common/ini_text.h"

#include <climits>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first c in [first, last), or last. Searches stop at the line's end, so
// a file of lines without '=' or ']' still parses in linear time.
std::size_t FindIn(const std::string& text, char c, std::size_t first, std::size_t last) {
  const void* hit = std::memchr(text.data() + first, c, last - first);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : last;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const char* a, std::size_t length, const char* b) {
  if (std::strlen(b) != length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// One line of the text: [begin, contentEnd) without its terminator,
// [begin, end) with it.
struct Line {
  std::size_t begin, contentEnd, end;
};

// A line ends at LF, CR LF, or a CR that no LF follows.
bool NextLine(const std::string& text, std::size_t at, Line* line) {
  if (at >= text.size()) return false;
  const std::size_t stop = text.find_first_of("\r\n", at);
  line->begin = at;
  if (stop == std::string::npos) {
    line->contentEnd = line->end = text.size();
  } else {
    line->contentEnd = stop;
    line->end = stop + (text.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
  }
  return true;
}

// The line end of the text's first line, or kNewFileLineEnd when it has none.
const char* FirstLineEnd(const std::string& text) {
  const std::size_t stop = text.find_first_of("\r\n");
  if (stop == std::string::npos) return kNewFileLineEnd;
  if (text[stop] == '\n') return "\n";
  return text.compare(stop, 2, "\r\n") == 0 ? "\r\n" : "\r";
}

// Trimmed [first, last) of the line's content.
void Trim(const std::string& text, std::size_t* first, std::size_t* last) {
  while (*first < *last && IsBlank(text[*first])) ++*first;
  while (*last > *first && IsBlank(text[*last - 1])) --*last;
}

enum class LineKind { Other, Section, Key };

struct Parsed {
  LineKind kind = LineKind::Other;
  std::size_t nameBegin = 0, nameEnd = 0;    // section or key name
  std::size_t valueBegin = 0, valueEnd = 0;  // key lines: the trimmed value
  std::size_t afterEquals = 0;               // key lines: first byte of the value's area
};

Parsed ParseLine(const std::string& text, const Line& line, bool firstLine) {
  Parsed p;
  std::size_t first = line.begin, last = line.contentEnd;
  if (firstLine && text.compare(first, 3, "\xEF\xBB\xBF") == 0) first += 3;  // a UTF-8 mark
  Trim(text, &first, &last);
  if (first == last || text[first] == ';' || text[first] == '#') return p;
  if (text[first] == '[') {
    const std::size_t close = FindIn(text, ']', first, last);
    if (close == last) return p;
    p.kind = LineKind::Section;
    p.nameBegin = first + 1;
    p.nameEnd = close;
    Trim(text, &p.nameBegin, &p.nameEnd);
    return p;
  }
  const std::size_t equals = FindIn(text, '=', first, last);
  if (equals == last) return p;
  p.kind = LineKind::Key;
  p.nameBegin = first;
  p.nameEnd = equals;
  Trim(text, &p.nameBegin, &p.nameEnd);
  p.afterEquals = equals + 1;
  p.valueBegin = equals + 1;
  p.valueEnd = last;
  Trim(text, &p.valueBegin, &p.valueEnd);
  return p;
}

bool Named(const std::string& text, const Parsed& p, const char* name) {
  return SameName(text.data() + p.nameBegin, p.nameEnd - p.nameBegin, name);
}

// The text with its last line terminated, so that a line can follow it. In a
// file of LF or CR LF lines, a last line ending in a lone CR keeps it and
// gets the LF: the file's lines then end alike.
std::string Terminated(std::string text, const char* eol) {
  if (text.empty() || text.back() == '\n') return text;
  if (text.back() == '\r') return std::strcmp(eol, "\r") == 0 ? text : text + "\n";
  return text + eol;
}

}  // namespace

bool IniFind(const std::string& text, const char* section, const char* key, std::string* value) {
  bool inSection = false;
  Line line;
  for (std::size_t at = 0; NextLine(text, at, &line); at = line.end) {
    const Parsed p = ParseLine(text, line, at == 0);
    if (p.kind == LineKind::Section) {
      inSection = Named(text, p, section);
    } else if (p.kind == LineKind::Key && inSection && Named(text, p, key)) {
      if (value) value->assign(text, p.valueBegin, p.valueEnd - p.valueBegin);
      return true;
    }
  }
  return false;
}

bool ParseDecimalInt(const std::string& value, int* out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  if (i == value.size()) return false;
  long long magnitude = 0;
  for (; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return false;
    magnitude = magnitude * 10 + (value[i] - '0');
    if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
  }
  const long long result = negative ? -magnitude : magnitude;
  if (result > INT_MAX || result < INT_MIN) return false;
  *out = static_cast<int>(result);
  return true;
}

std::string IniSet(const std::string& text, const char* section, const char* key, const char* value) {
  // New lines end the way the file's first line does.
  const char* eol = FirstLineEnd(text);
  bool inMatching = false;  // inside any section of that name: where IniFind looks
  bool inFirst = false;     // inside the first one: where a missing key goes
  bool sectionSeen = false;
  std::size_t insertAt = std::string::npos;  // end of the first matching section's last line
  Line line;
  for (std::size_t at = 0; NextLine(text, at, &line); at = line.end) {
    const Parsed p = ParseLine(text, line, at == 0);
    if (p.kind == LineKind::Section) {
      inMatching = Named(text, p, section);
      inFirst = inMatching && !sectionSeen;
      if (inFirst) {
        sectionSeen = true;
        insertAt = line.end;
      }
      continue;
    }
    if (inMatching && p.kind == LineKind::Key && Named(text, p, key)) {
      std::size_t keep = p.afterEquals;
      while (keep < line.contentEnd && IsBlank(text[keep])) ++keep;
      return text.substr(0, keep) + value + text.substr(line.contentEnd);
    }
    if (inFirst) {
      // Keys and comments belong to the section; blank lines may separate it from the next.
      std::size_t first = line.begin, last = line.contentEnd;
      Trim(text, &first, &last);
      if (first != last) insertAt = line.end;
    }
  }
  const std::string entry = std::string(key) + "=" + value + eol;
  if (sectionSeen) return Terminated(text.substr(0, insertAt), eol) + entry + text.substr(insertAt);
  return Terminated(text, eol) + "[" + section + "]" + eol + entry;
}

bool IniEntryFits(const char* section, const char* key, const char* value) {
  // A line break in any part would split the entry into lines of its own.
  auto hasLineBreak = [](const char* s) { return std::strpbrk(s, "\r\n") != nullptr; };
  return section && key && value && section[0] && key[0] && !hasLineBreak(section) && !hasLineBreak(key) &&
         !hasLineBreak(value) && !std::strchr(key, '=') && !std::strchr(section, ']') && key[0] != '[' &&
         key[0] != ';' && key[0] != '#';
}
