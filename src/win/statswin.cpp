// The statistics window: opening and placing it, its procedure on the popup
// base, its snapshot, and the wiring of the Home Assistant history side.
#include "statswin.h"

#include "access.h"
#include "app.h"
#include "mainwin.h"
#include "credentials.h"
#include "fetchcycle.h"
#include "hahistory.h"
#include "homeassistant.h"
#include "options.h"
#include "popup.h"
#include "statswindow.h"
#include "winsend.h"

HWND statsHwnd = nullptr;

namespace {

statsState stats;  // lives for the whole run: tab and range survive closing
int mouseX = -1, mouseY = -1;  // the mouse over the chart, layout units; else -1

statsView statsViewNow();
scene statsNow() { return statsScene(statsViewNow()); }

// Mouse moves and leaving are the window's own (the chart follows the mouse).
popup statsWin{
    .hit = [](int x, int y) { return std::string(hitAction(statsNow(), x, y)); },
    .paint = [](canvas& c, int, int) { paintScene(c, statsNow()); },
    .handCursor =
        [](std::string_view id) {
            const scene s = statsNow();
            const elem* e = sceneFind(s, id);
            return e && !e->action.empty();
        },
    .click =
        [](HWND, std::string_view id) {
            if (id == "close")
                statsClose();
            else
                statsSelect(stats, id);
        },
    .access = [] { return accOf(statsNow()); },
};

statsView statsViewNow() {
    statsView v;
    v.st = stats;
    v.hist = statHist(haHistCycle, opt, localHist);
    v.lastUsage = fetchCycle.lastUsage;
    v.haSource = haSource(opt);
    v.haFetching = haHistFetching(haHistCycle);
    v.haLoaded = haHistCycle.loaded;
    v.haErr = haHistCycle.err;
    v.now = nowLocal();
    v.icon = uintptr_t(icons.big);
    v.hover = statsWin.hover;
    v.hoverX = mouseX, v.hoverY = mouseY;
    v.focus = statsWin.focus;
    v.cues = statsWin.cues;
    return v;
}

void mouseMove(HWND hwnd, LPARAM lp) {
    POINT pt = layoutPoint(lp, statsWin.dpi);
    const scene s = statsNow();
    const elem* e = sceneHit(s, pt.x, pt.y);
    const bool track = e && e->mouse == mouseUse::track;
    const std::string id = e ? e->id : "caption";
    if (id != statsWin.hover || (track && (pt.x != mouseX || pt.y != mouseY)) || (!track && mouseX >= 0)) {
        statsWin.hover = id;
        mouseX = track ? pt.x : -1, mouseY = track ? pt.y : -1;
        invalidate(hwnd);
    }
    trackLeave(hwnd);
}

void mouseLeave(HWND hwnd) {
    mouseX = mouseY = -1;
    statsWin.hover.clear();
    invalidate(hwnd);
}

}  // namespace

void statsOpen() {
    if (statsHwnd) {
        bringUp(statsHwnd);
        return;
    }
    mouseX = mouseY = -1;
    statsWin.hover.clear();
    statsHwnd = createBeside(statsWin, hwndMain, mainDpi(), L"ZeigwerkStats", "Statistik \u2013 Zeigwerk", 0, statsW, statsH);
    if (!statsHwnd) return;
    attachIcons(icons, statsHwnd);  // the icon owner keeps them valid while the window shows them
    ShowWindow(statsHwnd, SW_SHOWNORMAL);
    haHistoryRefresh(haHistCycle, true);
}

void statsClose() {
    if (HWND h = statsHwnd) {
        statsHwnd = nullptr;
        endPopup(h, hwndMain);
    }
}

LRESULT CALLBACK statsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEMOVE:
        mouseMove(hwnd, lp);
        return 0;
    case WM_MOUSELEAVE:
        mouseLeave(hwnd);
        return 0;
    }
    LRESULT r;
    if (popupMessage(statsWin, hwnd, msg, wp, lp, r)) return r;
    switch (msg) {
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) statsClose();
        return 0;
    case WM_CLOSE:
        statsClose();
        return 0;
    case WM_DESTROY:
        detachIcons(icons, hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ================================================================ wiring

haHistSources winHAHistSources() {
    haHistSources f;
    f.fetchHA = [](const std::string& url, const std::string& token) {
        return fetchHA(haClient(winSend), url, token, nowLocal);
    };
    f.fetchHistory = [](const std::string& url, const std::string& token, const timept& start,
                        const haEntities& ents, const timept& end) {
        return fetchHAHistory(haClient(winSend), url, token, start, ents, end);
    };
    f.haToken = haToken;
    return f;
}

void wireHAHistory() {
    haHistHost& h = haHistCycle.host;
    h.now = nowLocal;
    h.opts = []() -> const options& { return opt; };
    h.statsOpen = [] { return statsHwnd != nullptr; };
    h.invalidateStats = [] { invalidate(statsHwnd); };
    h.postDone = [] { PostMessageW(hwndMain, msgHAHistoryDone, 0, 0); };
    haHistCycle.fetch = winHAHistSources();
    haHistCycle.shared = fetchCycle.shared;
}
