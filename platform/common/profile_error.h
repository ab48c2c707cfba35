// What a message box says when the settings file could not be written.
#pragma once

#include <string>

// The file's path and the reason, from the errno the failed write left: call
// it right after the failure.
std::string Prof_WriteErrorText(const char* fileName);
