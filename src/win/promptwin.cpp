// The new profile's name window: opening, its procedure, the typed name and
// starting the new profile's copy.
#include "promptwin.h"

#include <optional>
#include <string>

#include "app.h"
#include "clipboard.h"
#include "exepath.h"
#include "mainwin.h"
#include "popup.h"
#include "profile.h"
#include "profileprompt.h"
#include "typedinput.h"
#include "winstr.h"
#include "wipe.h"

HWND promptHwnd = nullptr;

namespace {

promptState prompt;
constexpr UINT_PTR blinkTimer = 0x7A13;
typedCaret caret{blinkTimer};
wchar_t highSurrogate = 0;

void pressed(HWND hwnd, std::string_view id);

// Where the press a mouse message is handling lies, in layout units: where
// a click puts the caret in the name. None for the keyboard's presses.
std::optional<POINT> pressAt;

popup promptWin{
    .build =
        [] {
            return promptScene({&prompt, promptWin.hover, promptWin.focus, promptWin.tip, promptWin.cues,
                                uintptr_t(icons.big), caret.off});
        },
    .click = pressed,
    .setValue =
        [](HWND hwnd, std::string_view id, std::string_view value) {
            if (id != promptField) return;
            editPress(prompt.name.edit, editKey::selectAll);
            editInsert(prompt.name.edit, value);
            invalidate(hwnd);
        },
};

// The name's text measured as the window paints it: on its DC, at its DPI.
int measured(std::string_view s, const fontKey& f) {
    HDC dc = GetDC(promptHwnd);
    if (!dc) return 0;
    const int w = dcMeasure(dc, promptWin.dpi)(s, f);
    ReleaseDC(promptHwnd, dc);
    return w;
}

// The new profile's copy of this exe, which makes its folder, or raises its
// window when that profile runs already. The handles are not needed.
void startProfile(const std::string& name) {
    const std::wstring exe = exePath();
    if (exe.empty()) return;
    std::wstring cmd = u16(startCommand(u8(exe), name));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

void pressed(HWND hwnd, std::string_view id) {
    if (id == promptField) {
        popupFocus(promptWin, hwnd, promptField);
        if (pressAt) promptClick(prompt, popupScene(promptWin), pressAt->x, measured);
        return;
    }
    if (id == "start") {
        if (const std::optional<std::string> name = promptName(prompt)) {
            startProfile(*name);
            promptClose();
        } else {
            popupFocus(promptWin, hwnd, promptField);  // to mend the name
        }
    } else if (id == "cancel" || id == "close") {
        promptClose();
    }
}

typedTarget typingInto(HWND hwnd) {
    auto edited = [hwnd] {
        promptEdited(prompt, measured);
        invalidate(hwnd);
    };
    return {[edited](typedKey k, bool extend) {
                typedPress(prompt.name.edit, k, extend, [](const std::string& s) { setClipboardText(promptHwnd, s); },
                           [] {
                               std::string clip = clipboardText();
                               editInsert(prompt.name.edit, trimBlank(clip));
                               secureWipe(clip);  // whatever else the clipboard held
                           });
                edited();
            },
            [edited](const std::string& s) {
                editInsert(prompt.name.edit, s);
                edited();
            }};
}

// Enter starts and Escape cancels wherever the focus is; the field takes
// its keys while it has the focus.
bool keyDown(HWND hwnd, WPARAM vk) {
    if (vk == VK_RETURN || vk == VK_ESCAPE) {
        popupPress(promptWin, hwnd, vk == VK_RETURN ? "start" : "cancel");
        return true;
    }
    return promptWin.focus == promptField && (typedKeyDown(vk, typingInto(hwnd)) || vk == VK_SPACE);
}

void syncCaret(HWND hwnd, bool gone) {
    const bool typed = promptWin.focus == promptField;
    const std::optional<area> at = typed ? promptCaret(prompt, popupScene(promptWin), measured) : std::nullopt;
    typedCaretSync(caret, hwnd, promptWin.dpi, at, &prompt.name.edit, gone);
}

}  // namespace

void promptClose() {
    if (HWND h = promptHwnd) {
        promptHwnd = nullptr;
        endPopup(h, hwndMain);
    }
}

void promptOpen() {
    if (promptHwnd) {
        bringUp(promptHwnd);
        return;
    }
    prompt = promptState{};
    promptHwnd = createBeside(promptWin, hwndMain, mainDpi(), L"ZeigwerkPrompt", profiled(tr(promptTitle)),
                              WS_EX_TOPMOST, promptW, promptH);
    if (!promptHwnd) return;
    popupFocus(promptWin, promptHwnd, promptField);  // one types the name at once
    attachIcons(icons, promptHwnd);
    ShowWindow(promptHwnd, SW_SHOWNORMAL);
    SetForegroundWindow(promptHwnd);
}

LRESULT CALLBACK promptProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETCURSOR && promptWin.hover == promptField) {
        SetCursor(LoadCursorW(nullptr, IDC_IBEAM));  // a field one types into, not a button
        return TRUE;
    }
    if (msg == WM_KEYDOWN && keyDown(hwnd, wp)) return 0;
    if (msg == WM_CHAR && promptWin.focus == promptField) {
        if (wp != VK_RETURN && wp != VK_ESCAPE) typedChar(wchar_t(wp), highSurrogate, typingInto(hwnd));
        return 0;
    }
    LRESULT r;
    const bool mouse = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
    if (mouse) pressAt = layoutPoint(lp, promptWin.dpi);
    const bool handled = popupMessage(promptWin, hwnd, msg, wp, lp, r);
    if (mouse) pressAt.reset();
    if (msg == msgSceneChanged || msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_DESTROY)
        syncCaret(hwnd, msg == WM_DESTROY);
    if (handled) return r;
    switch (msg) {
    case WM_TIMER:
        if (!typedBlink(caret, hwnd, wp)) break;
        return 0;
    case WM_CLOSE:
        promptClose();
        return 0;
    case WM_DESTROY:
        detachIcons(icons, hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}
