// Where the settings file lives on Windows: %APPDATA%\Korvella, which the
// user may write, rather than the Windows directory, which a normal user
// cannot. A file in the Windows directory is still read while the user has
// none of their own (an older install), and its other lines are carried
// over when the user's file is first written.
#pragma once

#include <string>

// Overrides both folders (a test); null or empty goes back to the default.
void Prof_SetFolder(const char* userFolder, const char* windowsFolder);

std::string Prof_UserFolder();     // %APPDATA%\Korvella
std::string Prof_WindowsFolder();  // the Windows directory

// What the message box says after a Prof_WriteString that failed: the
// file's path, what is wrong and what to do.
std::string Prof_WriteErrorText(const char* fileName);
