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
#include "scene.h"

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
// The draw of a scene element of a field being typed in, whose value is
// the text: its surface, the selection behind the text, the text from where
// its view starts (t.first), and the caret unless its blink is dark. The
// view, caret and selection are t's as the scene is made.
drawFn typedDraw(const typing& t, bool caretOff);
// The view of the text of a field w wide moved to keep the caret in it.
void typedScroll(typing& t, int w, const measureFn& m);
// A press at x, in the units of box, in the field at box: the caret to the
// nearest character boundary of the text as the field shows it.
void typedClick(typing& t, const area& box, int x, const measureFn& m);
// The caret of a field at box, in the units of box, as typedDraw draws it.
area typedCaretAt(const area& box, const typing& t, const measureFn& m);
