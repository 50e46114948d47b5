#include "lineedit.h"

#include "utf8.h"
#include "wipe.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

size_t prevChar(const std::string& s, size_t i) {
    if (i == 0) return 0;
    do --i;
    while (i > 0 && isContinuation(s[i]));
    return i;
}

size_t nextChar(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    do ++i;
    while (i < s.size() && isContinuation(s[i]));
    return i;
}

// The longest prefix of s of at most n bytes that ends on a character.
size_t cutAt(std::string_view s, size_t n) {
    if (n >= s.size()) return s.size();
    while (n > 0 && isContinuation(s[n])) --n;
    return n;
}

// The selection's text removed, the caret and the anchor where it began,
// whichever side the selection was made from.
void removeSelection(lineEdit& e) {
    const size_t from = selFrom(e), to = selTo(e);
    e.text.erase(from, to - from);
    e.caret = e.anchor = from;
}

// What Ctrl+Left and Ctrl+Right go by: runs of word characters (letters,
// digits, "_", and every character beyond ASCII, so "дом" is one word),
// of blanks, and of the other characters ("://", ".").
enum class charClass { word, blank, other };
charClass classAt(const std::string& s, size_t i) {
    const unsigned char c = s[i];
    if (c >= 0x80 || std::isalnum(c) || c == '_') return charClass::word;
    return c == ' ' || c == '\t' ? charClass::blank : charClass::other;
}

// The next stop right of i: past the run there, and the blanks after it.
size_t wordRightOf(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    const charClass k = classAt(s, i);
    while (i < s.size() && classAt(s, i) == k) i = nextChar(s, i);
    while (i < s.size() && classAt(s, i) == charClass::blank) i = nextChar(s, i);
    return i;
}

// The next stop left of i: back over blanks, then the run before them.
size_t wordLeftOf(const std::string& s, size_t i) {
    while (i > 0 && classAt(s, prevChar(s, i)) == charClass::blank) i = prevChar(s, i);
    if (i == 0) return 0;
    const charClass k = classAt(s, prevChar(s, i));
    while (i > 0 && classAt(s, prevChar(s, i)) == k) i = prevChar(s, i);
    return i;
}

// The field as it is now becomes what undo goes back to. The kept copy
// has room for the whole field from the start, so that keeping it never
// moves it and leaves no copy of a mistyped token behind.
void keepForUndo(lineEdit& e) {
    if (e.undoText.capacity() < std::max(e.cap, e.text.size())) {
        secureWipe(e.undoText);
        e.undoText.reserve(std::max(e.cap, e.text.size()));
    }
    e.undoText.assign(e.text);
    e.undoCaret = e.caret;
    e.undoAnchor = e.anchor;
    e.canUndo = true;
}

// Removes [from, to) as one edit; nothing when it is empty.
void removeRange(lineEdit& e, size_t from, size_t to) {
    if (from >= to) return;
    keepForUndo(e);
    e.text.erase(from, to - from);
    e.caret = e.anchor = from;
}

}  // namespace

lineEdit editOf(std::string text, size_t cap) {
    lineEdit e;
    e.cap = cap;
    e.text = std::move(text);
    e.text.resize(cutAt(e.text, cap));
    e.caret = e.anchor = e.text.size();
    return e;
}

void editPress(lineEdit& e, editKey k, bool extend) {
    e.caret = std::min(e.caret, e.text.size());
    e.anchor = std::min(e.anchor, e.text.size());
    e.typingRun = false;
    const bool had = hasSelection(e);
    switch (k) {
    case editKey::selectAll:
        e.anchor = 0;
        e.caret = e.text.size();
        return;
    case editKey::undo:
        if (!e.canUndo) return;
        std::swap(e.text, e.undoText);  // the buffers change hands: nothing is copied
        std::swap(e.caret, e.undoCaret);
        std::swap(e.anchor, e.undoAnchor);
        return;
    case editKey::backspace:
    case editKey::del:
    case editKey::wordBackspace:
    case editKey::wordDel: {
        if (had) return removeRange(e, selFrom(e), selTo(e));
        const size_t to = k == editKey::del       ? nextChar(e.text, e.caret)
                          : k == editKey::wordDel ? wordRightOf(e.text, e.caret)
                                                  : e.caret;
        const size_t from = k == editKey::backspace       ? prevChar(e.text, e.caret)
                            : k == editKey::wordBackspace ? wordLeftOf(e.text, e.caret)
                                                          : e.caret;
        return removeRange(e, from, to);
    }
    case editKey::left: e.caret = had && !extend ? selFrom(e) : prevChar(e.text, e.caret); break;
    case editKey::right: e.caret = had && !extend ? selTo(e) : nextChar(e.text, e.caret); break;
    case editKey::wordLeft: e.caret = wordLeftOf(e.text, had && !extend ? selFrom(e) : e.caret); break;
    case editKey::wordRight: e.caret = wordRightOf(e.text, had && !extend ? selTo(e) : e.caret); break;
    case editKey::home: e.caret = 0; break;
    case editKey::end: e.caret = e.text.size(); break;
    }
    if (!extend) e.anchor = e.caret;
}

