// The program's windows share one shape: a borderless popup without child
// controls, described whole by a scene (scene.h) made from its snapshot,
// which the popup keeps until the snapshot changes: painting, the mouse, the
// keyboard and the accessible object all read that one scene. This unit
// holds what the windows share: class registration, creation, placement
// checks, the hand cursor, invalidation (which is how a window says its
// snapshot changed), leave tracking, and the handling of the messages every
// such window treats alike (popupMessage).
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
// Every window also gets the keyboard (focus moves with Tab and the arrows,
// Space and Enter press), focus cues by Windows' rules, and for screen
// readers an accessible object (accserver.h) and a UI Automation fragment
// tree (uiaserver.h), which hear of every change as the comparison of the
// scene before and after it.
//
// Sections: window helpers · shared message handling · the scene · keyboard focus
#pragma once
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "placement.h"
#include "render.h"
#include "scene.h"

struct accServer;
struct uiaNode;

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
// The window's snapshot changed: its scene is made again (and screen readers
// told what changed) and the whole client area repainted, no erase. Nothing
// for a null window.
void invalidate(HWND hwnd);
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

// Posted to a popup whose snapshot changed, so that its new scene is made
// and announced even while nothing paints it (a window in the background).
constexpr UINT msgSceneChanged = WM_APP + 5;
// The timer of a button's tooltip: shown once the mouse rested on the
// button this long, as Windows shows them on toolbar buttons.
constexpr UINT_PTR tipTimer = 0x7A11;
constexpr UINT tipDelayMs = 500;

struct popup {
    std::function<scene()> build{};  // the window's scene from its current snapshot
    // A press (or double click) on an element runs its action; the window
    // is repainted after it unless the action destroyed it.
    std::function<void(HWND hwnd, std::string_view action)> click{};
    // A screen reader sets the value of an editable field (a text element
    // neither read-only nor disabled); none: the window has no such field.
    std::function<void(HWND hwnd, std::string_view id, std::string_view value)> setValue{};
    // The keyboard focus moved (popupFocus): what the window's state keeps
    // in step with it changes here, in the handler, and never while a scene
    // is made, so that reading the tree changes nothing. None: nothing
    // follows the focus.
    std::function<void(HWND hwnd)> focusMoved{};
    // The window's DPI: taken when it is created, changed by WM_DPICHANGED.
    // Painting, the mouse and the window's size follow it.
    int dpi = 96;
    // A window whose size follows its content places itself after a change
    // of DPI (the new DPI is already in dpi); without it the window takes
    // the rectangle Windows suggests.
    std::function<void(HWND hwnd, const RECT& suggested)> dpiMoved = {};
    // What the snapshot takes from the mouse and the keyboard; each change
    // makes a new scene.
    std::string hover{};  // id of the element under the mouse; empty when it is elsewhere
    // The hover came from a non-client move. Wine posts the leave message of
    // the area the mouse left after the move into the other one, so each
    // leave message clears only a hover of its own area.
    bool hoverNC = false;
    int mouseX = -1, mouseY = -1;  // the mouse over an element that tracks it (a chart), layout units; else -1
    std::string focus{};  // id of the element with the keyboard focus; empty: none
    // Focus cues show: the window's UI state says so (WM_UPDATEUISTATE), which
    // for mouse users it does not until they use the keyboard.
    bool cues = false;
    // The window has the keyboard focus (WM_SETFOCUS until WM_KILLFOCUS).
    // Only then does it draw its ring: each window keeps its focused element
    // and its cues while another one has the keyboard, and a ring in two
    // windows at once would leave the user guessing where a key goes.
    bool keyboard = false;
    std::string tip{};  // id of the button whose tooltip shows, once the mouse rested on it
    // The scene last made, and whether the snapshot changed since.
    scene shown{};
    bool stale = true;
    bool posted = false;  // msgSceneChanged is on its way
    unsigned builds = 0;  // scenes made so far; reading one scene's tree makes no other
    // Each element id's number for the window's life: the first scene that
    // holds the id gives it the next one, and a gone element's number names
    // nothing again, so that an event's number still names its element
    // after scenes with other elements before it (MSAA child ids in
    // WinEvents, UI Automation runtime ids).
    std::map<std::string, long, std::less<>> numbers{};
    std::vector<std::string> numbered{};  // the ids by number, from 1
    HWND hwnd = nullptr;
    accServer* server = nullptr;  // the accessible object, made when first asked for
    uiaNode* uia = nullptr;       // the UI Automation fragment root, made when first asked for
};

// The popup record of a window, or nullptr for another window.
popup* popupOf(HWND hwnd);

// Handles WM_NCHITTEST (the client area is where an element with an action
// or one that tracks the mouse lies; elsewhere the window is dragged),
// WM_MOUSEMOVE (hover, the tracked point, repaint and leave tracking on a
// change), WM_MOUSELEAVE, WM_NCMOUSEMOVE and WM_NCMOUSELEAVE for elements
// that show something on hover while they still drag (left to the default
// handling as well, so dragging is untouched), WM_SETCURSOR (the hand over
// elements with an action, else left to the default), WM_ERASEBKGND,
// WM_PAINT, the left-button press and double click, the window's DPI
// (WM_NCCREATE, WM_DPICHANGED), WM_GETOBJECT, the keys of the focus
// (WM_KEYDOWN; a key it does not use is left to the window), the focus cues
// msgSceneChanged and the tooltip's timer; it repaints on WM_SETTINGCHANGE, WM_SYSCOLORCHANGE
// and WM_THEMECHANGED (high contrast) and lets those pass.
// Returns whether it handled the message; result is then the procedure's result.
bool popupMessage(popup& p, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

// ================================================================ the scene

// The window's scene: the one kept, or, after a change of its snapshot, a
// new one, whose differences from the one before screen readers are told
// (sceneDiff, accAnnounce, uiaAnnounce). Its focus ring shows only while
// the window has the keyboard.
const scene& popupScene(popup& p);

// The number of the element with that id for the window's life (see
// popup::numbers); 0 for an id none of its scenes held.
long popupNumber(const popup& p, std::string_view id);
// The id a number was given to; empty for none.
std::string_view popupNumbered(const popup& p, long long n);

// ================================================================ keyboard focus

// Runs a press's action as a click does, then repaints unless the click
// ended the window: the mouse, the keyboard and screen readers all press here.
void popupPress(popup& p, HWND hwnd, std::string_view action);
// Moves the keyboard focus to the element of that id (the window's
// focusMoved follows it) and repaints; the new scene tells screen readers
// (EVENT_OBJECT_FOCUS). The keyboard, clicks and screen readers all move
// the focus here.
void popupFocus(popup& p, HWND hwnd, std::string_view id);
