#include "lineedit.h"

#include <algorithm>

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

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

void clearAll(lineEdit& e) {
    e.text.clear();
    e.caret = 0;
    e.all = false;
}

}  // namespace

lineEdit editOf(std::string text, size_t cap) {
    lineEdit e;
    e.cap = cap;
    e.text = std::move(text);
    e.text.resize(cutAt(e.text, cap));
    e.caret = e.text.size();
    return e;
}

void editPress(lineEdit& e, editKey k) {
    e.caret = std::min(e.caret, e.text.size());
    const bool had = e.all;
    if (k != editKey::selectAll) e.all = false;
    switch (k) {
    case editKey::selectAll: e.all = !e.text.empty(); e.caret = e.text.size(); break;
    case editKey::left: e.caret = had ? 0 : prevChar(e.text, e.caret); break;
    case editKey::right: e.caret = had ? e.text.size() : nextChar(e.text, e.caret); break;
    case editKey::home: e.caret = 0; break;
    case editKey::end: e.caret = e.text.size(); break;
    case editKey::backspace:
    case editKey::del: {
        if (had) {
            clearAll(e);
            break;
        }
        const size_t from = k == editKey::backspace ? prevChar(e.text, e.caret) : e.caret;
        const size_t to = k == editKey::backspace ? e.caret : nextChar(e.text, e.caret);
        e.text.erase(from, to - from);
        e.caret = from;
        break;
    }
    }
}

void editInsert(lineEdit& e, std::string_view s) {
    std::string clean;
    for (unsigned char c : s)
        if (c >= 0x20 && c != 0x7F) clean += char(c);
    if (e.all) clearAll(e);
    e.caret = std::min(e.caret, e.text.size());
    const size_t room = e.cap > e.text.size() ? e.cap - e.text.size() : 0;
    clean.resize(cutAt(clean, room));
    e.text.insert(e.caret, clean);
    e.caret += clean.size();
}

std::string editCopy(const lineEdit& e) { return e.all ? e.text : std::string(); }
