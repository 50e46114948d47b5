// Which palette the windows are drawn in: the dark one, the light one, or
// the one Windows' app mode asks for ("Design"); high contrast wins over
// both in the canvas. One value for all three windows, set at start, after
// the options are saved and when Windows' app mode changes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>

extern bool lightTheme;  // read by every paint

// AppsUseLightTheme under the key
// HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize;
// none when the value is missing or not a number.
std::optional<uint32_t> appsUseLightTheme();
// lightTheme from the options and Windows' app mode; whether it changed.
bool themeRefresh();
// The frame Windows draws around a window (its shadow and border), dark or
// light with the palette, and its rounded corners.
void themeFrame(HWND hwnd);
// Whether a WM_SETTINGCHANGE tells of a change of Windows' app mode.
bool appModeChanged(LPARAM lp);
