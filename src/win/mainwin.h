// The main window on Windows: its procedure on the shared popup base, and
// the wiring of the fetch cycle to windows, options, history and sources.
//
// Sections: main window · wiring
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "app.h"
#include "mainwindow.h"

constexpr UINT_PTR mainTimer = 1;

// ================================================================ main window

LRESULT CALLBACK mainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The state the painters and the hit test read, taken from the program-wide values.
mainView mainViewNow();

// The main windows of every profile running, and the one of a profile
// (found by the tag it carries; null when that profile's window is not there).
std::vector<HWND> mainWindows();
HWND profileMain(std::string_view profile);
// Where a named profile without a stored place opens (device pixels, w x h
// at scale k): beside the default profile's window, where it stands or else
// where it would open by defaultIni, and beside any other profile's window
// already there.
winPos besideOtherProfiles(const std::string& defaultIni, int w, int h, double k);
int mainDpi();             // the main window's DPI, where the popups open
void savePos();            // the main window's top-left corner to secWindow's X and Y, unless minimised
void setOnTop(bool on);    // keep-on-top: option, settings file and the window
void resizeMain();         // to the size of the current layout, then repaint
// Generated icon, title, taskbar progress and the notification-area icon,
// which exists only while "Hinweise" is on.
void updateMainIcon();
// The two halves of updateMainIcon, for start-up, where the notification icon
// waits until the window has been painted once.
void updateWindowIcon();
void syncTray();
// After "Sprache" changed: the text style of the new language, the shown
// record's labels in it, the popups' titles, and every window repainted in
// it (the icon, title and notification-area tip follow with updateMainIcon).
void applyLanguage();

// ================================================================ wiring

// Fills the fetch cycle's host and fetcher from the real windows, option
// values, history and sources, and loads what the notifications announced
// from the settings file.
void wireFetchCycle();
// Start-up: the local history from the data folder.
void loadHistory();
// Start-up: the main window exists; the fetch reports to it from now on.
void mainStands();
