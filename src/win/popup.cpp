// The shared popup window plumbing: helpers, the common message handling and
// the scene each window keeps.
#include "popup.h"

#include <dwmapi.h>
#include <windowsx.h>

#include <utility>

#include "accserver.h"
#include "canvas.h"
#include "theme.h"
#include "uiaserver.h"
#include "winstr.h"

namespace {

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
    themeFrame(hwnd);  // systems without the attributes keep square corners and their frame
    return hwnd;
}

HWND createBeside(popup& p, HWND main, int dpi, const wchar_t* cls, std::string_view title, DWORD exStyle, int w,
                  int h) {
    RECT m{};
    GetWindowRect(main, &m);
    const double k = scaleOf(dpi);
    const int pw = S(w, k), ph = S(h, k);
    const winPos at = besideMain({m.left, m.top, m.right, m.bottom}, pw, ph, S(12, k), workAreaOf(m));
    HWND hwnd = createPopup(cls, title, exStyle, at.x, at.y, pw, ph);
    // Sized for the main window's monitor, so painted for it too, even where
    // Windows counted the window to another monitor at creation.
    if (hwnd) p.dpi = dpi;
    return hwnd;
}

pxbox workAreaOf(const RECT& r) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi))
        return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return {mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom};
}

bool onScreen(int x, int y) { return MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL) != nullptr; }

void setHandCursor() { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }

