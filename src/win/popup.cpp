// The shared popup window plumbing: helpers and the common message handling.
#include "popup.h"

#include <dwmapi.h>
#include <windowsx.h>

#include "canvas.h"
#include "mainwindow.h"
#include "winstr.h"

namespace {

// DWM attributes that mingw's headers lack.
constexpr DWORD dwmwaUseImmersiveDarkMode = 20;
constexpr DWORD dwmwaWindowCornerPreference = 33;
constexpr DWORD dwmwcpRound = 2;

// The UTF-16 form for Windows, or no text at all when it holds a NUL.
struct wtext {
    std::wstring w;
    bool none;
    explicit wtext(std::string_view s) : w(u16(s)), none(s.find('\0') != std::string_view::npos) {}
    const wchar_t* get() const { return none ? nullptr : w.c_str(); }
};

}  // namespace

// ================================================================ window helpers

void registerClass(const wchar_t* name, WNDPROC proc, HICON icon, HICON small) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_DROPSHADOW;  // double clicks as messages; borderless windows cast a shadow
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    wc.hIconSm = small;
    RegisterClassExW(&wc);
}

HWND createPopup(const wchar_t* cls, std::string_view title, DWORD exStyle, int x, int y, int w, int h) {
    wtext t(title);
    HWND hwnd = CreateWindowExW(exStyle, cls, t.get(), WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, x, y, w, h, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    // Systems without these attributes keep square corners and their frame.
    DWORD round = dwmwcpRound, dark = 1;
    DwmSetWindowAttribute(hwnd, dwmwaWindowCornerPreference, &round, sizeof round);
    DwmSetWindowAttribute(hwnd, dwmwaUseImmersiveDarkMode, &dark, sizeof dark);
    return hwnd;
}

HWND createBeside(HWND main, const wchar_t* cls, std::string_view title, DWORD exStyle, int w, int h) {
    RECT m{};
    GetWindowRect(main, &m);
    winPos p = besideMain({m.left, m.top, m.right, m.bottom}, w, h, S(12), GetSystemMetrics(SM_CXSCREEN),
                          GetSystemMetrics(SM_CYSCREEN));
    return createPopup(cls, title, exStyle, p.x, p.y, w, h);
}

bool onScreen(int x, int y) { return MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL) != nullptr; }

void setHandCursor() { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }

void setText(HWND hwnd, std::string_view text) { SetWindowTextW(hwnd, wtext(text).get()); }

void invalidate(HWND hwnd) {
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

void trackLeave(HWND hwnd, DWORD area) {
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof t;
    t.dwFlags = TME_LEAVE | area;
    t.hwndTrack = hwnd;
    TrackMouseEvent(&t);
}

void bringUp(HWND hwnd) {
    ShowWindow(hwnd, SW_RESTORE);
    // A window that is the foreground one already may still lie under
    // another: SetForegroundWindow alone would leave it there.
    BringWindowToTop(hwnd);
    SetForegroundWindow(hwnd);
}

POINT layoutPoint(LPARAM lp) { return {L(GET_X_LPARAM(lp)), L(GET_Y_LPARAM(lp))}; }

// ================================================================ shared message handling

namespace {

// Non-client messages give screen coordinates; the hit functions want the
// window's own, in layout units.
POINT windowPoint(HWND hwnd, LPARAM lp) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {L(GET_X_LPARAM(lp) - r.left), L(GET_Y_LPARAM(lp) - r.top)};
}

LRESULT hitTest(const popup& p, HWND hwnd, LPARAM lp) {
    const POINT pt = windowPoint(hwnd, lp);
    return p.hit(pt.x, pt.y) == "caption" ? HTCAPTION : HTCLIENT;
}

// A new hover id repaints the window and asks for the leave message of
// the area the mouse is in (TME_NONCLIENT for caption areas).
void setHover(popup& p, HWND hwnd, std::string id, DWORD area) {
    if (id == p.hover) return;
    p.hover = std::move(id);
    p.hoverNC = area == TME_NONCLIENT;
    invalidate(hwnd);
    trackLeave(hwnd, area);
}

void mouseMove(popup& p, HWND hwnd, LPARAM lp) {
    POINT pt = layoutPoint(lp);
    // Leaving the client area, into a caption area or out of the window,
    // clears the hover.
    setHover(p, hwnd, p.hoverAt ? p.hoverAt(pt.x, pt.y) : p.hit(pt.x, pt.y), 0);
}

// Non-client moves, over the "caption" areas.
void ncMouseMove(popup& p, HWND hwnd, LPARAM lp) {
    const POINT pt = windowPoint(hwnd, lp);
    std::string id = p.hoverAt(pt.x, pt.y);
    if (id == "caption") id.clear();  // plain dragging area: no hover, as before
    setHover(p, hwnd, std::move(id), TME_NONCLIENT);
}

void clearHover(popup& p, HWND hwnd, bool nc) {
    if (p.hover.empty() || p.hoverNC != nc) return;
    p.hover.clear();
    invalidate(hwnd);
}

void press(popup& p, HWND hwnd, LPARAM lp) {
    POINT pt = layoutPoint(lp);
    p.click(hwnd, p.hit(pt.x, pt.y));
    if (IsWindow(hwnd)) invalidate(hwnd);
}

}  // namespace

bool popupMessage(popup& p, HWND hwnd, UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_NCHITTEST:
        result = hitTest(p, hwnd, lp);
        return true;
    case WM_MOUSEMOVE:
        mouseMove(p, hwnd, lp);
        return true;
    case WM_MOUSELEAVE:
        clearHover(p, hwnd, false);
        return true;
    case WM_NCMOUSEMOVE:
        if (p.hoverAt) ncMouseMove(p, hwnd, lp);
        return false;
    case WM_NCMOUSELEAVE:
        if (p.hoverAt) clearHover(p, hwnd, true);
        return false;
    case WM_SETCURSOR:
        if (!p.handCursor(p.hover)) return false;
        setHandCursor();
        result = 1;
        return true;
    case WM_ERASEBKGND:
        result = 1;  // the paint covers every pixel
        return true;
    case WM_PAINT:
        paintWindow(hwnd, p.paint);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // acts on the press, like a second press
        press(p, hwnd, lp);
        return true;
    }
    return false;
}
