// The options panel on Windows: at most one, opened from the main window's
// gear button beside it, always on top, on the shared popup base. It holds
// the working copy while open; closing it, saved or not, wipes the
// plain-text tokens of that copy.
#pragma once
#include <windows.h>

#include "optionspanel.h"

extern HWND panelHwnd;  // the open panel, null while closed
inline constexpr txt<0> panelTitle = "Optionen \u2013 Zeigwerk";
// The panel's actions; the update row shows and starts the release check.
extern panelHost panelActions;

// Opens the panel with a fresh working copy, or brings the open one forward
// without rebuilding its copy.
void optionsOpen();
// The panel's working copy, to read: what the tests compare.
const workCopy& panelCopy();
// Closes the panel (if open) and wipes the plain-text tokens.
void optClose();
LRESULT CALLBACK panelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