void editInsert(lineEdit& e, std::string_view s) {
    std::string clean;
    for (unsigned char c : s)
        if (c >= 0x20 && c != 0x7F) clean += char(c);
    e.caret = std::min(e.caret, e.text.size());
    e.anchor = std::min(e.anchor, e.text.size());
    const bool selected = hasSelection(e);
    const size_t kept = e.text.size() - (selTo(e) - selFrom(e));  // what stays once the selection goes
    const size_t room = e.cap > kept ? e.cap - kept : 0;
    clean.resize(cutAt(clean, room));
    const bool oneChar = !clean.empty() && nextChar(clean, 0) == clean.size();
    if (selected || !clean.empty()) {
        // One character typed after another joins that edit; anything else is an edit of its own.
        if (!(e.typingRun && oneChar && !selected)) keepForUndo(e);
        if (selected) removeSelection(e);
        e.text.insert(e.caret, clean);
        e.caret += clean.size();
        e.anchor = e.caret;
    }
    e.typingRun = oneChar;
    secureWipe(clean);  // a token pasted into the field by mistake leaves no copy behind
}

std::string editCopy(const lineEdit& e) {
    const size_t to = std::min(selTo(e), e.text.size()), from = std::min(selFrom(e), to);
    return e.text.substr(from, to - from);
}

std::string editCut(lineEdit& e) {
    std::string out = editCopy(e);
    if (!out.empty()) editPress(e, editKey::del);
    return out;
}

void editSelectWord(lineEdit& e) {
    const std::string& t = e.text;
    e.typingRun = false;
    size_t at = std::min(e.caret, t.size());
    if (t.empty()) return;
    // The character right of the caret, or the last one at the end.
    if (at == t.size()) at = prevChar(t, at);
    const charClass k = classAt(t, at);
    size_t from = at, to = nextChar(t, at);
    while (from > 0 && classAt(t, prevChar(t, from)) == k) from = prevChar(t, from);
    while (to < t.size() && classAt(t, to) == k) to = nextChar(t, to);
    e.anchor = from;
    e.caret = to;
}

void editWipe(lineEdit& e) {
    secureWipe(e.text);
    secureWipe(e.undoText);
    e.caret = e.anchor = e.undoCaret = e.undoAnchor = 0;
    e.canUndo = e.typingRun = false;
}

// ================================================================ view

namespace {

// The character boundaries of s from `from` to `to`, both included.
std::vector<size_t> boundaries(const std::string& s, size_t from, size_t to) {
    std::vector<size_t> out;
    for (size_t i = from; i < to; i = nextChar(s, i)) out.push_back(i);
    out.push_back(to);
    return out;
}

// The first of the boundaries b (in order) for which ok holds, where ok
// once true stays true; b.size() when it never does.
template <class F>
size_t firstWhere(const std::vector<size_t>& b, F ok) {
    size_t lo = 0, hi = b.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (ok(b[mid]))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace

size_t editScroll(const lineEdit& e, size_t first, int width, const widthFn& w) {
    const std::string& t = e.text;
    const size_t caret = std::min(e.caret, t.size());
    first = std::min(first, caret);
    while (first > 0 && isContinuation(t[first])) --first;
    auto piece = [&](size_t from, size_t to) { return w(std::string_view(t).substr(from, to - from)); };
    if (piece(first, caret) > width) {
        // The caret passed the right edge: the least start that shows it there.
        const std::vector<size_t> b = boundaries(t, first, caret);
        return b[std::min(b.size() - 1, firstWhere(b, [&](size_t at) { return piece(at, caret) <= width; }))];
    }
    // Room to the right: as much of the text before first as then fits.
    const std::vector<size_t> b = boundaries(t, 0, first);
    const size_t k = firstWhere(b, [&](size_t at) { return piece(at, t.size()) <= width; });
    return k < b.size() ? b[k] : first;
}

void editClick(lineEdit& e, size_t first, int x, const widthFn& w) {
    const std::string& t = e.text;
    first = std::min(first, t.size());
    const std::vector<size_t> b = boundaries(t, first, t.size());
    auto at = [&](size_t k) { return w(std::string_view(t).substr(first, b[k] - first)); };
    // The first boundary at or right of x, and the one before it.
    size_t k = firstWhere(b, [&](size_t i) { return w(std::string_view(t).substr(first, i - first)) >= x; });
    if (k == b.size()) k = b.size() - 1;
    if (k > 0 && x - at(k - 1) <= at(k) - x) --k;
    e.caret = e.anchor = b[k];
    e.typingRun = false;
}
