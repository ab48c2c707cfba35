/*
 * Converts text in two passes, one call measuring and the next filling a string of that size; a
 * failed measurement gives an empty string.
 */
#include "platform/win32/utf8.h"

#include <windows.h>

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
  return wide;
}

std::string Narrow(const wchar_t* wide) {
  const int n = wide ? WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr) : 0;
  // The count includes the terminator: 0 means null or failure, 1 an empty string, and "abc" gives
  // 4, kept as 3 bytes.
  if (n <= 1) return std::string();
  std::string text(static_cast<std::size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], n, nullptr, nullptr);
  return text;
}
