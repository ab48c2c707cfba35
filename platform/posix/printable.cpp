#include "platform/posix/printable.h"

#include <cstdio>

namespace {

void Escape(unsigned char byte, std::string* out) {
  char code[5];
  std::snprintf(code, sizeof code, "\\x%02x", byte);
  *out += code;
}

// The length of the valid UTF-8 sequence at text[i] and its code point, or
// 0 when the bytes there are not one.
std::size_t DecodeUtf8(const std::string& text, std::size_t i, unsigned* codePoint) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  std::size_t length;
  unsigned value, smallest;
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, value = lead & 0x1f, smallest = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, value = lead & 0x0f, smallest = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;  // a continuation byte on its own, 0xc0, 0xc1 or 0xf5..0xff
  }
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xc0) != 0x80) return 0;
    value = (value << 6) | (c & 0x3f);
  }
  if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  *codePoint = value;
  return length;
}

// A stretch of text with no space or quote mark in it (an argument, a
// name) longer than this is cut to its first kKeptCharacters, an ellipsis
// and its length, so that a 128 KiB argument still gives a line one can read.
constexpr std::size_t kLongestStretch = 200;
constexpr std::size_t kKeptCharacters = 64;

bool EndsStretch(char c) { return c == ' ' || c == '\'' || c == '"'; }

// Escapes text[i, end) into out, at most `characters` of them; where it
// stopped.
std::size_t AppendPrintable(const std::string& text, std::size_t i, std::size_t end, std::size_t characters,
                            std::string* out) {
  for (; i < end && characters > 0; --characters) {
    unsigned codePoint = 0;
    const std::size_t length = DecodeUtf8(text, i, &codePoint);
    if (length == 0) {
      // Not UTF-8: a terminal would show garbage or take it as a C1 control.
      Escape(static_cast<unsigned char>(text[i]), out);
      ++i;
      continue;
    }
    if (codePoint == '\n') {
      *out += "\\n";
    } else if (codePoint == '\r') {
      *out += "\\r";
    } else if (codePoint == '\t') {
      *out += "\\t";
    } else if (codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f)) {
      // U+0080..U+009F too: a terminal may take them as control sequences.
      for (std::size_t k = 0; k < length; ++k) Escape(static_cast<unsigned char>(text[i + k]), out);
    } else {
      out->append(text, i, length);
    }
    i += length;
  }
  return i;
}

}  // namespace

std::string Printable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (EndsStretch(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !EndsStretch(text[end])) ++end;
    if (end - i <= kLongestStretch) {
      AppendPrintable(text, i, end, end - i, &out);
    } else {
      AppendPrintable(text, i, end, kKeptCharacters, &out);
      out += "\xe2\x80\xa6 (" + std::to_string(end - i) + " bytes)";
    }
    i = end;
  }
  return out;
}
