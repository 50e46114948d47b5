// What screen readers reach of a popup: an IAccessible for the client area
// whose children are the window's elements (access.h), read anew from the
// popup record on every call so that they always follow the current
// snapshot, and the WinEvents that tell them something changed.
//
// The object is made on the first WM_GETOBJECT and belongs to the popup
// record until the window ends; a client that still holds it then gets
// CO_E_OBJNOTCONNECTED from every method.
//
// Sections: the server · events
#pragma once
#include <windows.h>

#include <span>
#include <string_view>

#include "access.h"

struct popup;

// ================================================================ the server

// Answers WM_GETOBJECT for OBJID_CLIENT (LresultFromObject); false for any
// other object, which the default handling then answers.
bool accGetObject(popup& p, HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result);
// The window is ending: its object answers no more and is released.
void accDisconnect(popup& p);

// The child id of the element whose action is `action` (1-based, as
// IAccessible counts), 0 when there is none.
long accChildOf(std::span<const accElem> elems, std::string_view action);

// ================================================================ events

// NotifyWinEvent for a child of the window's client object (0: the object).
void accNotify(HWND hwnd, DWORD event, long child);
// Tells screen readers what changed from one list of the window to the next
// (accCompare): EVENT_OBJECT_VALUECHANGE and EVENT_OBJECT_NAMECHANGE for the
// elements that changed, EVENT_OBJECT_REORDER for the object when the list
// changed as a whole.
void accAnnounce(HWND hwnd, std::span<const accElem> before, std::span<const accElem> now);
