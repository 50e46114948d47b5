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
#include <string>
#include <string_view>

#include "lang.h"

// What the icon sends to its window (uCallbackMessage). The icon asks for
// NOTIFYICON_VERSION_4, where LOWORD(lParam) is the event (NIN_SELECT,
// NIN_KEYSELECT, WM_CONTEXTMENU, NIN_BALLOONUSERCLICK, the mouse messages)
// and wParam the anchor point; a shell that refuses that version (Wine's)
// sends the classic form, lParam being the mouse message itself.
constexpr UINT msgTray = WM_APP + 4;

using trayShellFn = std::function<bool(DWORD msg, const NOTIFYICONDATAW& d)>;
bool shellNotify(DWORD msg, const NOTIFYICONDATAW& d);  // Shell_NotifyIconW itself

struct trayIcon {
    trayShellFn shell = shellNotify;
    HWND hwnd = nullptr;  // the window the icon reports to, while it is added
    bool v4 = false;      // the shell took NOTIFYICON_VERSION_4 for it
    std::string title = "Zeigwerk";  // of every balloon: the program, and a named profile's name
};

// Adds the icon, or changes the picture and tip of the one there. A refused
// add (no shell running yet) is tried again on the next call.
void trayShow(trayIcon& t, HWND hwnd, HICON icon, std::string_view tip);
// Removes the icon; nothing when there is none.
void trayHide(trayIcon& t);
// One balloon with the record's title; nothing while there is no icon.
void trayNote(trayIcon& t, std::string_view text);
// The shell restarted ("TaskbarCreated") and forgot every icon: the next
// trayShow adds it again.
void trayLost(trayIcon& t);
// What a msgTray message asks for: the main window (a click or the
// keyboard's selection on the icon, a click on a balloon), the icon's menu
// (a right click, the context-menu key, Shift+F10), or nothing. `at` gets
// where the menu opens, in screen pixels: the shell's anchor, else the
// mouse.
enum class trayAsk { nothing, show, menu };
trayAsk trayAskOf(const trayIcon& t, WPARAM wp, LPARAM lp, POINT& at);

// The icon's menu, top to bottom: its text and the main window's action id
// that it runs ("show" brings the window up).
struct trayItem {
    txt<0> text;
    const char* action;
};
extern const trayItem trayItems[6];
// Runs a popup menu and answers the chosen item's id (0: none); the real one
// is TrackPopupMenu, tests choose without a modal loop.
using trayTrackFn = std::function<UINT(HMENU menu, HWND owner, POINT at)>;
UINT trackMenu(HMENU menu, HWND owner, POINT at);
// Shows the menu for owner at `at` and answers the chosen item's action, or
// "" when it was dismissed. The owner comes to the foreground first, so the
// menu closes when the user clicks elsewhere.
std::string trayMenu(HWND owner, POINT at, const trayTrackFn& track = trackMenu);
