// The new profile's name window on Windows: at most one, opened from the
// notification icon's menu beside the main window, always on top, on the
// shared popup base. „Starten“ (or Enter) with a name the rule takes starts
// that profile's copy of this exe and closes the window.
#pragma once
#include <windows.h>

#include "lang.h"

extern HWND promptHwnd;  // the open window, null while closed
inline constexpr txt<0> promptTitle = "Neues Profil \u2013 Zeigwerk";

// Opens the window with an empty name, or brings the open one forward.
void promptOpen();
// Closes the window, if open, as „Abbrechen“ does.
void promptClose();
LRESULT CALLBACK promptProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
