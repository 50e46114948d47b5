// The main window on Windows: its popup record (scene and clicks), its own
// messages (size, timer, position, background results) and the fetch
// cycle's wiring.
#include "mainwin.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <optional>

#include "accserver.h"
#include "anthropic.h"
#include "credentials.h"
#include "fetchcycle.h"
#include "hahistcycle.h"
#include "homeassistant.h"
#include "icon.h"
#include "ini.h"
#include "notify.h"
#include "options.h"
#include "optionswin.h"
#include "popup.h"
#include "promptwin.h"
#include "release.h"
#include "releasewin.h"
#include "render.h"
#include "statswin.h"
#include "sysnews.h"
#include "taskbar.h"
#include "tray.h"
#include "userlocale.h"
#include "winstr.h"
#include "winsend.h"

namespace {

int lastMinute = -1;  // minute of the hour of the last timer repaint
// The edges the window keeps while its size follows the state, taken where
// the user put it (start-up or a drag), so that there and back ends in place.
std::optional<anchor> sizeAnchor;
// What the notifications announced, loaded once at start (wireFetchCycle).
notifier notes;
// Where the fetch task posts its done message; read on the task's thread,
// and null while the first fetch runs before the window exists.
std::atomic<HWND> fetchDoneTo{nullptr};

iconInput iconNow() {
    return {fetchCycle.lastUsage.get(), bool(fetchCycle.lastErr), opt.iconMode, opt.taskbarOn, profileName};
}

// What a press on a control does.
void clickAction(HWND hwnd, std::string_view id) {
    static const struct {
        const char* id;
        void (*run)(HWND);
    } actions[] = {
        {"close", [](HWND h) { SendMessageW(h, WM_CLOSE, 0, 0); }},
        {"min", [](HWND h) { ShowWindow(h, SW_MINIMIZE); }},
        {"opt", [](HWND) { optionsOpen(); }},
        {"pin", [](HWND) { setOnTop(!opt.onTop); }},
        {"stats", [](HWND) { statsOpen(); }},
        {"newprofile", [](HWND) { promptOpen(); }},
        {"update", [](HWND) { updOpenPage(); }},
        {"refresh", [](HWND) { startFetch(fetchCycle); }},
    };
    fetchCycle.poppedUp = false;  // a window the user touched stays open
    for (const auto& a : actions)
        if (id == a.id) a.run(hwnd);
}

void dpiMoved(HWND, const RECT& suggested);

popup mainWin{
    .build = [] { return mainScene(mainViewNow()); },
    .click = clickAction,
    .dpiMoved = dpiMoved,
};

// The size of the current layout in device pixels at the window's DPI.
SIZE mainSize() {
    const mainView v = mainViewNow();
    const double k = scaleOf(mainWin.dpi);
    return {S(winW(v), k), S(winHeight(v), k)};
}

// The window's size follows its layout, not the rectangle Windows suggests:
// the new size on the edges the user placed it by, inside the work area of
// the monitor it is moving to. The icons are made again at the new DPI.
void dpiMoved(HWND hwnd, const RECT& suggested) {
    const SIZE sz = mainSize();
    RECT r;
    if (!IsIconic(hwnd) && GetWindowRect(hwnd, &r)) {
        const pxbox box{r.left, r.top, r.right, r.bottom}, work = workAreaOf(suggested);
        if (!sizeAnchor) sizeAnchor = anchorOf(box, work);
        const winPos p = dpiPlace(box, sz.cx, sz.cy, work, *sizeAnchor);
        SetWindowPos(hwnd, nullptr, p.x, p.y, sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    updateMainIcon();
}

}  // namespace

// The notification-area icon follows "Hinweise": no extra icon while
// notifications are off.
void syncTray() {
    if (opt.notifyOn)
        trayShow(tray, hwndMain, icons.small, iconTitle(iconNow()));
    else
        trayHide(tray);
}

// ================================================================ main window state

namespace {

// The week's rhythm of the list on show, read again only when that list
// changes, not at every paint.
rhythmCache shownRhythm;

paces pacesNow(const timept& now) {
    const std::span<const sample> hist = statHist(haHistCycle, opt, localHist);
    return pacesOf(hist, now, rhythmFor(shownRhythm, hist, now));
}

}  // namespace

mainView mainViewNow() {
    mainView v;
    v.lastUsage = fetchCycle.lastUsage;
    v.lastErr = fetchCycle.lastErr;
    v.lastPlan = fetchCycle.lastPlan;
    v.fetching = fetchRunning(fetchCycle);
    v.waitingNet = fetchCycle.waitingNet;
    v.hover = mainWin.hover;
    v.focus = mainWin.focus;
    v.cues = mainWin.cues;
    v.tip = mainWin.tip;
    v.onTop = opt.onTop;
    v.compactOpt = opt.compactOpt;
    v.ownSource = opt.ownSource;
    v.updAvail = updAvail(releaseCheck);
    if (v.updAvail) v.latest = releaseCheck.latest->version;
    v.now = nowLocal();
    v.icon = uintptr_t(icons.big);
    v.profile = profileName;
    // Once for the snapshot: the cards' tooltips and their descriptions read the same.
    const paces p = pacesNow(v.now);
    v.sessionPace = p.session;
    v.weekPace = p.week;
    return v;
}

namespace {

BOOL CALLBACK eachMain(HWND w, LPARAM lp) {
    wchar_t cls[16] = {};
    if (GetClassNameW(w, cls, 16) && std::wstring_view(cls) == L"ZeigwerkMain")
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
    return TRUE;
}

// Where a main window stands (not minimised), and whether it is the default profile's.
struct mainSeen {
    RECT r;
    bool isDefault;
};

pxbox boxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

std::vector<HWND> mainWindows() {
    std::vector<HWND> out;
    EnumWindows(eachMain, LPARAM(&out));
    return out;
}

HWND profileMain(std::string_view profile) {
    const std::wstring tag = u16(profileWindowTag(profile));
    for (HWND w : mainWindows())
        if (GetPropW(w, tag.c_str())) return w;
    return nullptr;
}

winPos besideOtherProfiles(const std::string& defaultIni, int w, int h, double k) {
    const std::wstring defaultTag = u16(profileWindowTag(""));
    std::vector<mainSeen> mains;
    for (HWND m : mainWindows()) {
        RECT r;
        if (!IsIconic(m) && GetWindowRect(m, &r)) mains.push_back({r, GetPropW(m, defaultTag.c_str()) != nullptr});
    }
    // The default window where it stands, or where it opens next.
    pxbox at;
    auto d = std::find_if(mains.begin(), mains.end(), [](const mainSeen& m) { return m.isDefault; });
    if (d != mains.end()) {
        at = boxOf(d->r);
    } else {
        const winPos p = startPos(iniRead(defaultIni, secWindow, "X", posUnset),
                                  iniRead(defaultIni, secWindow, "Y", posUnset), w, GetSystemMetrics(SM_CXSCREEN), k,
                                  onScreen);
        at = {p.x, p.y, p.x + w, p.y + h};
    }
    std::vector<pxbox> others;
    for (const mainSeen& m : mains) others.push_back(boxOf(m.r));
    return besideOthers(at, others, w, h, S(12, k), [](const pxbox& b) {
        const RECT r{b.left, b.top, b.right, b.bottom};
        return workAreaOf(r);
    });
}

void savePos() {
    RECT r;
    if (!GetWindowRect(hwndMain, &r) || r.left < -9999) return;  // minimised: Windows parks it far left
    iniWrite(iniPath, secWindow, "X", std::to_string(r.left));
    iniWrite(iniPath, secWindow, "Y", std::to_string(r.top));
}

void setOnTop(bool on) {
    opt.onTop = on;
    optionWrite(iniPath, opt, optOnTop);
    SetWindowPos(hwndMain, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

int mainDpi() { return mainWin.dpi; }

void resizeMain() {
    const SIZE sz = mainSize();
    const int w = sz.cx, h = sz.cy;
    RECT r;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    winPos p{};
    if (!IsIconic(hwndMain) && GetWindowRect(hwndMain, &r) &&
        GetMonitorInfoW(MonitorFromWindow(hwndMain, MONITOR_DEFAULTTONEAREST), &mi)) {
        const RECT& wa = mi.rcWork;
        const pxbox box{r.left, r.top, r.right, r.bottom}, work{wa.left, wa.top, wa.right, wa.bottom};
        if (!sizeAnchor) sizeAnchor = anchorOf(box, work);
        p = growInside(box, w, h, work, *sizeAnchor);
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(hwndMain, nullptr, p.x, p.y, w, h, flags);
    invalidate(hwndMain);
}

void updateWindowIcon() { updateIcon(icons, hwndMain, iconNow(), mainWin.dpi); }

void updateMainIcon() {
    updateWindowIcon();
    syncTray();
}

void applyLanguage() {
    setTextStyle(userTextStyle(opt.language));
    if (fetchCycle.lastUsage) {
        auto u = std::make_shared<usage>(*fetchCycle.lastUsage);
        relabel(*u);
        fetchCycle.lastUsage = std::move(u);
    }
    for (const auto& [hwnd, title] :
         {std::pair{panelHwnd, panelTitle}, std::pair{statsHwnd, statsTitle}, std::pair{promptHwnd, promptTitle}})
        if (hwnd) SetWindowTextW(hwnd, u16(profiled(tr(title))).c_str());
    for (HWND w : {hwndMain, panelHwnd, statsHwnd, promptHwnd})
        if (w) invalidate(w);
}

// ================================================================ main window procedure

namespace {

// Whoever asks for another size gets the size of the current layout; moves
// and Windows' parking of a minimised window are left alone.
void holdSize(WINDOWPOS* wp) {
    if ((wp->flags & SWP_NOSIZE) || wp->x <= -30000 || wp->cx <= 0) return;
    const SIZE sz = mainSize();
    wp->cx = sz.cx;
    wp->cy = sz.cy;
}

void onTimer(HWND hwnd) {
    const timept now = nowLocal();
    const monoMs mono = fetchCycle.host.mono();
    fetchTick(fetchCycle, mono);
    updTimer(releaseCheck, now);
    hideTick(fetchCycle, mono);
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
    if (msgShellRestarted != 0 && msg == msgShellRestarted) {
        trayLost(tray);
        syncTray();
        return 0;
    }
    LRESULT r;
    if (popupMessage(mainWin, hwnd, msg, wp, lp, r)) return r;
    if (const auto e = hostEventOf(msg, wp, lp)) {
        hostEvent(fetchCycle, *e);
        return msg == WM_POWERBROADCAST ? TRUE : 0;
    }
    switch (msg) {
    case WM_CREATE:
        // What a second start of this profile looks for (and no other profile's does).
        SetPropW(hwnd, u16(profileWindowTag(profileName)).c_str(), HANDLE(1));
        break;
    case WM_DESTROY:
        RemovePropW(hwnd, u16(profileWindowTag(profileName)).c_str());
        sysNewsStop();
        trayHide(tray);
        PostQuitMessage(0);
        return 0;
    case WM_TIMECHANGE:
        // Countdowns count from the wall clock; the schedule does not.
        lastMinute = -1;
        invalidate(hwnd);
        invalidate(statsHwnd);
        return 0;
    case WM_QUERYENDSESSION:
        savePos();
        return TRUE;
    case WM_ENDSESSION:
        // Windows ends the process soon after this returns: the program ends
        // here as its close button ends it, with everything written.
        if (wp) {
            savePos();
            DestroyWindow(hwnd);
        }
        return 0;
    case msgTray: {
        POINT at;
        const trayAsk ask = trayAskOf(tray, wp, lp, at);
        const std::string id = ask == trayAsk::menu ? trayMenu(hwnd, at) : ask == trayAsk::show ? "show" : "";
        if (id == "show") {
            fetchCycle.poppedUp = false;  // a window the user asked for stays open
            bringUp(hwnd);
        } else if (!id.empty()) {
            // The panel, the statistics and the name window open beside the
            // window, so it comes first.
            if (id == "opt" || id == "stats" || id == "newprofile") bringUp(hwnd);
            clickAction(hwnd, id);
        }
        return 0;
    }
    case WM_CLOSE:
        savePos();
        DestroyWindow(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGING:
        holdSize(reinterpret_cast<WINDOWPOS*>(lp));
        break;
    case WM_TIMER:
        onTimer(hwnd);
        return 0;
    case WM_EXITSIZEMOVE:
        sizeAnchor.reset();
        savePos();  // after the user dragged the window
        return 0;
    case msgFetchDone:
        applyFetch(fetchCycle);
        return 0;
    case msgHAHistoryDone:
        haHistoryApply(haHistCycle);
        return 0;
    case msgReleaseDone:
        updApply(releaseCheck);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ================================================================ wiring

namespace {

// Where this run's samples begin on the wall clock; moved with the clock when it is set.
timept runSince;

void historyAdd(const usage& u) {
    sample s = sampleOf(u);
    historyAppend(historyFile(dataDir, "verlauf.csv"), s);
    historyInsert(localHist, s);  // sorted also when the clock was set back
    invalidate(statsHwnd);
}

void clockSet(int64_t us) {
    historyClockSet(localHist, runSince, us);
    runSince.us += us;
    historyWrite(historyFile(dataDir, "verlauf.csv"), localHist);
    invalidate(statsHwnd);
}

}  // namespace

void wireFetchCycle() {
    fetchHost& h = fetchCycle.host;
    h.now = nowLocal;
    // Runs on through sleep, so an interval that passed while the laptop
    // slept is due at the wake.
    h.mono = [] { return monoMs(GetTickCount64()); };
    h.opts = []() -> const options& { return opt; };
    h.postDone = [] {
        if (HWND w = fetchDoneTo.load()) PostMessageW(w, msgFetchDone, 0, 0);
    };
    h.invalidate = [] { invalidate(hwndMain); };
    h.resize = resizeMain;
    h.updateIcon = updateMainIcon;
    h.isMinimised = [] { return IsIconic(hwndMain) != FALSE; };
    h.showNoActivate = [] { ShowWindow(hwndMain, SW_SHOWNOACTIVATE); };
    h.minimiseNoActivate = [] { ShowWindow(hwndMain, SW_SHOWMINNOACTIVE); };
    h.savePos = savePos;
    h.hoverId = [] { return mainWin.hover; };
    h.historyAdd = historyAdd;
    h.clockSet = clockSet;
    h.haHistoryRefresh = [] { haHistoryRefresh(haHistCycle, false); };
    h.applied = [](const usage* cur, const error& err, const usage* prev) {
        const timept now = nowLocal();
        const paces p = pacesNow(now);
        notifyFetch(notes, {cur, err, prev, p.session, now, opt.notifyOn});
        invalidate(hwndMain);  // a screen reader hears what changed
    };
    notes.rec = announcedLoad(iniPath);
    notes.save = [](const announced& a) { announcedSave(iniPath, a); };
    notes.show = [](const note& n) { trayNote(tray, n.text); };
    tray.title = profiled("Zeigwerk");  // a balloon says which profile it comes from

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

void mainStands() {
    fetchDoneTo.store(hwndMain);
    // A fetch that ended before the window existed could post to nobody; one
    // that ends from now on posts itself (a second message applies nothing).
    if (!fetchRunning(fetchCycle)) PostMessageW(hwndMain, msgFetchDone, 0, 0);
}

void loadHistory() {
    runSince = nowLocal();
    localHist = historyInit(dataDir, runSince);
}
