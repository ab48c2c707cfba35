// Where the settings file lives. Prof_GetInt and Prof_WriteString of
// platform/host.h resolve a bare file name in this folder:
// $XDG_CONFIG_HOME/korvella, else ~/.config/korvella.
#pragma once

#include <string>

#include "platform/common/save_error.h"
#include "platform/host.h"

// Overrides the folder (a command-line option, a test); null or empty goes
// back to the default.
void Prof_SetFolder(const char* folder);

// For a process whose settings came from its parent: nothing is read (every
// key gives its default) and nothing is written.
void Prof_Detach();

std::string Prof_Folder();
std::string Prof_Path(const char* fileName);

// What the message box says after a Prof_WriteString that failed: the
// file's path and the reason, from the errno the failure left. Call it right
// after (profile_write_error.cpp).
std::string Prof_WriteErrorText(const char* fileName);

// What the last failed Prof_WriteString found standing in the file's place
// (a folder, a device, a file too large); Unknown when it failed for a
// reason errno holds.
SaveCause Prof_WriteRefusal();

// The cause a failed write's errno stands for.
SaveCause SaveCauseOfErrno(int error);
