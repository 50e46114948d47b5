// A bare popup window for the Windows-layer tests, of a class registered on
// first use. Not shown; the test shows, paints and destroys it as it needs.
#pragma once
#include <windows.h>

inline HWND testWindow(const wchar_t* cls, int w, int h, WNDPROC proc = DefWindowProcW) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    RegisterClassExW(&wc);  // a second registration of the class fails and changes nothing
    return CreateWindowExW(0, cls, L"", WS_POPUP, 0, 0, w, h, nullptr, nullptr, wc.hInstance, nullptr);
}
