// The notification-area icon: the gauge beside the clock, its tip with the
// numbers, and the balloons that carry the notifications.
//
// Ownership. One trayIcon record (the program keeps one, owned by the main
// window on the window thread) stands for the one icon: added while
// notifications are on, removed when they are switched off and when the
// main window is destroyed. The shell keeps its own copy of the picture, so
// the record holds no HICON: the icon owner (appicon.h) may destroy the one
// it handed over right after the call.
//
// Shell_NotifyIconW is reached only through the record's shell function, so
// tests record the calls instead of making them.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string_view>

// What the icon sends to its window (uCallbackMessage). The classic form,
// without NOTIFYICON_VERSION_4: lParam is the mouse message over the icon,
// or NIN_BALLOONUSERCLICK for a click on a balloon.
constexpr UINT msgTray = WM_APP + 4;

using trayShellFn = std::function<bool(DWORD msg, const NOTIFYICONDATAW& d)>;
bool shellNotify(DWORD msg, const NOTIFYICONDATAW& d);  // Shell_NotifyIconW itself

struct trayIcon {
    trayShellFn shell = shellNotify;
    HWND hwnd = nullptr;  // the window the icon reports to, while it is added
};

// Adds the icon, or changes the picture and tip of the one there. A refused
// add (no shell running yet) is tried again on the next call.
void trayShow(trayIcon& t, HWND hwnd, HICON icon, std::string_view tip);
// Removes the icon; nothing when there is none.
void trayHide(trayIcon& t);
// One balloon titled "Zeigwerk"; nothing while there is no icon.
void trayNote(trayIcon& t, std::string_view text);
// The shell restarted ("TaskbarCreated") and forgot every icon: the next
// trayShow adds it again.
void trayLost(trayIcon& t);
// Whether a msgTray message is a click that asks for the main window: on
// the icon (the button going up) or on a balloon.
bool trayClicked(LPARAM lp);
