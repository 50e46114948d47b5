// A one-line field that takes the keyboard: its text, a caret between
// characters and a selection from an anchor to the caret (Shift with the
// arrows, Home and End; all of it with Ctrl+A). Pure: the window turns keys and characters into these calls and
// draws the caret where caretX says. Every offset lies on a UTF-8 character
// boundary, so a caret never splits a character and Backspace removes a
// whole one.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct lineEdit {
    std::string text;
    size_t caret = 0;   // byte offset into text
    size_t anchor = 0;  // where the selection started; none while it equals caret
    size_t cap = 2048;  // bytes the field holds at most; a longer insert is cut at a character
};

// The selection's bytes [selFrom, selTo); empty when there is none.
inline size_t selFrom(const lineEdit& e) { return e.anchor < e.caret ? e.anchor : e.caret; }
inline size_t selTo(const lineEdit& e) { return e.anchor < e.caret ? e.caret : e.anchor; }
inline bool hasSelection(const lineEdit& e) { return e.anchor != e.caret; }

// A field holding text with the caret at its end, as a click into it leaves it.
lineEdit editOf(std::string text, size_t cap = 2048);

enum class editKey { left, right, home, end, backspace, del, selectAll };
// Arrows, Home and End move the caret and end the selection (an arrow to the
// selection's side, as Windows' edit fields do); with extend (Shift held)
// they move the caret and keep the anchor, so the selection grows or
// shrinks. Backspace and Delete remove the character beside the caret, or
// the selection.
void editPress(lineEdit& e, editKey k, bool extend = false);
// Typed or pasted text in place of the selection, or at the caret. Control
// characters (a pasted line break, a tab) are left out.
void editInsert(lineEdit& e, std::string_view s);
// What Ctrl+C copies: the selection, nothing without one.
std::string editCopy(const lineEdit& e);

// ================================================================ view

// How wide a piece of the field's text is drawn, in the units of the field.
using widthFn = std::function<int(std::string_view)>;
// The byte the field starts showing at, `width` wide, so that the caret is
// in view: what it showed before (first) while the caret stays inside it,
// else the least scrolling that brings the caret back; and never more
// scrolled than the text needs, so that a shortened text comes back into
// view. A few measures of the field's text, whatever its length.
size_t editScroll(const lineEdit& e, size_t first, int width, const widthFn& w);
// A click x units right of where the field starts showing (first): the
// caret at the character boundary nearest to it, the selection ended.
void editClick(lineEdit& e, size_t first, int x, const widthFn& w);