void invalidate(HWND hwnd) {
    if (!hwnd) return;
    if (popup* p = popupOf(hwnd)) {
        p->stale = true;
        if (!p->posted) p->posted = PostMessageW(hwnd, msgSceneChanged, 0, 0) != FALSE;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

popup* popupOf(HWND hwnd) {
    // Only windows of this process and thread keep a popup record here.
    if (!hwnd || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return nullptr;
    return reinterpret_cast<popup*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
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

void endPopup(HWND hwnd, HWND back) {
    const bool active = GetForegroundWindow() == hwnd;
    DestroyWindow(hwnd);
    if (active && back && !IsIconic(back)) SetForegroundWindow(back);
}

POINT layoutPoint(LPARAM lp, int dpi) {
    const double k = scaleOf(dpi);
    return {unitAt(GET_X_LPARAM(lp), k), unitAt(GET_Y_LPARAM(lp), k)};
}

// ================================================================ shared message handling

namespace {

// Non-client messages give screen coordinates; the scene wants the window's
// own, in layout units.
POINT windowPoint(const popup& p, HWND hwnd, LPARAM lp) {
    RECT r;
    GetWindowRect(hwnd, &r);
    const double k = scaleOf(p.dpi);
    return {unitAt(GET_X_LPARAM(lp) - r.left, k), unitAt(GET_Y_LPARAM(lp) - r.top, k)};
}

// The client area is where a press or the tracked point matters.
LRESULT hitTest(popup& p, HWND hwnd, LPARAM lp) {
    const POINT pt = windowPoint(p, hwnd, lp);
    const elem* e = sceneHit(popupScene(p), pt.x, pt.y);
    return e && (!e->action.empty() || e->mouse == mouseUse::track) ? HTCLIENT : HTCAPTION;
}

// A new hover id repaints the window. A tooltip on show goes; a button
// whose tooltip waits for the mouse to rest starts the wait.
void hoverTo(popup& p, HWND hwnd, std::string id) {
    p.hover = std::move(id);
    p.tip.clear();
    KillTimer(hwnd, tipTimer);
    const elem* e = sceneFind(popupScene(p), p.hover);
    if (e && e->tooltip && e->tipLater) SetTimer(hwnd, tipTimer, tipDelayMs, nullptr);
    invalidate(hwnd);
}

// The mouse over another element: the hover moves, and the window asks for
// the leave message of the area the mouse is in (TME_NONCLIENT for
// dragging areas).
void setHover(popup& p, HWND hwnd, std::string id, DWORD area) {
    if (id == p.hover) return;
    p.hoverNC = area == TME_NONCLIENT;
    hoverTo(p, hwnd, std::move(id));
    trackLeave(hwnd, area);
}

// The mouse rested on the button: its tooltip shows until the mouse moves off.
void tipDue(popup& p, HWND hwnd) {
    KillTimer(hwnd, tipTimer);
    p.tip = p.hover;
    invalidate(hwnd);
}

// The point of the mouse while it is over an element that tracks it.
void setTracked(popup& p, HWND hwnd, const elem* e, POINT pt) {
    const bool track = e && e->mouse == mouseUse::track;
    const int x = track ? pt.x : -1, y = track ? pt.y : -1;
    if (x == p.mouseX && y == p.mouseY) return;
    p.mouseX = x, p.mouseY = y;
    invalidate(hwnd);
}

void mouseMove(popup& p, HWND hwnd, LPARAM lp) {
    const POINT pt = layoutPoint(lp, p.dpi);
    const scene& s = popupScene(p);
    const elem* e = sceneHit(s, pt.x, pt.y);
    std::string id = e ? e->id : std::string();
    setTracked(p, hwnd, e, pt);
    // Leaving the client area, into a dragging area or out of the window,
    // clears the hover.
    setHover(p, hwnd, std::move(id), 0);
}

// Non-client moves, over the dragging areas: an element there that shows
// something on hover (a card's forecast) has it shown.
void ncMouseMove(popup& p, HWND hwnd, LPARAM lp) {
    const POINT pt = windowPoint(p, hwnd, lp);
    const elem* e = sceneHit(popupScene(p), pt.x, pt.y);
    setTracked(p, hwnd, nullptr, pt);
    setHover(p, hwnd, e && e->mouse == mouseUse::hover ? e->id : std::string(), TME_NONCLIENT);
}

void clearHover(popup& p, HWND hwnd, bool nc) {
    if (!nc) setTracked(p, hwnd, nullptr, {});
    if (p.hover.empty() || p.hoverNC != nc) return;
    hoverTo(p, hwnd, std::string());
}

bool handOver(popup& p) {
    const elem* e = sceneFind(popupScene(p), p.hover);
    return e && !e->action.empty();
}

void press(popup& p, HWND hwnd, LPARAM lp) {
    const POINT pt = layoutPoint(lp, p.dpi);
    popupPress(p, hwnd, hitAction(popupScene(p), pt.x, pt.y));
}

// ================================================================ keyboard and focus cues

accKey keyOf(WPARAM vk) {
    static const struct {
        WPARAM vk;
        accKey key;
    } keys[] = {
        {VK_TAB, accKey::tab},     {VK_LEFT, accKey::left},   {VK_RIGHT, accKey::right},
        {VK_UP, accKey::up},       {VK_DOWN, accKey::down},   {VK_SPACE, accKey::space},
        {VK_RETURN, accKey::enter},
    };
    for (const auto& k : keys)
        if (k.vk == vk) return k.key;
    return accKey::other;
}

// Focus cues by Windows' rules: a new window starts as Windows starts one
// after mouse input, cues hidden unless the user asked to see them always;
// a navigation key shows them, and so does Windows when it tells the window
// (WM_UPDATEUISTATE, e.g. for the Alt key). The window's UI state is kept in
// step with WM_CHANGEUISTATE; Wine keeps none, so the cues are also set here.
bool systemCues() {
    BOOL on = FALSE;
    return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &on, 0) && on;
}

void tellCues(HWND hwnd, bool on) {
    SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(on ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS), 0);
}

void showCues(popup& p, HWND hwnd, bool on) {
    if (on == p.cues) return;
    p.cues = on;
    invalidate(hwnd);
}

void updateCues(popup& p, HWND hwnd, WPARAM wp) {
    if ((HIWORD(wp) & UISF_HIDEFOCUS) && (LOWORD(wp) == UIS_SET || LOWORD(wp) == UIS_CLEAR))
        showCues(p, hwnd, LOWORD(wp) == UIS_CLEAR);
}

// Space and Enter with nothing focused stay the window's own (the options
// panel saves on Enter). Shift counts while it is held down, whatever its
// toggle state.
bool keyDown(popup& p, HWND hwnd, WPARAM vk) {
    const accKey k = keyOf(vk);
    if (k == accKey::other || ((k == accKey::space || k == accKey::enter) && p.focus.empty())) return false;
    const focusStep step = focusKey(popupScene(p), p.focus, k, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    if (!step.handled) return false;
    if (k != accKey::space && k != accKey::enter && !p.cues) {
        tellCues(hwnd, true);
        showCues(p, hwnd, true);
    }
    if (step.focus != p.focus) popupFocus(p, hwnd, step.focus);
    if (!step.press.empty()) popupPress(p, hwnd, step.press);
    return true;
}

// The window moved to a monitor of another scale, or the scale changed:
// everything drawn follows the new DPI (fonts are cached per DPI), and the
// window takes its new size.
void dpiChanged(popup& p, HWND hwnd, WPARAM wp, const RECT& suggested) {
    p.dpi = LOWORD(wp);  // x and y are always equal
    if (p.dpiMoved)
        p.dpiMoved(hwnd, suggested);
    else
        SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    invalidate(hwnd);
}

// A new window: its record found by its handle, a first scene to come, no
// focus, the cues as the user wants them.
void created(popup& p, HWND hwnd) {
    p.hwnd = hwnd;
    p.dpi = windowDpi(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&p));
    p.shown = {};
    p.stale = true;
    p.posted = false;
    p.hover.clear();
    p.focus.clear();
    p.keyboard = false;
    p.tip.clear();
    p.mouseX = p.mouseY = -1;
    p.numbers.clear();
    p.numbered.clear();
}

// The messages of screen readers and the keyboard.
bool accessMessage(popup& p, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_CREATE:
        p.cues = systemCues();
        tellCues(hwnd, p.cues);
        return false;
    case WM_NCDESTROY:
        uiaDisconnect(p);
        accDisconnect(p);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        p.hwnd = nullptr;
        return false;
    case WM_GETOBJECT:
        return uiaGetObject(p, hwnd, wp, lp, result) || accGetObject(p, hwnd, wp, lp, result);
    case WM_KEYDOWN:
        return keyDown(p, hwnd, wp);
    case WM_UPDATEUISTATE:
        updateCues(p, hwnd, wp);
        return false;
    case WM_SETFOCUS:
        p.keyboard = true;
        invalidate(hwnd);
        if (!p.focus.empty()) {
            popupScene(p);  // numbers the focused element, should it be new
            accNotify(hwnd, EVENT_OBJECT_FOCUS, accChildOf(p, p.focus));
            uiaFocusBack(p);
        }
        return false;
    case WM_KILLFOCUS:
        p.keyboard = false;
        invalidate(hwnd);
        return false;
    case msgSceneChanged:
        p.posted = false;
        popupScene(p);
        return true;
    }
    return false;
}

}  // namespace

// ================================================================ the scene

const scene& popupScene(popup& p) {
    if (!p.stale) return p.shown;
    scene next = p.build();
    next.cues = next.cues && p.keyboard;
    ++p.builds;
    p.stale = false;
    // The first scene of a window is news of the window itself, which
    // Windows announces.
    const bool first = p.shown.elems.empty();
    const std::vector<sceneEvent> events = first ? std::vector<sceneEvent>{} : sceneDiff(p.shown, next);
    const scene before = std::exchange(p.shown, std::move(next));
    for (const elem& e : p.shown.elems)
        if (p.numbers.try_emplace(e.id, long(p.numbered.size() + 1)).second) p.numbered.push_back(e.id);
    if (p.hwnd) {
        accAnnounce(p, events);
        uiaAnnounce(p, before, events);
    }
    return p.shown;
}

long popupNumber(const popup& p, std::string_view id) {
    const auto it = p.numbers.find(id);
    return it == p.numbers.end() ? 0 : it->second;
}

std::string_view popupNumbered(const popup& p, long long n) {
    return n >= 1 && n <= static_cast<long long>(p.numbered.size()) ? std::string_view(p.numbered[size_t(n - 1)])
                                                                    : std::string_view();
}

// ================================================================ keyboard focus

void popupPress(popup& p, HWND hwnd, std::string_view action) {
    p.click(hwnd, action);
    if (IsWindow(hwnd)) invalidate(hwnd);
}

void popupFocus(popup& p, HWND hwnd, std::string_view id) {
    p.focus = id;
    if (p.focusMoved) p.focusMoved(hwnd);
    invalidate(hwnd);
}

bool popupMessage(popup& p, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    result = 0;
    if (msg == WM_NCCREATE) created(p, hwnd);  // and the default handling makes the window
    if (accessMessage(p, hwnd, msg, wp, lp, result)) return true;
    switch (msg) {
    case WM_DPICHANGED:
        dpiChanged(p, hwnd, wp, *reinterpret_cast<const RECT*>(lp));
        return true;
    case WM_SETTINGCHANGE:  // a high-contrast theme on or off, Windows' app mode
        if (appModeChanged(lp)) {
            themeRefresh();
            themeFrame(hwnd);
        }
        invalidate(hwnd);
        return false;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        invalidate(hwnd);
        return false;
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
        ncMouseMove(p, hwnd, lp);
        return false;
    case WM_NCMOUSELEAVE:
        clearHover(p, hwnd, true);
        return false;
    case WM_SETCURSOR:
        if (!handOver(p)) return false;
        setHandCursor();
        result = 1;
        return true;
    case WM_ERASEBKGND:
        result = 1;  // the paint covers every pixel
        return true;
    case WM_TIMER:
        if (wp != tipTimer) return false;
        tipDue(p, hwnd);
        return true;
    case WM_PAINT:
        paintWindow(hwnd, [&p](canvas& c, int, int) { paintScene(c, popupScene(p)); }, p.dpi);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // acts on the press, like a second press
        press(p, hwnd, lp);
        return true;
    }
    return false;
}
