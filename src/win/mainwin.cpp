// The main window on Windows: window helpers, the main window procedure with
// its hover, click, size and timer rules, and the fetch cycle's wiring.
#include "mainwin.h"

#include <dwmapi.h>
#include <windowsx.h>

#include <algorithm>
#include <ctime>

#include "anthropic.h"
#include "appicon.h"
#include "credentials.h"
#include "fetchcycle.h"
#include "history.h"
#include "homeassistant.h"
#include "icon.h"
#include "ini.h"
#include "options.h"
#include "render.h"
#include "taskbar.h"
#include "winsend.h"
#include "winstr.h"

bool autostarted = false;
std::string dataDir, iniPath;
UINT msgTaskbarCreated = 0;
HWND hwndMain = nullptr;
std::vector<sample> localHist;

namespace {

std::string hover;     // area id under the mouse; empty elsewhere
int lastMinute = -1;   // minute of the hour of the last timer repaint
appIcons icons;        // the generated window icons, owned here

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

iconInput iconNow() {
    return {fetchCycle.lastUsage.get(), bool(fetchCycle.lastErr), opt.iconMode, opt.taskbarOn};
}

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

bool onScreen(int x, int y) { return MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL) != nullptr; }

void setHandCursor() { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }

void setText(HWND hwnd, std::string_view text) { SetWindowTextW(hwnd, wtext(text).get()); }

// ================================================================ main window state

mainView mainViewNow() {
    mainView v;
    v.lastUsage = fetchCycle.lastUsage;
    v.lastErr = fetchCycle.lastErr;
    v.lastPlan = fetchCycle.lastPlan;
    v.fetching = fetchRunning(fetchCycle);
    v.hover = hover;
    v.onTop = opt.onTop;
    v.compactOpt = opt.compactOpt;
    v.ownSource = opt.ownSource;
    // The release check comes later; until then no update is ever announced.
    v.now = nowLocal();
    v.icon = uintptr_t(icons.big);
    return v;
}

void savePos() {
    RECT r;
    if (!GetWindowRect(hwndMain, &r) || r.left < -9999) return;  // minimised: Windows parks it far left
    iniWrite(iniPath, "Fenster", "X", std::to_string(r.left));
    iniWrite(iniPath, "Fenster", "Y", std::to_string(r.top));
}

