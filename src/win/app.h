// The program-wide values of the Windows layer, in one place that every
// window reaches: set during start-up on the window thread (or, for the
// history and the icons, changed only there) and read by the windows and
// the wiring afterwards.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "appicon.h"
#include "history.h"
#include "profile.h"
#include "tray.h"

// Private messages posted to the main window by the background tasks.
constexpr UINT msgFetchDone = WM_APP + 1;
constexpr UINT msgHAHistoryDone = WM_APP + 2;
constexpr UINT msgReleaseDone = WM_APP + 3;
// WM_APP + 4 is msgTray, from the notification-area icon (tray.h).

extern bool autostarted;          // "--autostart" was given
extern std::string profileName;   // "--profile NAME"; empty for the default profile
extern std::string dataDir;       // %APPDATA%\Zeigwerk\ (trailing backslash), a named profile's Profile\NAME\ in it
extern std::string iniPath;       // dataDir + "Zeigwerk.ini"
extern UINT msgTaskbarCreated;    // the registered "TaskbarButtonCreated"
extern UINT msgShellRestarted;    // the registered "TaskbarCreated": a new shell, without our icon
extern HWND hwndMain;
extern std::vector<sample> localHist;  // the local history, read at start-up, grown by every fetch
// A window's title as this profile's windows read: "… · NAME" for a named one.
inline std::string profiled(std::string_view title) { return profileTitle(title, profileName); }
// The generated window icons; every window that shows them is attached.
extern appIcons icons;
// The notification-area icon; the main window owns it (tray.h).
extern trayIcon tray;
