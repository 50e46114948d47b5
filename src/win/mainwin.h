// The main window on Windows: the program-wide window values, the small
// window helpers every window uses, the main window procedure and the wiring
// of the fetch cycle to windows, options, history and sources.
//
// Sections: program-wide values · window helpers · main window · wiring
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "history.h"

#include "mainwindow.h"

// Private messages posted to the main window by the background tasks.
constexpr UINT msgFetchDone = WM_APP + 1;
constexpr UINT msgHAHistoryDone = WM_APP + 2;
constexpr UINT msgReleaseDone = WM_APP + 3;
constexpr UINT_PTR mainTimer = 1;

// ================================================================ program-wide values

// Written once during start-up on the window thread, read afterwards.
extern bool autostarted;          // "--autostart" was given
extern std::string dataDir;       // %APPDATA%\Zeigwerk\ (trailing backslash)
extern std::string iniPath;       // dataDir + "Zeigwerk.ini"
extern UINT msgTaskbarCreated;    // the registered "TaskbarButtonCreated"
extern HWND hwndMain;
extern std::vector<sample> localHist;  // the local history, read at start-up, grown by every fetch

// ================================================================ window helpers

void registerClass(const wchar_t* name, WNDPROC proc, HICON icon, HICON small);
// A borderless top-level popup with rounded corners and a dark frame where
// the system offers them. Position and size in device pixels.
HWND createPopup(const wchar_t* cls, std::string_view title, DWORD exStyle, int x, int y, int w, int h);
bool onScreen(int x, int y);  // the screen point lies on some monitor
void setHandCursor();
void setText(HWND hwnd, std::string_view text);  // a text with a NUL sets no text

// ================================================================ main window

LRESULT CALLBACK mainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The state the painters and the hit test read, taken from the program-wide values.
mainView mainViewNow();

void savePos();            // the main window's top-left corner to "Fenster" X/Y, unless minimised
void setOnTop(bool on);    // keep-on-top: option, settings file and the window
void invalidate(HWND hwnd);
void trackLeave(HWND hwnd);
void resizeMain();         // to the size of the current layout, then repaint
void updateMainIcon();     // generated icon, title and taskbar progress

// ================================================================ wiring

// Fills the fetch cycle's host and fetcher from the real windows, option
// values, history and sources.
void wireFetchCycle();
// Start-up: the local history from the data folder.
void loadHistory();
