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
// puts the caret in the address field, and whether it is the second of a
// double click, which takes the word there. None for a press by the
// keyboard or a screen reader.
std::optional<POINT> pressAt;
bool pressDouble = false;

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
    if (const char* key = typedKeyOf(id)) {
        panelWin.focus = id;
        // A click starts typing where it lands; the keyboard's or a screen
        // reader's press selects the whole text.
        if (pressAt) typingClick(panelWork, pressAt->x, panelActions, pressDouble, key);
        typingFollows(panelWork, panelWin.focus, panelActions);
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

// Keys the address field takes while it is typed in, by the modifiers held
// with them, as Windows' own fields take them: Shift with an arrow, Home or
// End selects, Ctrl goes word by word, Ctrl+Delete removes a word,
// Shift+Delete cuts, Shift+Insert pastes and Ctrl+Insert copies. The rest
// (Tab, Escape, the arrows up and down) stay the panel's. Space and Enter
// are not presses there: a space comes as a character, Enter saves.
bool typingDown(HWND hwnd, WPARAM vk) {
    enum : int { none = 0, ctrl = 1, shift = 2 };
    static const struct {
        WPARAM vk;
        int mods;  // Ctrl and Shift as they must be held; for a move, Shift selects instead
        typedKey key;
    } keys[] = {{VK_LEFT, ctrl, typedKey::wordLeft},   {VK_RIGHT, ctrl, typedKey::wordRight},
                {VK_LEFT, none, typedKey::left},       {VK_RIGHT, none, typedKey::right},
                {VK_HOME, none, typedKey::home},       {VK_END, none, typedKey::end},
                {VK_DELETE, ctrl, typedKey::wordDel},  {VK_DELETE, shift, typedKey::cut},
                {VK_DELETE, none, typedKey::del},      {VK_INSERT, shift, typedKey::paste},
                {VK_INSERT, ctrl, typedKey::copy}};
    auto selects = [](typedKey k) {
        return k == typedKey::left || k == typedKey::right || k == typedKey::home || k == typedKey::end ||
               k == typedKey::wordLeft || k == typedKey::wordRight;
    };
    typingFollows(panelWork, panelWin.focus, panelActions);
    if (!panelWork.urlTyping) return false;
    if (vk == VK_RETURN) {
        popupPress(panelWin, hwnd, "save");
        return true;
    }
    const bool shiftDown = GetKeyState(VK_SHIFT) < 0;
    const int held = (GetKeyState(VK_CONTROL) < 0 ? ctrl : none) | (shiftDown ? shift : none);
    for (const auto& k : keys) {
        const int need = selects(k.key) ? held & ~shift : held;
        if (k.vk != vk || need != k.mods) continue;
        typingKey(panelWork, k.key, panelActions, selects(k.key) && shiftDown);
        invalidate(hwnd);
        return true;
    }
    return vk == VK_SPACE;
}

// A character from the keyboard (UTF-16, a pair of surrogates in two
// messages), or the control characters Windows' edit fields take: Ctrl+A,
// Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z, Backspace, and Ctrl+Backspace, which
// Windows turns into DEL and Wine into Backspace with Ctrl held.
wchar_t highSurrogate = 0;

bool typingChar(HWND hwnd, wchar_t ch) {
    static const struct {
        wchar_t ch;
        typedKey key;
    } controls[] = {{0x01, typedKey::selectAll}, {0x03, typedKey::copy},      {0x16, typedKey::paste},
                    {0x18, typedKey::cut},       {0x1A, typedKey::undo},      {0x08, typedKey::backspace},
                    {0x7F, typedKey::wordBackspace}};
    typingFollows(panelWork, panelWin.focus, panelActions);
    if (!panelWork.urlTyping) return false;
    const wchar_t high = std::exchange(highSurrogate, 0);
    if (ch >= 0xD800 && ch < 0xDC00) {
        highSurrogate = ch;
        return true;
    }
    bool used = false;
    for (const auto& c : controls)
        if (c.ch == ch) {
            const bool word = c.key == typedKey::backspace && GetKeyState(VK_CONTROL) < 0;
            used = typingKey(panelWork, word ? typedKey::wordBackspace : c.key, panelActions);
        }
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
