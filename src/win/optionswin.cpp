// The options panel's window: opening and placing it, its procedure, and the
// program behind optionsSave.
#include "optionswin.h"

#include "app.h"
#include "autostart.h"
#include "clipboard.h"
#include "credentials.h"
#include "fetchcycle.h"
#include "hahistcycle.h"
#include "ini.h"
#include "mainwin.h"
#include "options.h"
#include "popup.h"
#include "release.h"
#include "releasewin.h"
#include "statswin.h"
#include "theme.h"

HWND panelHwnd = nullptr;

namespace {

workCopy panelWork;  // only while the panel is open; its tokens are wiped on close

// What saving changes in the running program.
saveHost savingHost() {
    saveHost h;
    h.write = [](const char* key, const std::string& value) { iniWrite(iniPath, secOptions, key, value); };
    h.load = [] {
        const lang before = opt.language;
        optionsLoad(iniPath);
        if (opt.language != before) applyLanguage();
        // "Design" applies to every window at once, frames included.
        if (themeRefresh())
            for (HWND w : {hwndMain, panelHwnd, statsHwnd})
                if (w) {
                    themeFrame(w);
                    invalidate(w);
                }
    };
    h.autostartValue = autostartValue;
    h.autostartSet = autostartSet;
    h.setOnTop = setOnTop;
    h.updateIcon = updateMainIcon;
    h.resizeMain = resizeMain;
    h.forgetSource = [] {
        forgetSource(fetchCycle);
        haHistoryForget(haHistCycle);
    };
    h.startFetch = [] { startFetch(fetchCycle); };
    h.haHistoryRefresh = [] { haHistoryRefresh(haHistCycle, true); };
    return h;
}

optView panelView();

popup panelWin{
    .build = [] { return optScene(panelView()); },
    .click = [](HWND, std::string_view id) { optClick(id, panelWork, panelActions); },
};

optView panelView() {
    return {&panelWork, panelWin.hover, panelActions.updStatus(), uintptr_t(icons.big), panelWin.focus, panelWin.cues,
            panelWin.tip};
}

void onKey(WPARAM key) {
    if (key == VK_ESCAPE) optClick("cancel", panelWork, panelActions);
    if (key == VK_RETURN) optClick("save", panelWork, panelActions);
}

}  // namespace

panelHost panelActions{
    clipboardText,
    [] { optionsSave(panelWork, opt, savingHost()); },
    optClose,
    [] {
        statusLine s = updStatus(releaseCheck);
        return updRowState{s.text, s.colour, updAvail(releaseCheck)};
    },
    [] { updCheck(releaseCheck); },
    updOpenPage,
};

void optionsOpen() {
    if (panelHwnd) {
        bringUp(panelHwnd);
        return;
    }
    wipeTokens(panelWork);
    panelWork = workFrom(opt, autostartOn(), ownToken(opt.ownTokenStored), haToken(opt.haTokenStored));

    panelHwnd = createBeside(panelWin, hwndMain, mainDpi(), L"ZeigwerkPanel", tr(panelTitle), WS_EX_TOPMOST,
                             optWidth, optPanelH());
    if (!panelHwnd) {
        wipeTokens(panelWork);
        return;
    }
    attachIcons(icons, panelHwnd);  // the icon owner keeps them valid while the panel shows them
    ShowWindow(panelHwnd, SW_SHOWNORMAL);
}

void optClose() {
    if (HWND h = panelHwnd) {
        panelHwnd = nullptr;
        endPopup(h, hwndMain);
    }
    wipeTokens(panelWork);
}

LRESULT CALLBACK panelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r;
    if (popupMessage(panelWin, hwnd, msg, wp, lp, r)) return r;
    switch (msg) {
    case WM_KEYDOWN:
        onKey(wp);
        return 0;
    case WM_CLOSE:
        optClose();
        return 0;
    case WM_DESTROY:
        detachIcons(icons, hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}
