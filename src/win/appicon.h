// The main window's generated icon: a ring gauge with the percentage, drawn
// with GDI+ into a 32-bit ARGB bitmap, and the owner of the current pair.
//
// Ownership. One appIcons record (the program keeps one, on the window
// thread) owns the current big and small HICON. Every window that shows them
// is attached: the main window by updateIcon, the options panel and the
// statistics window when they open (attachIcons in their creation) until
// they are destroyed (detachIcons in their WM_DESTROY). A replacement sends
// WM_SETICON with the new icons to every attached window first and destroys
// the old icons only afterwards, so no window ever holds a destroyed icon.
// The scenes that draw the big icon in their title bars are made from a
// snapshot holding its handle; a new big icon marks every attached window's
// scene stale, so none draws a destroyed one.
#pragma once
#include <windows.h>

#include <vector>

#include "icon.h"

// The gauge as an icon of size x size pixels (at least 16), or null when the
// bitmap cannot be made. The caller owns the icon.
HICON makeIcon(int size, int mode, bool hasData, double session, double week);

struct appIcons {
    HICON big = nullptr, small = nullptr;  // owned here; null until the first icon is made
    std::vector<HWND> windows;             // windows that show them
};

// Adds a window (once) and gives it the current icons.
void attachIcons(appIcons& icons, HWND hwnd);
// Removes a window that is being destroyed.
void detachIcons(appIcons& icons, HWND hwnd);
// Takes ownership of new icons; a null one leaves the current one in place.
// Attached windows get the new icons before the replaced ones are destroyed.
void replaceIcons(appIcons& icons, HICON big, HICON small);

// New icons, title and taskbar progress for the main window from the current
// state: at start-up, after every applied fetch, after the options were
// saved, and when the main window's DPI changed. The icons have the sizes
// Windows asks for at the main window's DPI.
void updateIcon(appIcons& icons, HWND hwndMain, const iconInput& in, int dpi);
