// What screen readers reach of a popup: an IAccessible for the client area
// that serves the window's scene (scene.h) as a tree, and the WinEvents
// that tell them something changed.
//
// The client object's children are the scene's elements without a group;
// an element with members (the title bar, a choice, a field, a row of tabs,
// the chart) is a child object of its own, whose children are its members.
// Elements without members are simple children (child ids 1, 2, … in order
// under their group). Every object reads the scene the popup keeps, so
// reading a whole tree makes no new scene. WinEvents name an element under
// the client object by the negative of its number for the window's life
// (popupNumber), which the client object answers to as well: a scene made
// between the event and the reader's question, with elements added before
// it, still finds the element the event meant, and a gone one is found no
// more.
//
// The object is made on the first WM_GETOBJECT and belongs to the popup
// record until the window ends; a client that still holds it (or one of
// its child objects) then gets CO_E_OBJNOTCONNECTED from every method.
//
// Sections: the server · shared with UI Automation · events
#pragma once
#include <windows.h>

#include <span>
#include <string_view>

#include "scene.h"

struct popup;

// ================================================================ the server

// Answers WM_GETOBJECT for OBJID_CLIENT (LresultFromObject); false for any
// other object, which the default handling then answers.
bool accGetObject(popup& p, HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result);
// The window is ending: its objects answer no more and are released.
void accDisconnect(popup& p);

// The child id of the client object that names the element of that id, as
// WinEvents give it; 0 (CHILDID_SELF) when there is none.
long accChildOf(const popup& p, std::string_view id);

// ================================================================ shared with UI Automation

// Calls from other processes arrive through COM on the window thread, which
// therefore joins an apartment (the taskbar unit may have made it already)
// before it hands out an object.
void accApartment();
// The element a screen reader finds at a point in layout units: the one the
// mouse would press or follow there, else, from the window down, the first
// element drawn there at each level; -1 for none.
int accElementAt(const scene& s, int x, int y);
// The element of the scene inside a group at any depth: the element itself,
// or the member of the group on the way up from it; -1 when it lies outside.
int accMemberOn(const scene& s, int i, std::string_view group);
// An element's box on the screen, in device pixels at the window's own DPI,
// edge by edge as painted.
RECT accScreenBox(const popup& p, HWND hwnd, const area& b);
// A screen point in layout units of the window, as the mouse converts it, so
// that a reader's hit test answers what a click hits; false outside the
// client area.
bool accLayoutAt(const popup& p, HWND hwnd, long sx, long sy, POINT& at);

// ================================================================ events

// NotifyWinEvent for a child of the window's client object (0: the object).
void accNotify(HWND hwnd, DWORD event, long child);
// Tells screen readers what changed between two scenes of the window
// (sceneDiff): EVENT_OBJECT_REORDER for a group whose members changed (the
// client object for the window's own), EVENT_OBJECT_STATECHANGE,
// EVENT_OBJECT_SELECTION, EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_NAMECHANGE
// and EVENT_OBJECT_FOCUS for the elements concerned.
void accAnnounce(const popup& p, std::span<const sceneEvent> events);
