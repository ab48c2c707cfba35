// Where the settings file lives. Prof_GetInt and Prof_WriteString of
// platform/host.h resolve a bare file name in this folder:
// $XDG_CONFIG_HOME/korvella, else ~/.config/korvella.
#pragma once

#include <string>

// Overrides the folder (a command-line option, a test); null or empty goes
// back to the default.
void Prof_SetFolder(const char* folder);

std::string Prof_Folder();
std::string Prof_Path(const char* fileName);
