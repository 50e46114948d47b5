// The options panel's window: opening and placing it, its procedure, and the
// program behind optionsSave.
#include "optionswin.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app.h"
#include "autostart.h"
#include "clipboard.h"
#include "folderpick.h"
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
#include "winstr.h"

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

optView panelView();

bool caretOff = false;  // the blink of the address field's caret is in its dark half

// The press a mouse message is handling, in layout units: where a click
// puts the caret in the address field. None for a press by the keyboard or
// a screen reader.
std::optional<POINT> pressAt;

// A press in the address field gives it the keyboard; a press elsewhere
// takes the keyboard from it to what was pressed, so that typing ends there.
void panelClick(std::string_view id);

popup panelWin{
    .build =
        [] {
            typingFollows(panelWork, panelWin.focus, panelActions);
            return optScene(panelView());
        },
    .click = [](HWND, std::string_view id) { panelClick(id); },
    .setValue =
        [](HWND, std::string_view id, std::string_view value) {
            if (const char* key = typedKeyOf(id)) typingSet(panelWork, value, panelActions, key);
        },
};

void panelClick(std::string_view id) {
    if (typedKeyOf(id)) {
        panelWin.focus = id;
        typingFollows(panelWork, panelWin.focus, panelActions);
        if (pressAt) typingClick(panelWork, pressAt->x, panelActions);
        return;
    }
    if (typedKeyOf(panelWin.focus)) panelWin.focus = id;
    optClick(id, panelWork, panelActions);
}

optView panelView() {
    return {&panelWork, panelWin.hover, panelActions.updStatus(), uintptr_t(icons.big), panelWin.focus, panelWin.cues,
            panelWin.tip, caretOff};
}

void onKey(WPARAM key) {
    if (key == VK_ESCAPE) optClick("cancel", panelWork, panelActions);
    if (key == VK_RETURN) optClick("save", panelWork, panelActions);
}

// ================================================================ typing

// Keys the address field takes while it is typed in; the rest (Tab,
// Escape, the arrows up and down) stay the panel's. Space and Enter are not
// presses there: a space comes as a character, Enter saves.
bool typingDown(HWND hwnd, WPARAM vk) {
    static const struct {
        WPARAM vk;
        typedKey key;
    } keys[] = {{VK_LEFT, typedKey::left}, {VK_RIGHT, typedKey::right}, {VK_HOME, typedKey::home},
                {VK_END, typedKey::end},   {VK_DELETE, typedKey::del}};
    typingFollows(panelWork, panelWin.focus, panelActions);
    if (!panelWork.urlTyping) return false;
    if (vk == VK_RETURN) {
        popupPress(panelWin, hwnd, "save");
        return true;
    }
    for (const auto& k : keys)
        if (k.vk == vk) {
            // Shift with an arrow, Home or End selects, as in Windows' own fields.
            typingKey(panelWork, k.key, panelActions, GetKeyState(VK_SHIFT) < 0);
            invalidate(hwnd);
            return true;
        }
    return vk == VK_SPACE;
}

// A character from the keyboard (UTF-16, a pair of surrogates in two
// messages), or the control characters Windows' edit fields take:
// Ctrl+A, Ctrl+C, Ctrl+V and Backspace.
wchar_t highSurrogate = 0;

bool typingChar(HWND hwnd, wchar_t ch) {
    static const struct {
        wchar_t ch;
        typedKey key;
    } controls[] = {{0x01, typedKey::selectAll}, {0x03, typedKey::copy}, {0x16, typedKey::paste},
                    {0x08, typedKey::backspace}};
    typingFollows(panelWork, panelWin.focus, panelActions);
    if (!panelWork.urlTyping) return false;
    const wchar_t high = std::exchange(highSurrogate, 0);
    if (ch >= 0xD800 && ch < 0xDC00) {
        highSurrogate = ch;
        return true;
    }
    bool used = false;
    for (const auto& c : controls)
        if (c.ch == ch) used = typingKey(panelWork, c.key, panelActions);
    if (ch >= 0xDC00 && ch < 0xE000) {
        if (high) used = typingText(panelWork, u8(std::wstring{high, ch}), panelActions);
    } else if (ch >= 0x20 && ch != 0x7F) {
        used = typingText(panelWork, u8(std::wstring(1, ch)), panelActions);
    }
    if (used) invalidate(hwnd);
    return true;
}

// A system caret where the panel draws its own, never shown: the magnifier
// and screen readers find the insertion point through it, as they do in
// Windows' own fields. It lives while the panel has the focus and a field
// is typed in.
bool caretMade = false;

// The drawn caret blinks at the user's rate (none when set to not blink);
// each change of the text or of the caret's place shows it again at once,
// as typing does in Windows' own fields.
constexpr UINT_PTR blinkTimer = 0x7A12;
// What every change of the field moves: the caret, the selection's anchor or
// the text's length. None while no caret is made.
struct caretMark {
    size_t caret, anchor, size;
    bool operator==(const caretMark&) const = default;
};
std::optional<caretMark> caretWas;

void syncCaret(HWND hwnd, bool gone) {
    const std::optional<area> at =
        !gone && GetFocus() == hwnd ? typingCaret(panelWork, panelActions) : std::optional<area>();
    if (!at) {
        if (caretMade) DestroyCaret();
        caretMade = caretOff = false;
        KillTimer(hwnd, blinkTimer);
        caretWas.reset();
        return;
    }
    const double k = scaleOf(panelWin.dpi);
    if (!caretMade) caretMade = CreateCaret(hwnd, nullptr, std::max(1, S(at->w, k)), S(at->h, k)) != FALSE;
    if (caretMade) SetCaretPos(S(at->x, k), S(at->y, k));
    const lineEdit& e = panelWork.urlTyping->edit;
    const caretMark now{e.caret, e.anchor, e.text.size()};
    if (now == caretWas) return;
    caretWas = now;
    const UINT rate = GetCaretBlinkTime();
    if (caretOff) {
        caretOff = false;
        invalidate(hwnd);
    }
    if (rate > 0 && rate != INFINITE)
        SetTimer(hwnd, blinkTimer, rate, nullptr);
    else
        KillTimer(hwnd, blinkTimer);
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
        statusLine s = updStatus(releaseCheck);
        return updRowState{s.text, s.colour, updAvail(releaseCheck)};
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

void optClose() {
    if (HWND h = panelHwnd) {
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
    if (mouse) pressAt = layoutPoint(lp, panelWin.dpi);
    const bool handled = popupMessage(panelWin, hwnd, msg, wp, lp, r);
    if (mouse) pressAt.reset();
    // Every change of the field repaints, and every repaint is a new scene.
    if (msg == msgSceneChanged || msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_DESTROY)
        syncCaret(hwnd, msg == WM_DESTROY);
    if (handled) return r;
    switch (msg) {
    case WM_KEYDOWN:
        onKey(wp);
        return 0;
    case WM_TIMER:
        if (wp != blinkTimer) break;
        caretOff = !caretOff;
        invalidate(hwnd);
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
