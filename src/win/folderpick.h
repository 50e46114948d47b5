// The system's folder picker (IFileOpenDialog with FOS_PICKFOLDERS), for
// the options panel's Claude Code folder.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

// Opens the picker over owner, at the folder from when it names one; the
// chosen folder's path (UTF-8), none when the user cancels or COM fails.
// Runs its own modal loop; the window thread's COM apartment is there
// from start-up.
std::optional<std::string> pickFolder(HWND owner, const std::string& from);
