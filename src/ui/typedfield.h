// A one-line field that takes the keyboard, alike in every window that has
// one (the options panel's address and folder, the new profile's name): the
// keys it takes, what they do to its line editor and the clipboard, and how
// it is drawn while it is typed in. The windows keep the text (a `typing`)
// and say what a paste puts in; the rest is here once.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "canvas.h"
#include "optionsedit.h"

enum class typedKey {
    left, right, home, end, backspace, del, selectAll, copy, paste,
    wordLeft, wordRight, wordBackspace, wordDel, cut, undo,
};

// A key in a field being typed in: the line editor's edits (extend, Shift
// held, makes the moves select); copy puts the selection on the clipboard
// through setClip, cut too and removes it; paste runs paste, which inserts
// what the field takes of the clipboard's text. The caller scrolls.
void typedPress(lineEdit& e, typedKey k, bool extend, const std::function<void(const std::string&)>& setClip,
                const std::function<void()>& paste);

// The field's look: a box fieldH high, its text pad in from the left, the
// caret and the selection caretDy below the box's top and caretH high.
inline constexpr int typedH = 30, typedPad = 12, typedCaretDy = 7, typedCaretH = 16;
fontKey typedFont();
// The width the text of a field w wide shows.
constexpr int typedTextW(int w) { return w - 2 * typedPad; }
// Draws the field at box while it is typed in: its surface, the selection
// behind the text, the text from where its view starts (t.first), and the
// caret unless its blink is dark.
void drawTyped(canvas& c, const area& box, const typing& t, bool caretOff);
// The same from the values a scene element keeps: text, first, caret and
// the selection's ends.
void drawTyped(canvas& c, const area& box, std::string_view text, size_t first, size_t caret, size_t from, size_t to,
               bool caretOff);
// The caret of a field at box, in the units of box, as drawTyped draws it.
area typedCaretAt(const area& box, const typing& t, const measureFn& m);
