// A typed field's keys, characters and caret on Windows.
#include "typedinput.h"

#include <algorithm>
#include <utility>

#include "popup.h"
#include "winstr.h"

// The table is searched top down and the first row whose key and modifiers both match is run
// through t.key; with no match the function returns false and the key stays the window's.
bool typedKeyDown(WPARAM vk, const typedTarget& t) {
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
    const bool shiftDown = GetKeyState(VK_SHIFT) < 0;
    const int held = (GetKeyState(VK_CONTROL) < 0 ? ctrl : none) | (shiftDown ? shift : none);
    for (const auto& k : keys) {
        // Shift is masked out for the moves only, since there it extends the selection instead of
        // naming another command. Ctrl+Shift+Left is held 3, need 1, so wordLeft runs with extend
        // true; Shift+Delete keeps need 2 and cuts; Ctrl+Shift+Delete keeps 3 and matches no row.
        const int need = selects(k.key) ? held & ~shift : held;
        if (k.vk != vk || need != k.mods) continue;
        t.key(k.key, selects(k.key) && shiftDown);
        return true;
    }
    return false;
}

void typedChar(wchar_t ch, wchar_t& high, const typedTarget& t) {
    static const struct {
        wchar_t ch;
        typedKey key;
    } controls[] = {{0x01, typedKey::selectAll}, {0x03, typedKey::copy},      {0x16, typedKey::paste},
                    {0x18, typedKey::cut},       {0x1A, typedKey::undo},      {0x08, typedKey::backspace},
                    {0x7F, typedKey::wordBackspace}};
    // Taken out and cleared at every call, so a first half not followed at once by its second half
    // is dropped. U+1F600 comes as D83D, kept in high, then DE00, which joins it.
    const wchar_t first = std::exchange(high, 0);
    if (ch >= 0xD800 && ch < 0xDC00) {
        high = ch;
        return;
    }
    for (const auto& c : controls)
        if (c.ch == ch) {
            const bool word = c.key == typedKey::backspace && GetKeyState(VK_CONTROL) < 0;
            t.key(word ? typedKey::wordBackspace : c.key, false);
        }
    if (ch >= 0xDC00 && ch < 0xE000) {
        if (first) t.text(u8(std::wstring{first, ch}));
    } else if (ch >= 0x20 && ch != 0x7F) {
        t.text(u8(std::wstring(1, ch)));
    }
}

void typedCaretSync(typedCaret& c, HWND hwnd, int dpi, const std::optional<area>& at, const lineEdit* e, bool gone) {
    if (gone || !at || !e || GetFocus() != hwnd) {
        if (c.made) DestroyCaret();
        c.made = c.off = false;
        KillTimer(hwnd, c.timer);
        c.was.reset();
        return;
    }
    const double k = scaleOf(dpi);
    // The width is at least 1, because CreateCaret takes 0 as the system's border width. A failed
    // creation is tried again at the next sync.
    if (!c.made) c.made = CreateCaret(hwnd, nullptr, std::max(1, S(at->w, k)), S(at->h, k)) != FALSE;
    if (c.made) SetCaretPos(S(at->x, k), S(at->y, k));
    const std::array<size_t, 3> now{e->caret, e->anchor, e->text.size()};
    // A new scene with caret, anchor and length unchanged ends here, so that repaints don't keep
    // restarting the blink.
    if (now == c.was) return;
    c.was = now;
    const UINT rate = GetCaretBlinkTime();
    if (c.off) {
        c.off = false;
        invalidate(hwnd);
    }
    if (rate > 0 && rate != INFINITE)
        SetTimer(hwnd, c.timer, rate, nullptr);
    else
        KillTimer(hwnd, c.timer);
}

bool typedBlink(typedCaret& c, HWND hwnd, WPARAM timer) {
    if (timer != c.timer) return false;
    c.off = !c.off;
    invalidate(hwnd);
    return true;
}