void setOnTop(bool on) {
    opt.onTop = on;
    optionWrite(iniPath, opt, optOnTop);
    SetWindowPos(hwndMain, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void invalidate(HWND hwnd) {
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

void trackLeave(HWND hwnd) {
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = hwnd;
    TrackMouseEvent(&t);
}

void resizeMain() {
    mainView v = mainViewNow();
    const int w = S(winW(v)), h = S(winHeight(v));
    RECT r;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    winPos p{};
    if (!IsIconic(hwndMain) && GetWindowRect(hwndMain, &r) &&
        GetMonitorInfoW(MonitorFromWindow(hwndMain, MONITOR_DEFAULTTONEAREST), &mi)) {
        const RECT& wa = mi.rcWork;
        p = growInside({r.left, r.top, r.right, r.bottom}, w, h, {wa.left, wa.top, wa.right, wa.bottom});
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(hwndMain, nullptr, p.x, p.y, w, h, flags);
    invalidate(hwndMain);
}

void updateMainIcon() { updateIcon(icons, hwndMain, iconNow()); }

// ================================================================ main window procedure

namespace {

// A client or screen position in layout units relative to the window.
POINT layoutPoint(LPARAM lp) { return {L(GET_X_LPARAM(lp)), L(GET_Y_LPARAM(lp))}; }

std::string_view hitAt(POINT p) { return mainHit(p.x, p.y, mainViewNow()); }

// What a press on a control does; "close" is handled before the table.
void clickAction(HWND hwnd, std::string_view id) {
    static const struct {
        const char* id;
        void (*run)(HWND);
    } actions[] = {
        {"min", [](HWND h) { ShowWindow(h, SW_MINIMIZE); }},
        {"opt", [](HWND) {}},    // the options panel comes with its own window
        {"pin", [](HWND) { setOnTop(!opt.onTop); }},
        {"stats", [](HWND) {}},  // the statistics window comes with its own window
        {"update", [](HWND) {}}, // the download page comes with the release check
        {"refresh", [](HWND) { startFetch(fetchCycle); }},
    };
    for (const auto& a : actions)
        if (id == a.id) a.run(hwnd);
}

LRESULT onClick(HWND hwnd, LPARAM lp) {
    fetchCycle.poppedUp = false;  // a window the user touched stays open
    std::string_view id = hitAt(layoutPoint(lp));
    if (id == "close") {
        savePos();
        DestroyWindow(hwnd);
        return 0;
    }
    clickAction(hwnd, id);
    invalidate(hwnd);
    return 0;
}

void onMouseMove(HWND hwnd, LPARAM lp) {
    std::string_view id = hitAt(layoutPoint(lp));
    if (id == hover) return;
    hover = std::string(id);
    invalidate(hwnd);
    trackLeave(hwnd);
}

LRESULT onHitTest(HWND hwnd, LPARAM lp) {
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT p{L(GET_X_LPARAM(lp) - r.left), L(GET_Y_LPARAM(lp) - r.top)};
    return mainHit(p.x, p.y, mainViewNow()) == "caption" ? HTCAPTION : HTCLIENT;
}

// Whoever asks for another size gets the size of the current layout; moves
// and Windows' parking of a minimised window are left alone.
void holdSize(WINDOWPOS* wp) {
    if ((wp->flags & SWP_NOSIZE) || wp->x <= -30000 || wp->cx <= 0) return;
    mainView v = mainViewNow();
    wp->cx = S(winW(v));
    wp->cy = S(winHeight(v));
}

void onTimer(HWND hwnd) {
    timept now = nowLocal();
    fetchTick(fetchCycle, now);
    // The release check's tick comes with the release check.
    hideTick(fetchCycle, now);
    // Once a minute, so countdowns and reset texts stay current.
    int m = localTm(now).tm_min;
    if (m != lastMinute) {
        lastMinute = m;
        if (!IsIconic(hwnd)) invalidate(hwnd);
    }
}

}  // namespace

LRESULT CALLBACK mainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msgTaskbarCreated != 0 && msg == msgTaskbarCreated) {
        taskbarInit();
        updateTaskbar(hwnd, iconNow());
        return 0;
    }
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        paintWindow(hwnd, [](canvas& c, int w, int h) { paintMain(c, w, h, mainViewNow()); });
        return 0;
    case WM_CLOSE:
        savePos();
        DestroyWindow(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_SETCURSOR:
        if (isControl(hover)) {
            setHandCursor();
            return 1;
        }
        break;
    case WM_WINDOWPOSCHANGING:
        holdSize(reinterpret_cast<WINDOWPOS*>(lp));
        break;
    case WM_NCHITTEST:
        return onHitTest(hwnd, lp);
    case WM_TIMER:
        onTimer(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(hwnd, lp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return onClick(hwnd, lp);
    case WM_EXITSIZEMOVE:
        savePos();  // after the user dragged the window
        return 0;
    case WM_MOUSELEAVE:
        hover.clear();
        invalidate(hwnd);
        return 0;
    case msgFetchDone:
        applyFetch(fetchCycle);
        return 0;
    case msgHAHistoryDone:  // the Home Assistant history comes with the statistics window
    case msgReleaseDone:    // and the release check with its own issue
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ================================================================ wiring

namespace {

void historyAdd(const usage& u) {
    sample s = sampleOf(u);
    historyAppend(historyFile(dataDir, "verlauf.csv"), s);
    localHist.push_back(s);
}

}  // namespace

void wireFetchCycle() {
    fetchHost& h = fetchCycle.host;
    h.now = nowLocal;
    h.opts = []() -> const options& { return opt; };
    h.postDone = [] { PostMessageW(hwndMain, msgFetchDone, 0, 0); };
    h.invalidate = [] { invalidate(hwndMain); };
    h.resize = resizeMain;
    h.updateIcon = updateMainIcon;
    h.isMinimised = [] { return IsIconic(hwndMain) != FALSE; };
    h.showNoActivate = [] { ShowWindow(hwndMain, SW_SHOWNOACTIVATE); };
    h.minimiseNoActivate = [] { ShowWindow(hwndMain, SW_SHOWMINNOACTIVE); };
    h.savePos = savePos;
    h.hoverId = [] { return hover; };
    h.historyAdd = historyAdd;
    h.haHistoryRefresh = [] {};  // the Home Assistant history comes with the statistics window

    fetcher& f = fetchCycle.fetch;
    f.currentToken = currentToken;
    f.fetchUsage = [](const std::string& token, timept expiry, const std::string& model) {
        return fetchUsage(anthropicClient(winSend), token, expiry, model, nowLocal);
    };
    f.fetchHA = [](const std::string& url, const std::string& token) {
        return fetchHA(haClient(winSend), url, token, nowLocal);
    };
    f.haToken = haToken;
}

void loadHistory() { localHist = historyInit(dataDir, nowLocal()); }
