// The options panel's window: opening and placing it, its procedure, and the
// program behind optionsSave.
#include "optionswin.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app.h"
#include "autostart.h"
#include "clipboard.h"
#include "credentials.h"
#include "fetchcycle.h"
#include "folderpick.h"
#include "hahistcycle.h"
#include "ini.h"
#include "mainwin.h"
#include "options.h"
#include "popup.h"
#include "promptwin.h"
#include "release.h"
#include "releasewin.h"
#include "statswin.h"
#include "theme.h"
#include "typedinput.h"
#include "winstr.h"

// Null while no panel is open; optionsOpen relies on that to choose between raising the panel and
// creating it.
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
            for (HWND w : {hwndMain, panelHwnd, statsHwnd, promptHwnd})
                if (w) {
                    themeFrame(w);
                    invalidate(w);
                }
    };
    h.autostartValue = [] { return autostartValue(profileName); };
    h.autostartSet = [](bool on) { autostartSet(on, profileName); };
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

// Declared ahead because panelWin's functions call it, while its body reads panelWin.
optView panelView();

// The typed fields' caret; its blink has a timer of its own.
constexpr UINT_PTR blinkTimer = 0x7A12;
typedCaret caret{blinkTimer};

// The press a mouse message is handling, in layout units: where a click
// puts the caret in the address field, and whether it is the second of a
// double click, which takes the word there. None for a press by the
// keyboard or a screen reader.
std::optional<POINT> pressAt;
bool pressDouble = false;

// A press in the address field gives it the keyboard; a press elsewhere
// takes the keyboard from it to what was pressed, so that typing ends there.
void panelClick(HWND hwnd, std::string_view id);

popup panelWin{
    .build = [] { return optScene(panelView()); },
    .click = panelClick,
    .setValue =
        [](HWND, std::string_view id, std::string_view value) {
            if (const char* key = typedKeyOf(id)) typingSet(panelWork, value, panelActions, key);
        },
    // Typing follows the focus: the keyboard, a click and a screen reader
    // all move it through popupFocus.
    .focusMoved = [](HWND) { typingFollows(panelWork, panelWin.focus, panelActions); },
};

void panelClick(HWND hwnd, std::string_view id) {
    if (const char* key = typedKeyOf(id)) {
        // A click starts typing where it lands; the keyboard's or a screen
        // reader's press selects the whole text, as the focus arriving
        // there does (focusMoved), which finds a click's typing started.
        if (pressAt) typingClick(panelWork, popupScene(panelWin), pressAt->x, panelActions, pressDouble, key);
        popupFocus(panelWin, hwnd, id);
        return;
    }
    const bool typed = typedKeyOf(panelWin.focus) != nullptr;
    // The press ends the typing itself first: a refused address keeps
    // "save" from saving, and the field shows its notice.
    optClick(id, panelWork, panelActions);
    if (typed && panelHwnd) popupFocus(panelWin, hwnd, id);
}

optView panelView() {
    return {&panelWork, panelWin.hover, panelActions.updStatus(), uintptr_t(icons.big), panelWin.focus, panelWin.cues,
            panelWin.tip, caret.off, profileName};
}

// Keys take the same path as clicks on the two buttons, so closing and saving behave alike either
// way.
void onKey(WPARAM key) {
    if (key == VK_ESCAPE) optClick("cancel", panelWork, panelActions);
    if (key == VK_RETURN) optClick("save", panelWork, panelActions);
}

// ================================================================ typing

// The keys and characters a typed field takes while it is typed in; the
// rest (Tab, Escape, the arrows up and down) stay the panel's. Space and
// Enter are not presses there: a space comes as a character, Enter saves.
typedTarget panelTyping(HWND hwnd) {
    return {[hwnd](typedKey k, bool extend) {
                typingKey(panelWork, k, panelActions, extend);
                invalidate(hwnd);
            },
            [hwnd](const std::string& s) {
                typingText(panelWork, s, panelActions);
                invalidate(hwnd);
            }};
}

