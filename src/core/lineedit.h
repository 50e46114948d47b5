// A one-line field that takes the keyboard: its text, a caret between
// characters and a selection from an anchor to the caret (Shift with the
// arrows, Home and End, word by word with Ctrl; all of it with Ctrl+A; a
// word by a double click), and one step of undo. Pure: the window turns
// keys, characters and clicks into these calls and draws the caret where
// the caret is. Every offset lies on a UTF-8 character boundary, so a caret
// never splits a character and Backspace removes a whole one.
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
    // Ctrl+Z: the field as it was before the last edit. A run of characters
    // typed one after another is one edit, as in Windows' own fields.
    std::string undoText;
    size_t undoCaret = 0, undoAnchor = 0;
    bool canUndo = false;
    bool typingRun = false;  // the last edit typed one character at the caret
};

// The selection's bytes [selFrom, selTo); empty when there is none.
inline size_t selFrom(const lineEdit& e) { return e.anchor < e.caret ? e.anchor : e.caret; }
inline size_t selTo(const lineEdit& e) { return e.anchor < e.caret ? e.caret : e.anchor; }
inline bool hasSelection(const lineEdit& e) { return e.anchor != e.caret; }

// A field holding text with the caret at its end, as a click into it leaves it.
lineEdit editOf(std::string text, size_t cap = 2048);

enum class editKey {
    left, right, home, end, backspace, del, selectAll,
    wordLeft, wordRight, wordBackspace, wordDel,  // with Ctrl
    undo,
};
// Arrows, Home and End move the caret and end the selection (an arrow to the
// selection's side, as Windows' edit fields do); with extend (Shift held)
// they move the caret and keep the anchor, so the selection grows or
// shrinks. Ctrl+Left and Ctrl+Right go by runs: of word characters
// (letters, digits, any character beyond ASCII), or of the others, so that
// "http", "://", "ha", "." and "lan" are the steps through an address, with
// the blanks after a run going with it. Backspace and Delete
// remove the character beside the caret, Ctrl with them the way to where
// Ctrl+Left or Ctrl+Right would go; with a selection, all four remove it.
// Undo puts the field back as it was before the last edit, and a second
// undo takes that back.
void editPress(lineEdit& e, editKey k, bool extend = false);
// Typed or pasted text in place of the selection, or at the caret. Control
// characters (a pasted line break, a tab) are left out.
void editInsert(lineEdit& e, std::string_view s);
// What Ctrl+C copies: the selection, nothing without one.
std::string editCopy(const lineEdit& e);
// Ctrl+X: the selection removed and given back; nothing without one.
std::string editCut(lineEdit& e);
// A double click: selects the word at the caret, or the run of other
// characters there (the "://" of an address), as Windows' fields do.
void editSelectWord(lineEdit& e);
// Overwrites the text and what undo keeps of it, and empties both.
void editWipe(lineEdit& e);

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
