// Where a module lies on disk, whatever the length of the path: the
// portable-mode check and the autostart value both need the whole of it.
#pragma once
#include <windows.h>

#include <string>

// The full path of a loaded module; empty when the system gives none or it
// passes the longest path Windows has (32,767 units).
std::wstring modulePath(HMODULE module);
// The running executable's full path.
inline std::wstring exePath() { return modulePath(nullptr); }
