// One description of a window per snapshot. The program paints its windows
// itself, so Windows knows nothing of what is in them; each window therefore
// builds a scene from its snapshot: the list of its elements, each with a
// stable id, a rectangle in layout units, what a screen reader is told of it
// (role, name, value, description, state, the group it belongs to), what a
// press runs, what the mouse does over it, and how it is drawn. The painter
// draws the scene, one hit test answers what lies under the mouse, the
// keyboard moves over the elements with an action, and the Windows layer
// serves the same elements to screen readers as a tree (src/win/accserver.h);
// events come from comparing two scenes by id.
//
// Elements stand in reading order, which is also the order they are drawn
// in; a group comes before its members, which follow it without a gap.
//
// Sections: elements · scenes · frame · painting · hit test · changes · keyboard focus
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "lang.h"
#include "texts.h"

// ================================================================ elements

// The roles in use; the Windows layer maps them to ROLE_SYSTEM_* values.
enum class accRole {
    pushButton,   // title and footer buttons, "Speichern", "Einfügen", …
    checkBox,     // switches
    radioButton,  // the options of a choice
    pageTab,      // the statistics window's tabs and ranges
    pageTabList,  // the row of tabs, the row of ranges
    grouping,     // a choice (named by its row label), a field with its buttons
    titleBar,     // the band at the top with the window's name and its buttons
    statusBar,    // the main window's footer: the status line as its value, and its buttons
    progressBar,  // a limit card: name = label, value = "38 %"
    staticText,   // status line, headings, notes, the footer, a tile
    graphic,      // the statistics chart; its bars and lines are its members
    text,         // a field; read-only where the state says so
    toggleButton, // a button that stays pressed while it is on: the pin
};

// States, as bits. The first five are spoken; the others only change how an
// element looks.
enum : unsigned {
    accChecked = 1u << 0,   // a switch that is on, the chosen option, the pin while on top
    accSelected = 1u << 1,  // the chosen option, tab or range
    accFocused = 1u << 2,   // the element with the keyboard focus
    accReadOnly = 1u << 3,  // a field the user cannot type into
    accDisabled = 1u << 4,  // drawn but not usable (a field of an unchosen source)
    stHot = 1u << 8,        // under the mouse
    stTip = 1u << 9,        // its tooltip shows
};
constexpr unsigned spokenStates = accChecked | accSelected | accReadOnly | accDisabled;

// What the mouse does over an element that has no action (one with an
// action always lights up under the mouse, shows the hand and takes the
// press). hover: it lights up or shows its tooltip, and still drags the
// window; track: it follows the mouse point (a chart) and does not drag.
enum class mouseUse { none, hover, track };

// The three texts of an element a screen reader is told.
enum class textField { name, value, description };

struct elem;
// Draws an element from its own fields (name, value, state, box) and what
// its builder bound to it.
using drawFn = std::function<void(canvas& c, const elem& e)>;

struct elem {
    // Stable within its window and never made of translated text (the same
    // in every language): "pin", "card:session", "seg:interval:1", "tab0".
    std::string id;
    accRole role = accRole::staticText;
    std::string name;         // what the element is called: a label, a button's text; never empty
    std::string value;        // a card's "38 %", a field's shown text, a tile's value
    std::string description;  // a card's reset line and forecast, a chart's summary
    double pct = -1;          // a card's level, 0 to 100 (its range value); below 0 for none known
    // Name, value and description are the spoken forms (lang.h), in words;
    // what the painter draws of them, where the screen's short form differs
    // ("2 Std. 14 Min." for "2 Stunden 14 Minuten"), stands here by
    // textField. Empty: the spoken text is drawn as it is.
    std::string shown[3];
    unsigned state = 0;
    area box{};          // layout units from the window's top-left corner
    std::string parent;  // id of the group it belongs to; empty: the window itself
    // The area id a press on the element runs; empty for elements that do
    // nothing (a click there drags the window).
    std::string action;
    mouseUse mouse = mouseUse::none;
    drawFn draw;     // nothing for elements their group draws
    drawFn after;    // a group's: drawn once its members are
    drawFn tooltip;  // drawn over everything while stTip is set
    // The tooltip waits for the mouse to rest (icon-only buttons); without
    // it the tooltip shows as soon as the mouse is over the element.
    bool tipLater = false;
};

// An element of a role and name over a box, with an action or none.
elem element(std::string id, accRole role, std::string name, const area& box, std::string action = {});
elem element(std::string id, accRole role, twoForms name, const area& box, std::string action = {});

// A text of e as it is spoken, and as the painter draws it.
void setText(elem& e, textField f, twoForms t);
const std::string& shownText(const elem& e, textField f);
inline const std::string& shownName(const elem& e) { return shownText(e, textField::name); }
inline const std::string& shownValue(const elem& e) { return shownText(e, textField::value); }
inline const std::string& shownDescription(const elem& e) { return shownText(e, textField::description); }

// A part of an element's picture as its drawing function takes it: where it
// lies from the corner of the element's box, worked out once where the scene
// is built (from the window's numbers), and where it lies once the box is
// wherever it is.
inline area partOf(const area& box, const area& at) { return {at.x - box.x, at.y - box.y, at.w, at.h}; }
inline area placed(const area& box, const area& part) { return {box.x + part.x, box.y + part.y, part.w, part.h}; }

