// What a message box says when the settings file could not be written, the
// same words on every host.
#pragma once

#include <string>

// path as the user knows it; reason as the system words it ("Permission
// denied"), or empty when it is unknown.
std::string SaveErrorText(const std::string& path, const std::string& reason);