bool typingDown(HWND hwnd, WPARAM vk) {
    if (!panelWork.urlTyping) return false;
    if (vk == VK_RETURN) {
        popupPress(panelWin, hwnd, "save");
        return true;
    }
    return typedKeyDown(vk, panelTyping(hwnd)) || vk == VK_SPACE;
}

wchar_t highSurrogate = 0;

bool typingChar(HWND hwnd, wchar_t ch) {
    if (!panelWork.urlTyping) return false;
    typedChar(ch, highSurrogate, panelTyping(hwnd));
    return true;
}

void syncCaret(HWND hwnd, bool gone) {
    typedCaretSync(caret, hwnd, panelWin.dpi, typingCaret(panelWork, popupScene(panelWin), panelActions),
                   panelWork.urlTyping ? &panelWork.urlTyping->edit : nullptr, gone);
}

// The field's text measured as the panel paints it: on the window's DC, at its DPI.
int panelMeasure(std::string_view s, const fontKey& f) {
    HDC dc = GetDC(panelHwnd);
    if (!dc) return 0;
    const int w = dcMeasure(dc, panelWin.dpi)(s, f);
    ReleaseDC(panelHwnd, dc);
    return w;
}

}  // namespace

panelHost panelActions{
    clipboardText,
    [] { optionsSave(panelWork, opt, savingHost()); },
    optClose,
    [] {
        return updRow([] { return updStatus(releaseCheck); }, updAvail(releaseCheck));
    },
    [] { updCheck(releaseCheck); },
    updOpenPage,
    [](const std::string& text) { setClipboardText(panelHwnd, text); },
    panelMeasure,
    [](const std::string& from) { return pickFolder(panelHwnd, from); },
};

void optionsOpen() {
    if (panelHwnd) {
        bringUp(panelHwnd);
        return;
    }
    wipeTokens(panelWork);
    panelWork = workFrom(opt, autostartOn(profileName), ownToken(opt.ownTokenStored), haToken(opt.haTokenStored));
    panelWork.named = !profileName.empty();
    panelWork.configDirEdit = opt.claudeConfigDir;

    panelHwnd = createBeside(panelWin, hwndMain, mainDpi(), L"ZeigwerkPanel", profiled(tr(panelTitle)), WS_EX_TOPMOST,
                             optWidth, optPanelH(panelWork.named));
    if (!panelHwnd) {
        wipeTokens(panelWork);
        return;
    }
    attachIcons(icons, panelHwnd);  // the icon owner keeps them valid while the panel shows them
    ShowWindow(panelHwnd, SW_SHOWNORMAL);
}

const workCopy& panelCopy() { return panelWork; }

void optClose() {
    if (HWND h = panelHwnd) {
        // Cleared before the window ends, so a nested call finds null and does not end it twice.
        panelHwnd = nullptr;
        endPopup(h, hwndMain);
    }
    wipeTokens(panelWork);
}

LRESULT CALLBACK panelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r;
    if (msg == WM_SETCURSOR && typedKeyOf(panelWin.hover)) {
        SetCursor(LoadCursorW(nullptr, IDC_IBEAM));  // a field one types into, not a button
        return TRUE;
    }
    if (msg == WM_KEYDOWN && typingDown(hwnd, wp)) return 0;
    if (msg == WM_CHAR && typingChar(hwnd, wchar_t(wp))) return 0;
    const bool mouse = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
    if (mouse) pressAt = layoutPoint(lp, panelWin.dpi), pressDouble = msg == WM_LBUTTONDBLCLK;
    const bool handled = popupMessage(panelWin, hwnd, msg, wp, lp, r);
    if (mouse) pressAt.reset(), pressDouble = false;
    // Every change of the field repaints, and every repaint is a new scene.
    if (msg == msgSceneChanged || msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_DESTROY)
        syncCaret(hwnd, msg == WM_DESTROY);
    if (handled) return r;
    switch (msg) {
    case WM_KEYDOWN:
        onKey(wp);
        return 0;
    case WM_TIMER:
        if (!typedBlink(caret, hwnd, wp)) break;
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
