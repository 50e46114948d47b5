// What UI Automation clients (Narrator, and every reader that prefers it to
// MSAA) reach of a popup: a fragment tree served from the window's scene,
// beside the IAccessible of accserver.h, which keeps serving MSAA clients.
//
// WM_GETOBJECT for UiaRootObjectId gets the fragment root, whose host is
// the window (UiaHostProviderFromHwnd). Each element of the scene is one
// fragment, navigated as the scene's groups are: ControlType from its role,
// Name, AutomationId (the element's id, never translated), HelpText (its
// description), BoundingRectangle in screen pixels at the window's DPI, the
// keyboard focus, IsEnabled, ClassName (the window's), LiveSetting polite
// on the status bar and the session card, its runtime id the element's
// number for the window's life (popupNumber). Patterns by role: Invoke on
// buttons and tabs, Toggle on switches and the pin, SelectionItem on
// options and tabs with Selection on their group, RangeValue (read-only,
// 0 to 100) on the cards, Value on fields (the address settable through the
// address rule, as typing is; a token field's value the masked text it
// shows, never the token). An element gone from the scene answers
// UIA_E_ELEMENTNOTAVAILABLE, as every fragment does once the window ended.
//
// Events come from comparing two scenes (uiaAnnounce), and only while a
// client listens. The provider is server-side only: with
// ProviderOptions_UseComThreading, Wine 8 hung a walk from another process.
//
// Sections: the system's functions · the server · events
#pragma once
#include <windows.h>

#include <functional>
#include <span>

#include "scene.h"
#include "uiadefs.h"

struct popup;

// ================================================================ the system's functions

// What the server calls in uiautomationcore.dll, each resolved once by
// GetProcAddress and null where the system lacks it. The events go only
// through this record, so that a test can listen where Wine 8 does not
// (its UiaClientsAreListening is always FALSE).
struct uiaCalls {
    std::function<bool()> listening;  // UiaClientsAreListening
    std::function<HRESULT(IRawElementProviderSimple*, EVENTID)> event;
    std::function<HRESULT(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT)> property;
    // Wine 8 stubs it: it raises an exception. Called only while a client listens.
    std::function<HRESULT(IRawElementProviderSimple*, StructureChangeType, int*, int)> structure;
    // Wine 8 does not export it.
    std::function<HRESULT(IRawElementProviderSimple*, NotificationKind, NotificationProcessing, BSTR, BSTR)>
        notification;
};
// The record in use: the system's, unless a test put its own in.
uiaCalls& uiaSystem();

// ================================================================ the server

// Answers WM_GETOBJECT for UiaRootObjectId (UiaReturnRawElementProvider);
// false for any other object, and where uiautomationcore is missing.
bool uiaGetObject(popup& p, HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result);
// The window's fragment root, made on first use; the caller gets a
// reference. What WM_GETOBJECT hands out, for a reader in this process.
IRawElementProviderSimple* uiaRootOf(popup& p, HWND hwnd);
// The window is ending: its fragments answer no more and are released.
void uiaDisconnect(popup& p);

// ================================================================ events

// Tells UI Automation clients what changed between two scenes of the window
// (sceneDiff): the focus (AutomationFocusChanged), a switch's ToggleState,
// an option's or tab's IsSelected (and ElementSelected), a card's
// RangeValue.Value, a field's Value.Value, a Name, LiveRegionChanged for a
// live element's new text, members added to or gone from a group
// (StructureChanged), and a notification when a card reaches its limit.
// Nothing before a client asked for the root, or while none listens.
void uiaAnnounce(popup& p, const scene& before, std::span<const sceneEvent> events);
// The window got the keyboard: the element with the focus has it again.
void uiaFocusBack(popup& p);
