#include "platform/posix/printable.h"

#include <cstdio>

namespace {

void Escape(unsigned char byte, std::string* out) {
  char code[5];
  std::snprintf(code, sizeof code, "\\x%02x", byte);
  *out += code;
}

}  // namespace

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      Escape(c, &out);
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      // U+0080..U+009F: a terminal may take them as control sequences too.
      Escape(c, &out);
      Escape(next, &out);
      ++i;
    } else if (c >= 0x80 && c <= 0x9f && (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0x80)) {
      // A lone 8-bit control byte (CSI is 0x9b), not part of a UTF-8 sequence.
      Escape(c, &out);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
