// What a screen reader and the keyboard see of a window. The program paints
// its windows itself, so Windows knows nothing of what is in them; each
// window therefore describes its elements as a flat list in reading order,
// built from the same snapshot and geometry tables that its painter and hit
// function read, so that what is spoken and what can be focused never drift
// from what is drawn and clicked.
//
// The Windows layer serves the list through IAccessible (src/win/accserver.h)
// and moves the keyboard focus with focusKey; the painters draw the focus
// ring from the same list.
//
// Sections: elements · the three windows · changes · keyboard focus
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "scene.h"

// ================================================================ elements

struct accElem {
    accRole role = accRole::staticText;
    std::string name;         // what the element is called: a label, a button's text
    std::string value;        // a card's "38 %", a field's shown text, a tile's value
    std::string description;  // a card's reset line, a chart's summary
    unsigned state = 0;
    int x = 0, y = 0, w = 0, h = 0;  // layout units from the window's top-left corner
    // The area id a press on the element runs (the hit function's id for the
    // element's centre, "caption" never); empty for elements that do nothing.
    // The keyboard focus moves over the elements with an action.
    std::string action;
    // Elements with the same non-zero group (radio options of one choice,
    // the tabs, the ranges) are one stop of Tab; the arrow keys move inside it.
    int group = 0;
};

// An element of a role and name over a, with an action or none; callers set
// the rest.
accElem accAt(accRole role, std::string name, const area& a, std::string action = {});

// ================================================================ the three windows

// A scene's elements as such a list, while the Windows layer still serves lists.
std::vector<accElem> accOf(const scene& s);

// ================================================================ changes

// What changed from one list of a window to the next, for the events a
// screen reader listens to. Elements are known by their place in the list:
// while count and roles stay, the places (in `now`) whose name or value
// changed; otherwise the list as a whole changed (`reordered`) and the two
// lists of places stay empty.
struct accDiff {
    std::vector<size_t> names, values;
    bool reordered = false;
    bool operator==(const accDiff&) const = default;
};
accDiff accCompare(std::span<const accElem> before, std::span<const accElem> now);

// ================================================================ keyboard focus

// Sets accFocused on the element whose action is `focus`; the three
// builders call it with their view's focus.
void markFocus(std::vector<accElem>& elems, std::string_view focus);

// One key press over a window's elements with the focus on the element whose
// action is `focus` (empty: none yet). Tab and Shift+Tab move from stop to
// stop in reading order, wrapping around (a group is one stop: Tab enters it
// at its selected element); arrows move inside a group; Space and Enter
// press the focused element.
focusStep focusKey(std::span<const accElem> elems, std::string_view focus, accKey k, bool shift);

// The focus ring: an outline in the accent colour around the element whose
// action is `focus`; nothing when no element has it.
void focusRing(canvas& c, std::span<const accElem> elems, std::string_view focus);
