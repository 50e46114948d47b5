// The program's windows share one shape: a borderless popup without child
// controls, painted whole from a snapshot by a pure painter and hit-tested by
// a pure function that names every area ("caption" drags the window). This
// unit holds what they share: class registration, creation, placement
// checks, the hand cursor, invalidation, leave tracking, and the handling of
// the messages every such window treats alike (popupMessage).
//
// A window adds a `popup` record and a procedure for its own messages that
// calls popupMessage first:
//
//   LRESULT CALLBACK xProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
//       LRESULT r;
//       if (popupMessage(xWin, h, m, wp, lp, r)) return r;
//       switch (m) { ...its own messages... }
//       return DefWindowProcW(h, m, wp, lp);
//   }
//
// A window with more to do on a mouse move (a chart's hover point, say)
// handles WM_MOUSEMOVE itself before calling popupMessage.
//
// A window that describes its elements (popup::access) also gets the
// keyboard (focus moves with Tab and the arrows, Space and Enter press),
// focus cues by Windows' rules, and an accessible object for screen readers
// (accserver.h).
//
// Sections: window helpers · shared message handling · keyboard focus
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "access.h"
#include "mainwindow.h"
#include "render.h"

struct accServer;

// ================================================================ window helpers

void registerClass(const wchar_t* name, WNDPROC proc, HICON icon, HICON small);
// A borderless top-level popup with rounded corners and a dark frame where
// the system offers them. Position and size in device pixels.
HWND createPopup(const wchar_t* cls, std::string_view title, DWORD exStyle, int x, int y, int w, int h);
struct popup;
// The same, w x h layout units beside the main window: sizes and the gap of
// 12 units at dpi (the main window's, whose monitor the popup opens on) and
// besideMain in that monitor's work area. The popup record paints at that
// DPI until Windows tells it another.
HWND createBeside(popup& p, HWND main, int dpi, const wchar_t* cls, std::string_view title, DWORD exStyle, int w,
                  int h);
// The work area of the monitor nearest to a rectangle in screen pixels.
pxbox workAreaOf(const RECT& r);
bool onScreen(int x, int y);  // the screen point lies on some monitor
void setHandCursor();
void setText(HWND hwnd, std::string_view text);  // a text with a NUL sets no text
void invalidate(HWND hwnd);   // whole client area, no erase; nothing for a null window
// One WM_MOUSELEAVE when the mouse leaves the client area; with area
// TME_NONCLIENT one WM_NCMOUSELEAVE when it leaves the non-client area.
void trackLeave(HWND hwnd, DWORD area = 0);
// Shows a window, restoring it when minimised, and puts it in front: the
// second copy of the program, a click on the notification-area icon, and
// an already open panel or statistics window asked for again.
void bringUp(HWND hwnd);

// Ends a popup beside the main window. When it was the active window the
// keyboard goes back to `back` (unless minimised): a keyboard user closing
// the panel or the statistics window carries on where they opened it, and
// Wine without a window manager would otherwise activate nothing.
void endPopup(HWND hwnd, HWND back);

// A client point of a mouse message in layout units of a window at dpi.
POINT layoutPoint(LPARAM lp, int dpi);

// ================================================================ shared message handling

struct popup {
    std::function<std::string(int x, int y)> hit{};         // layout units from the top-left corner
    paintFn paint{};                                        // for paintWindow
    std::function<bool(std::string_view id)> handCursor{};  // areas that show the hand cursor
    // A press (or double click) on an area; the window is repainted after it
    // unless the action destroyed it.
    std::function<void(HWND hwnd, std::string_view id)> click{};
    // The id whose hover effects show, where it differs from hit's: set, the
    // mouse over "caption" areas (non-client moves) is followed too, so that
    // an area that drags the window can still show something on hover.
    std::function<std::string(int x, int y)> hoverAt{};
    std::string hover{};  // area under the mouse; empty when it is elsewhere
    // The hover came from a non-client move. Wine posts the leave message of
    // the area the mouse left after the move into the other one, so each
    // leave message clears only a hover of its own area.
    bool hoverNC = false;
    // The window's DPI: taken when it is created, changed by WM_DPICHANGED.
    // Painting, the mouse and the window's size follow it.
    int dpi = 96;
    // A window whose size follows its content places itself after a change
    // of DPI (the new DPI is already in dpi); without it the window takes
    // the rectangle Windows suggests.
    std::function<void(HWND hwnd, const RECT& suggested)> dpiMoved = {};
    // The window's elements from its current snapshot (access.h), for
    // screen readers and the keyboard; a window without it has neither.
    std::function<std::vector<accElem>()> access{};
    std::string focus{};  // action id of the element with the keyboard focus; empty: none
    // Focus cues show: the window's UI state says so (WM_UPDATEUISTATE), which
    // for mouse users it does not until they use the keyboard.
    bool cues = false;
    accServer* server = nullptr;  // the accessible object, made when first asked for
};

// Handles WM_NCHITTEST ("caption" drags the window), WM_MOUSEMOVE (hover,
// repaint and leave tracking on a change), WM_MOUSELEAVE, with hoverAt also
// WM_NCMOUSEMOVE and WM_NCMOUSELEAVE (left to the default handling as well,
// so dragging is untouched), WM_SETCURSOR (the
// hand over areas the window's rule names, else left to the default),
// WM_ERASEBKGND, WM_PAINT, the left-button press and double click, and the
// window's DPI (WM_NCCREATE, WM_DPICHANGED). With access also WM_GETOBJECT,
// the keys of the focus (WM_KEYDOWN; a key it does not use is left to the
// window) and the focus cues; it repaints on WM_SETTINGCHANGE,
// WM_SYSCOLORCHANGE and WM_THEMECHANGED (high contrast) and lets those pass.
// Returns whether it handled the message; result is then the procedure's result.
bool popupMessage(popup& p, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// ================================================================ keyboard focus

// Runs a press on an area as a click does, then repaints unless the click
// ended the window: the mouse, the keyboard and screen readers all press here.
void popupPress(popup& p, HWND hwnd, std::string_view id);
// Moves the keyboard focus to the element with that action, repaints and
// tells screen readers (EVENT_OBJECT_FOCUS).
void popupFocus(popup& p, HWND hwnd, std::string_view id);
