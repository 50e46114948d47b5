// The keyboard and the caret of a field being typed in, for every window
// that has one (the options panel, the new profile's name window), as
// Windows' own fields take them: the keys with their modifiers, the
// characters and control characters of WM_CHAR, and a system caret where
// the window draws its own, whose blink follows the user's rate.
#pragma once
#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "typedfield.h"

// What the field does with what it takes. Both run on the window thread.
struct typedTarget {
    std::function<void(typedKey k, bool extend)> key;
    std::function<void(const std::string& utf8)> text;
};

// WM_KEYDOWN of vk while the field is typed in: Shift with an arrow, Home or
// End selects, Ctrl goes word by word, Ctrl+Delete removes a word,
// Shift+Delete cuts, Shift+Insert pastes and Ctrl+Insert copies. True when
// the key was one of these; the rest (Tab, Escape, Enter, the arrows up and
// down) stay the window's.
bool typedKeyDown(WPARAM vk, const typedTarget& t);
// WM_CHAR while the field is typed in: a character (UTF-16, a pair of
// surrogates in two messages, the first kept in high), or the control
// characters Windows' fields take: Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z,
// Backspace, and Ctrl+Backspace, which Windows turns into DEL and Wine into
// Backspace with Ctrl held. Every character is the field's.
void typedChar(wchar_t ch, wchar_t& high, const typedTarget& t);

// A system caret where the window draws its own, never shown: the magnifier
// and screen readers find the insertion point through it. It lives while
// the window has the focus and its field is typed in. The drawn caret
// blinks at the user's rate (none when set to not blink); each change of the
// text or of the caret's place shows it again at once.
struct typedCaret {
    UINT_PTR timer;     // the window's timer for the blink
    bool off = false;   // the blink is in its dark half
    bool made = false;  // the system caret exists
    std::optional<std::array<size_t, 3>> was = {};  // caret, anchor and length at the last sync
};
// After every new scene, focus change and at WM_DESTROY (gone): at is where
// the caret is drawn (layout units at dpi), none while nothing is typed in;
// e the field's editor then. Repaints the window when the caret shows again.
void typedCaretSync(typedCaret& c, HWND hwnd, int dpi, const std::optional<area>& at, const lineEdit* e, bool gone);
// The blink timer's tick: true when it was this caret's timer (the window repaints).
bool typedBlink(typedCaret& c, HWND hwnd, WPARAM timer);
