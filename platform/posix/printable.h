// Text from outside (arguments, the environment, file names) made safe for
// a one-line message: control characters and bytes that are not UTF-8 are
// written as escapes, so a newline cannot split the line, an escape sequence
// never reaches the terminal and the message stays valid UTF-8; and an
// over-long argument is shortened, so the line stays one a person can read.
#pragma once

#include <string>

// \n, \r, \t, and \xHH for the other C0 controls, DEL and the C1 controls
// (each byte of their UTF-8 form), and for every byte that does not belong
// to a valid UTF-8 sequence (overlong forms, surrogates and code points past
// U+10FFFF included); every other character is kept as it is. A stretch
// without a space or a quote mark (' or ") longer than 200 bytes shows only
// its first 64 characters, an ellipsis (U+2026) and its length in bytes,
// as in "abcd... (131072 bytes)".
std::string Printable(const std::string& text);
