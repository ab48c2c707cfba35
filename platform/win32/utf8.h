// The host's text is UTF-8 everywhere, as the core's is; Windows takes and
// gives wide characters. Every text shown and every path passes through here,
// never through the "A" functions, whose code page garbles anything beyond
// ASCII.
#pragma once

#include <string>

std::wstring Wide(const std::string& utf8);
std::string Narrow(const wchar_t* wide);
