// A window procedure for tests of the shared popup handling: it hands every
// message to the popup record in testPopup (none: the default handling).
#pragma once
#include <windows.h>

#include "popup.h"

inline popup* testPopup = nullptr;

inline LRESULT CALLBACK testPopupProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    LRESULT r;
    if (testPopup && popupMessage(*testPopup, h, m, wp, lp, r)) return r;
    return DefWindowProcW(h, m, wp, lp);
}
