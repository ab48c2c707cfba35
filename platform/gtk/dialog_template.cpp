#include "platform/gtk/dialog_template.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

struct KindName {
  const char* name;
  ControlKind kind;
};
const KindName kKinds[] = {
    {"radio", ControlKind::Radio},       {"check", ControlKind::Check}, {"push", ControlKind::Push},
    {"group", ControlKind::Group},       {"label", ControlKind::Label}, {"picture", ControlKind::Picture},
    {"trackbar", ControlKind::Trackbar},
};
const char* const kStyles[] = {"modal", "centered", "system-modal", "system-menu"};

// Splits one line into fields; a quoted field keeps its blanks. Returns
// false on an unterminated quote or a bad escape.
bool SplitFields(const std::string& line, std::vector<std::string>* fields, std::vector<bool>* quoted) {
  // Both vectors grow together, so quoted[k] tells how fields[k] was written. Only "" can give an
  // empty field, because the unquoted branch starts on a character that is not a blank.
  std::size_t i = 0, n = line.size();
  while (true) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= n) return true;
    std::string field;
    if (line[i] == '"') {
      ++i;
      while (true) {
        if (i >= n) return false;
        char c = line[i++];
        if (c == '"') break;
        if (c == '\\') {
          if (i >= n || (line[i] != '"' && line[i] != '\\')) return false;
          c = line[i++];
        }
        field += c;
      }
      // A closing quote must be followed by a blank or the line's end, so "a"b is refused rather
      // than read as two fields.
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') return false;
      quoted->push_back(true);
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') field += line[i++];
      quoted->push_back(false);
    }
    fields->push_back(field);
  }
}

bool ToInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < -100000 || v > 100000) return false;
  *value = static_cast<int>(v);
  return true;
}

bool Fail(std::string* error, int line, const std::string& what) {
  if (error) *error = line > 0 ? "line " + std::to_string(line) + ": " + what : what;
  return false;
}

}  // namespace

const char* ControlKindName(ControlKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

bool ParseDialogTemplate(const char* text, std::size_t size, DialogTemplate* out, std::string* error) {
  DialogTemplate dialog;
  bool haveDialog = false;
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && text[end] != '\n') ++end;
    std::string line(text + start, end - start);
    start = end + 1;
    ++lineNumber;

    std::vector<std::string> f;
    std::vector<bool> quoted;
    if (!SplitFields(line, &f, &quoted)) return Fail(error, lineNumber, "unterminated or badly escaped text");
    if (f.empty() || (!quoted[0] && f[0][0] == '#')) continue;
    const std::string& word = f[0];

    if (word == "dialog") {
      if (haveDialog) return Fail(error, lineNumber, "a second 'dialog' statement");
      if (f.size() != 4 || !quoted[3] || !ToInt(f[1], &dialog.width) || !ToInt(f[2], &dialog.height) ||
          dialog.width <= 0 || dialog.height <= 0)
        return Fail(error, lineNumber, "expected: dialog WIDTH HEIGHT \"CAPTION\"");
      dialog.caption = f[3];
      haveDialog = true;
      continue;
    }
    if (!haveDialog) return Fail(error, lineNumber, "the first statement must be 'dialog'");
    if (word == "style") {
      for (std::size_t k = 1; k < f.size(); ++k) {
        bool known = false;
        for (const char* s : kStyles) known = known || f[k] == s;
        if (!known) return Fail(error, lineNumber, "unknown style '" + f[k] + "'");
        dialog.style.push_back(f[k]);
      }
      continue;
    }
    if (word == "font") {
      if (f.size() != 3 || !quoted[2] || !ToInt(f[1], &dialog.fontPoints) || dialog.fontPoints <= 0)
        return Fail(error, lineNumber, "expected: font POINTS \"FACE\"");
      dialog.fontFace = f[2];
      continue;
    }

    const KindName* kind = nullptr;
    for (const KindName& k : kKinds)
      if (word == k.name) kind = &k;
    if (!kind) return Fail(error, lineNumber, "unknown statement '" + word + "'");
    if (f.size() < 7 || !quoted[6])
      return Fail(error, lineNumber, "expected: " + word + " ID X Y WIDTH HEIGHT \"TEXT\" [OPTION...]");
    ControlTemplate control;
    control.kind = kind->kind;
    if (f[1] == "-") {
      control.id = -1;
    } else if (!ToInt(f[1], &control.id) || control.id < 0) {
      return Fail(error, lineNumber, "the id must be a number or -");
    }
    DialogRect& r = control.rect;
    if (!ToInt(f[2], &r.x) || !ToInt(f[3], &r.y) || !ToInt(f[4], &r.width) || !ToInt(f[5], &r.height) || r.width <= 0 ||
        r.height <= 0)
      return Fail(error, lineNumber, "X Y WIDTH HEIGHT must be numbers, the size positive");
    control.text = f[6];
    for (std::size_t k = 7; k < f.size(); ++k) {
      if (f[k].compare(0, 6, "group=") == 0 && f[k].size() > 6 && control.kind == ControlKind::Radio) {
        control.radioGroup = f[k].substr(6);
      } else if (f[k] == "ticks=top" && control.kind == ControlKind::Trackbar) {
        control.ticksTop = true;
      } else {
        return Fail(error, lineNumber, "option '" + f[k] + "' does not apply to a " + word);
      }
    }
    int bitmap = 0;
    if (control.kind == ControlKind::Picture && (!ToInt(control.text, &bitmap) || bitmap <= 0))
      return Fail(error, lineNumber, "a picture's text is its bitmap resource id");
    for (const ControlTemplate& other : dialog.controls)
      if (control.id >= 0 && other.id == control.id) return Fail(error, lineNumber, "id " + f[1] + " is used twice");
    dialog.controls.push_back(control);
  }
  if (!haveDialog) return Fail(error, 0, "no 'dialog' statement");
  *out = std::move(dialog);
  return true;
}
