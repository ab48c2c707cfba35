// Text from outside (arguments, the environment, file names) made safe for
// a one-line message: control characters are written as escapes, so a
// newline cannot split the line and an escape sequence never reaches the
// terminal.
#pragma once

#include <string>

// \n, \r, \t, and \xHH for the other C0 controls, DEL and the C1
// controls (as UTF-8); everything else is kept as it is.
std::string Printable(const std::string& text);
