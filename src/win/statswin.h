// The statistics window on Windows: at most one, opened from the main
// window's chart glyph beside it, neither on top nor without its own taskbar
// button, on the shared popup base; and the wiring of the Home Assistant
// history side, whose list the window draws with that source.
#pragma once
#include <windows.h>

#include "hahistcycle.h"
#include "lang.h"

extern HWND statsHwnd;  // the open window, null while closed
inline constexpr txt<0> statsTitle = "Statistik \u2013 Zeigwerk";

// Opens the window beside the main window, or brings the open one up. Tab
// and range stay as they were last chosen during this run.
void statsOpen();
// Closes the window, if open: the one way the program closes it.
void statsClose();
LRESULT CALLBACK statsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Home Assistant's states and history through WinHTTP, and the stored token.
haHistSources winHAHistSources();
// Fills the history side's host and sources from the real windows, option
// values and server, sharing the fetch cycle's lock and sensor IDs.
void wireHAHistory();
