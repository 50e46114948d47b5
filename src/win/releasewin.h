// The release check on Windows: its host (the real clock, option values,
// settings file, environment, WinHTTP and windows), and handing the download
// page to the user's browser.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// A variable of the process environment as Windows keeps it, in UTF-8;
// nullopt when it is unset. Read this way, a value set by the process itself
// with SetEnvironmentVariableW counts as well as one it was started with.
std::optional<std::string> winEnv(const char* name);

// Fills the release check's host. At start-up, once iniPath is known and
// before updLoad.
void wireReleaseCheck();

// Opens a web address in the user's browser. Only an address the release
// check calls safe for the shell reaches ShellExecuteW; anything else (a
// file, a command, another scheme, a control character) is dropped. Returns
// whether the address was handed on.
bool shellOpen(std::string_view target);
// "Zum Download" and the main window's update hint: the known release's
// page, or the project page.
void updOpenPage();