// ================================================================ scenes

struct scene {
    int w = 0, h = 0;  // the window's size in layout units
    std::vector<elem> elems;
    bool cues = false;  // focus cues show: the ring around the focused element
};

// The element with that id, or nullptr.
const elem* sceneFind(const scene& s, std::string_view id);
// Its index in s.elems, or -1.
int sceneIndex(const scene& s, std::string_view id);
// The indices of the members of a group, in order; "" gives the window's own.
std::vector<int> membersOf(const scene& s, std::string_view parent);

// What the window's snapshot says about the mouse and the keyboard, set on
// the elements as states: the hovered element gets stHot (and stTip where it
// has a tooltip that shows now: at once, or for a tipLater one when its id
// is tip), the element with the focus accFocused. Builders call it last.
void sceneMark(scene& s, std::string_view hover, std::string_view focus, std::string_view tip, bool cues);

// ================================================================ frame

// What every window's close button is called.
constexpr txt<0> closeName = "Schlie\u00dfen";

// The band every window opens with, and where its parts go from its corner.
struct bandStyle {
    int h;                          // the band's height; the accent rule lies under it
    int iconX, iconY, iconSize;     // the program icon
    area text;                      // the window's name
    double pt;                      // its size, bold
};
// The band of the options panel and the statistics window, with room for
// textW units of the window's name.
bandStyle popupBand(int textW);
// The title bar: drawn as the whole window's background, the band, the icon
// and the window's name; once its buttons are drawn, the accent rule under
// it. Named by the name it shows. A named profile's name (profile) follows
// the window's name, dimmed, where both fit in the band's text box, and
// stands alone in it where they do not; the bar is then named "name · profile".
elem titleBar(twoForms name, int w, int h, uintptr_t icon, const bandStyle& b, std::string_view profile = {});
// Where the close button of the options panel and the statistics window
// lies in the title bar of a window w units wide.
area closeBox(int w);
// That close button, in a window w x h: red under the mouse, its name in a
// tooltip once the mouse rests on it.
elem closeButton(int w, int h);

// ================================================================ painting

// Draws every element in order (a group's `after` once its members are
// drawn), then the focus ring while cues show, then the tooltips.
void paintScene(canvas& c, const scene& s);

// The focus ring: a frame of 2 units, 1 unit outside the element all round,
// kept inside the window, in the ring colour of the palette on show
// (canvas::ring), which stands out at 3 : 1 from all it is drawn over.
void focusRing(canvas& c, const scene& s, const elem& e);

// The tooltip of an icon-only button: its name, below the button or above
// it where the window ends first, shown once the mouse rests on it.
void nameTip(canvas& c, const elem& e, int windowW, int windowH);
void nameTipOf(elem& e, int windowW, int windowH);
// A tooltip of lines below the box b, or above it where the window ends first.
void boxTip(canvas& c, const area& b, std::span<const std::string> lines, int windowW, int windowH);

// A line of parts joined by " · " in a box w wide (see lineForms): the
// first form that fits, else the shortest, which the renderer cuts.
std::string fittingForm(const canvas& c, std::span<const linePart> parts, int w, const fontKey& f);
// Draws such a line in the box a.
void fittedLine(canvas& c, std::span<const linePart> parts, const area& a, const fontKey& f, uint32_t colour);
// Under the mouse, e shows the whole line in a tooltip, a part a line,
// where it does not fit a; its spoken text stays whole anyway.
void wholeLineTip(elem& e, std::vector<linePart> parts, const area& a, const fontKey& f, int windowW, int windowH);

// ================================================================ hit test

// The element under (x, y), layout units from the window's top-left corner,
// in a fixed order of priority: the first element with an action whose box
// holds the point, else the first one the mouse hovers or tracks there;
// nullptr elsewhere ("caption": the window is dragged from there).
const elem* sceneHit(const scene& s, int x, int y);
// The action of that element, else "caption".
std::string_view hitAction(const scene& s, int x, int y);

// ================================================================ changes

// What a screen reader is told when the scene changes, found by comparing
// the two scenes by id: a spoken state that changed (a switch toggled, an
// option chosen), an element newly selected, a new value or name, members
// added to or gone from a group (its id, "" for the window), and the
// element with the focus when that is another one than before.
enum class change { reorder, state, selection, value, name, focus };
struct sceneEvent {
    change what;
    std::string id;
    bool operator==(const sceneEvent&) const = default;
};
std::vector<sceneEvent> sceneDiff(const scene& before, const scene& now);

// ================================================================ keyboard focus

enum class accKey { tab, left, right, up, down, space, enter, other };

struct focusStep {
    std::string focus;  // id of the element with the focus afterwards; empty = none
    std::string press;  // an action to run as a click; empty = none
    bool handled = false;
};

// One key press over a scene with the focus on the element of that id
// (empty: none yet). Tab and Shift+Tab move over the elements with an action
// in reading order, wrapping around; the options of a choice and the tabs of
// a row are one stop, entered at the selected one, and the arrows move
// inside it, selecting as they go; Space and Enter press the focused element.
focusStep focusKey(const scene& s, std::string_view focus, accKey k, bool shift);
