// Moving the keyboard focus over a window's elements and drawing its ring.
// The element lists themselves are built next to each window's painter
// (mainwindow.cpp, compact.cpp, optionspanel.cpp, statswindow.cpp), where
// the geometry they share is at hand.
#include "access.h"

namespace {

constexpr size_t none = size_t(-1);

size_t indexOf(std::span<const accElem> es, std::string_view focus) {
    if (focus.empty()) return none;
    for (size_t i = 0; i < es.size(); ++i)
        if (es[i].action == focus) return i;
    return none;
}

// The element Tab lands on for the stop that starts at i: a group's
// selected element, else its first.
size_t entry(std::span<const accElem> es, size_t i) {
    if (es[i].group == 0) return i;
    for (size_t j = 0; j < es.size(); ++j)
        if (es[j].group == es[i].group && !es[j].action.empty() && (es[j].state & accSelected)) return j;
    return i;
}

// Whether i starts a stop: it has an action, and it is not a later member
// of a group already met in reading order.
bool startsStop(std::span<const accElem> es, size_t i) {
    if (es[i].action.empty()) return false;
    if (es[i].group == 0) return true;
    for (size_t j = 0; j < i; ++j)
        if (es[j].group == es[i].group && !es[j].action.empty()) return false;
    return true;
}

// The element that starts the stop of i.
size_t stopOf(std::span<const accElem> es, size_t i) {
    if (es[i].group == 0) return i;
    for (size_t j = 0; j < i; ++j)
        if (es[j].group == es[i].group && !es[j].action.empty()) return j;
    return i;
}

focusStep tabKey(std::span<const accElem> es, size_t at, bool back) {
    const size_t n = es.size();
    // Start from the current stop, or just outside the list.
    size_t s = at == none ? (back ? 0 : n - 1) : stopOf(es, at);
    for (size_t k = 0; k < n; ++k) {
        s = back ? (s + n - 1) % n : (s + 1) % n;
        if (startsStop(es, s)) return {es[entry(es, s)].action, "", true};
    }
    return {at == none ? "" : es[at].action, "", false};
}

// The next member of the group of at in reading order, wrapping around.
focusStep arrowKey(std::span<const accElem> es, size_t at, bool back) {
    const size_t n = es.size();
    size_t j = at;
    for (size_t k = 0; k < n; ++k) {
        j = back ? (j + n - 1) % n : (j + 1) % n;
        if (es[j].group == es[at].group && !es[j].action.empty()) break;
    }
    // Moving selects, as a click would.
    return {es[j].action, es[j].action, true};
}

}  // namespace

accElem accAt(accRole role, std::string name, const area& a, std::string action) {
    accElem e;
    e.role = role;
    e.name = std::move(name);
    e.x = a.x, e.y = a.y, e.w = a.w, e.h = a.h;
    e.action = std::move(action);
    return e;
}

std::vector<accElem> accOf(const scene& s) {
    std::vector<accElem> out;
    for (const elem& e : s.elems) {
        accElem a = accAt(e.role, e.name, e.box, e.action);
        a.value = e.value;
        a.description = e.description;
        a.state = e.state & (spokenStates | accFocused);
        // The options of a choice and the tabs of a row are one stop.
        if ((e.role == accRole::radioButton || e.role == accRole::pageTab) && !e.parent.empty())
            a.group = sceneIndex(s, e.parent) + 1;
        out.push_back(std::move(a));
    }
    return out;
}

accDiff accCompare(std::span<const accElem> before, std::span<const accElem> now) {
    accDiff d;
    d.reordered = before.size() != now.size();
    for (size_t i = 0; i < now.size() && !d.reordered; ++i) d.reordered = before[i].role != now[i].role;
    if (d.reordered) return d;
    for (size_t i = 0; i < now.size(); ++i) {
        if (before[i].name != now[i].name) d.names.push_back(i);
        if (before[i].value != now[i].value) d.values.push_back(i);
    }
    return d;
}

void markFocus(std::vector<accElem>& elems, std::string_view focus) {
    if (focus.empty()) return;
    for (accElem& e : elems)
        if (e.action == focus) e.state |= accFocused;
}

focusStep focusKey(std::span<const accElem> elems, std::string_view focus, accKey k, bool shift) {
    const size_t at = indexOf(elems, focus);
    const std::string kept = at == none ? "" : elems[at].action;
    switch (k) {
    case accKey::tab: return elems.empty() ? focusStep{} : tabKey(elems, at, shift);
    case accKey::left:
    case accKey::up:
    case accKey::right:
    case accKey::down:
        if (at == none || elems[at].group == 0) return {kept, "", false};
        return arrowKey(elems, at, k == accKey::left || k == accKey::up);
    case accKey::space:
    case accKey::enter:
        if (at == none) return {"", "", false};
        return {kept, kept, true};
    case accKey::other: break;
    }
    return {kept, "", false};
}

void focusRing(canvas& c, std::span<const accElem> elems, std::string_view focus) {
    const size_t at = indexOf(elems, focus);
    if (at == none) return;
    const accElem& e = elems[at];
    c.outline(e.x, e.y, e.w, e.h, 2, colAccent);
}
