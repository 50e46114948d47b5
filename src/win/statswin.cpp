// The statistics window: opening and placing it, its procedure on the popup
// base, its snapshot, and the wiring of the Home Assistant history side.
#include "statswin.h"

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

// Declared ahead because the build lambda of statsWin calls it, while its definition reads
// statsWin.
statsView statsViewNow();

popup statsWin{
    .build = [] { return statsScene(statsViewNow()); },
    .click =
        [](HWND, std::string_view id) {
            // Only "close" is handled here; every other id goes to statsSelect, which gets the
            // lasting stats state to work on.
            if (id == "close")
                statsClose();
            else
                statsSelect(stats, id);
        },
};

// Gathers the view afresh from the live globals for each build, so a scene shows the options,
// fetch state and pointer position of that moment.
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
    v.hoverX = statsWin.mouseX, v.hoverY = statsWin.mouseY;
    v.focus = statsWin.focus;
    v.cues = statsWin.cues;
    v.tip = statsWin.tip;
    v.profile = profileName;
    return v;
}

}  // namespace

void statsOpen() {
    if (statsHwnd) {
        bringUp(statsHwnd);
        return;
    }
    statsHwnd = createBeside(statsWin, hwndMain, mainDpi(), L"ZeigwerkStats", profiled(tr(statsTitle)), 0, statsW,
                             statsH);
    // After a failed creation statsHwnd stays null, so the next call tries again.
    if (!statsHwnd) return;
    attachIcons(icons, statsHwnd);  // the icon owner keeps them valid while the window shows them
    ShowWindow(statsHwnd, SW_SHOWNORMAL);
    // Comes after statsHwnd is set, because the history host's statsOpen callback answers from
    // that handle.
    haHistoryRefresh(haHistCycle, true);
}

void statsClose() {
    if (HWND h = statsHwnd) {
        // Cleared before the teardown: a nested statsClose then finds null and does not end the
        // same window twice.
        statsHwnd = nullptr;
        endPopup(h, hwndMain);
    }
}

LRESULT CALLBACK statsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r;
    // r has no value until popupMessage reports the message as handled, so it is read only then.
    if (popupMessage(statsWin, hwnd, msg, wp, lp, r)) return r;
    switch (msg) {
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) statsClose();
        return 0;
    case WM_CLOSE:
        // Returning 0 keeps DefWindowProcW from destroying the window itself, which would leave
        // statsHwnd pointing at a dead window.
        statsClose();
        return 0;
    case WM_DESTROY:
        // Uses hwnd, since statsClose has already nulled statsHwnd by now.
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
    // The callbacks read statsHwnd when called, so this wiring stays valid through every opening
    // and closing.
    h.statsOpen = [] { return statsHwnd != nullptr; };
    h.invalidateStats = [] { invalidate(statsHwnd); };
    h.historyChanged = [] {
        for (HWND w : {hwndMain, statsHwnd}) invalidate(w);
    };
    // Posted, not sent: the caller does not wait, and the main window's thread takes the message
    // from its queue.
    h.postDone = [] { PostMessageW(hwndMain, msgHAHistoryDone, 0, 0); };
    haHistCycle.fetch = winHAHistSources();
    haHistCycle.shared = fetchCycle.shared;
}
