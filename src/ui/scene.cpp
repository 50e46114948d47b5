// Scenes: looking elements up, marking the mouse and the focus, painting,
// the hit test, comparing two scenes and moving the keyboard focus.
//
// Sections: elements · frame · painting · hit test · changes · keyboard focus
#include "scene.h"

#include <algorithm>

#include "profile.h"

// ================================================================ elements

elem element(std::string id, accRole role, std::string name, const area& box, std::string action) {
    elem e;
    e.id = std::move(id);
    e.role = role;
    e.name = std::move(name);
    e.box = box;
    e.action = std::move(action);
    return e;
}

elem element(std::string id, accRole role, twoForms name, const area& box, std::string action) {
    elem e = element(std::move(id), role, std::string(), box, std::move(action));
    setText(e, textField::name, std::move(name));
    return e;
}

void setText(elem& e, textField f, twoForms t) {
    std::string* spoken[] = {&e.name, &e.value, &e.description};
    std::string& shown = e.shown[int(f)];
    shown = t.shown == t.spoken ? std::string() : std::move(t.shown);
    *spoken[int(f)] = std::move(t.spoken);
}

const std::string& shownText(const elem& e, textField f) {
    const std::string* spoken[] = {&e.name, &e.value, &e.description};
    return e.shown[int(f)].empty() ? *spoken[int(f)] : e.shown[int(f)];
}

const elem* sceneFind(const scene& s, std::string_view id) {
    const int i = sceneIndex(s, id);
    return i < 0 ? nullptr : &s.elems[size_t(i)];
}

int sceneIndex(const scene& s, std::string_view id) {
    if (id.empty()) return -1;
    for (size_t i = 0; i < s.elems.size(); ++i)
        if (s.elems[i].id == id) return int(i);
    return -1;
}

std::vector<int> membersOf(const scene& s, std::string_view parent) {
    std::vector<int> out;
    for (size_t i = 0; i < s.elems.size(); ++i)
        if (s.elems[i].parent == parent) out.push_back(int(i));
    return out;
}

void sceneMark(scene& s, std::string_view hover, std::string_view focus, std::string_view tip, bool cues) {
    s.cues = cues;
    for (elem& e : s.elems) {
        if (!hover.empty() && e.id == hover) {
            e.state |= stHot;
            if (e.tooltip && (!e.tipLater || e.id == tip)) e.state |= stTip;
        }
        if (!focus.empty() && e.id == focus && !e.action.empty()) e.state |= accFocused;
    }
}

// ================================================================ frame

elem titleBar(twoForms name, int w, int h, uintptr_t icon, const bandStyle& b, std::string_view profile) {
    const std::string shown = name.shown;
    elem e = element("title", accRole::titleBar,
                     twoForms{profileTitle(name.shown, profile), profileTitle(name.spoken, profile)}, {0, 0, w, b.h});
    e.draw = [w, h, icon, b, shown, profile = std::string(profile)](canvas& c, const elem& x) {
        // The window's background is the window's, wherever the band lies.
        c.rect(0, 0, w, h, colBg);
        c.rect(x.box.x, x.box.y, x.box.w, x.box.h, colBand);
        c.icon(icon, x.box.x + b.iconX, x.box.y + b.iconY, b.iconSize);
        const area t = placed(x.box, b.text);
        if (profile.empty()) {
            c.line(t.x, t.y, t.w, t.h, shown, ui(true, b.pt), colText);
            return;
        }
        // The profile's name is what tells two windows apart, so it is the
        // part that stays when the band is narrow (the compact layout); a
        // long one beside the window's name ends in an ellipsis.
        constexpr int gap = 6, least = 48;
        const int nameW = c.textWidth(shown, ui(true, b.pt)), room = t.w - nameW - gap;
        if (room < least && room < c.textWidth(profile, ui(false, b.pt))) {
            c.line(t.x, t.y, t.w, t.h, profile, ui(true, b.pt), colText);
            return;
        }
        c.line(t.x, t.y, nameW, t.h, shown, ui(true, b.pt), colText);
        c.line(t.x + nameW + gap, t.y, t.w - nameW - gap, t.h, profile, ui(false, b.pt), colDim);
    };
    e.after = [](canvas& c, const elem& t) { c.rect(t.box.x, t.box.y + t.box.h, t.box.w, 2, colAccent); };
    return e;
}

bandStyle popupBand(int textW) { return {42, 12, 11, 20, {40, 0, textW, 42}, 11}; }

area closeBox(int w) { return {w - 38, 7, 30, 28}; }

elem closeButton(int w, int h) {
    elem e = element("close", accRole::pushButton, inBoth(closeName), closeBox(w), "close");
    nameTipOf(e, w, h);
    e.parent = "title";
    e.draw = [](canvas& c, const elem& x) {
        const area& b = x.box;
        if (x.state & stHot) c.round(b.x, b.y, b.w, b.h, 7, colClose);
        c.line(b.x, b.y, b.w, b.h, "\u2715", ui(false, 9), colDim, align::center);
    };
    return e;
}

// ================================================================ painting

namespace {

// Whether e lies inside the group of that id, at any depth.
bool within(const scene& s, const elem& e, std::string_view group) {
    for (std::string_view p = e.parent; !p.empty();) {
        if (p == group) return true;
        const elem* up = sceneFind(s, p);
        if (!up) return false;
        p = up->parent;
    }
    return false;
}

}  // namespace

void paintScene(canvas& c, const scene& s) {
    std::vector<const elem*> open;  // groups whose members are being drawn
    auto close = [&](const elem* next) {
        while (!open.empty() && !(next && within(s, *next, open.back()->id))) {
            if (open.back()->after) open.back()->after(c, *open.back());
            open.pop_back();
        }
    };
    for (const elem& e : s.elems) {
        close(&e);
        if (e.draw) e.draw(c, e);
        open.push_back(&e);
    }
    close(nullptr);
    if (s.cues)
        for (const elem& e : s.elems)
            if (e.state & accFocused) focusRing(c, s, e);
    for (const elem& e : s.elems)
        if ((e.state & stTip) && e.tooltip) e.tooltip(c, e);
}

void focusRing(canvas& c, const scene& s, const elem& e) {
    const area& b = e.box;
    const int l = std::max(0, b.x - 3), t = std::max(0, b.y - 3);
    const int r = std::min(s.w, b.x + b.w + 3), btm = std::min(s.h, b.y + b.h + 3);
    c.ring(l, t, r - l, btm - t);
}

void nameTip(canvas& c, const elem& e, int windowW, int windowH) {
    const std::string lines[] = {shownName(e)};
    boxTip(c, e.box, lines, windowW, windowH);
}

void boxTip(canvas& c, const area& b, std::span<const std::string> lines, int windowW, int windowH) {
    const int bh = 18 * int(lines.size()) + 10;  // canvas::tooltip's 18 per line and 10
    // Below the element where the box fits there, else above it.
    const bool below = b.y + b.h + 4 + bh <= windowH;
    const int top = below ? b.y + b.h + 4 : b.y - 4 - bh;
    c.tooltip(b.x, top + bh / 2, lines, {}, 4, windowW - 4, top, top + bh);
}

void nameTipOf(elem& e, int windowW, int windowH) {
    e.tooltip = [windowW, windowH](canvas& c, const elem& x) { nameTip(c, x, windowW, windowH); };
    e.tipLater = true;
}

std::string fittingForm(const canvas& c, std::span<const linePart> parts, int w, const fontKey& f) {
    // Nearly always the whole line fits; it is the first of the forms, so
    // painting need not make all of them to find that out.
    if (std::none_of(parts.begin(), parts.end(), [](const linePart& p) { return p.full.empty(); })) {
        std::string whole = joinedFull(parts);
        if (c.textWidth(whole, f) <= w) return whole;
    }
    const std::vector<std::string> forms = lineForms(parts);
    for (const std::string& t : forms)
        if (c.textWidth(t, f) <= w) return t;
    return forms.empty() ? std::string() : forms.back();
}

void fittedLine(canvas& c, std::span<const linePart> parts, const area& a, const fontKey& f, uint32_t colour) {
    c.line(a.x, a.y, a.w, a.h, fittingForm(c, parts, a.w, f), f, colour);
}

void wholeLineTip(elem& e, std::vector<linePart> parts, const area& a, const fontKey& f, int windowW, int windowH) {
    if (e.action.empty()) e.mouse = mouseUse::hover;
    // The line's place kept from the element's corner: the tip goes with the element.
    e.tooltip = [parts = std::move(parts), at = partOf(e.box, a), f, windowW, windowH](canvas& c, const elem& x) {
        if (c.textWidth(joinedFull(parts), f) <= at.w) return;
        // A line each, so that the whole fits a narrow window too.
        std::vector<std::string> lines;
        for (const linePart& p : parts) lines.push_back(p.full);
        boxTip(c, placed(x.box, at), lines, windowW, windowH);
    };
}

// ================================================================ hit test

const elem* sceneHit(const scene& s, int x, int y) {
    for (const elem& e : s.elems)
        if (!e.action.empty() && e.box.contains(x, y)) return &e;
    for (const elem& e : s.elems)
        if (e.action.empty() && e.mouse != mouseUse::none && e.box.contains(x, y)) return &e;
    return nullptr;
}

std::string_view hitAction(const scene& s, int x, int y) {
    const elem* e = sceneHit(s, x, y);
    return e && !e->action.empty() ? std::string_view(e->action) : std::string_view("caption");
}

// ================================================================ changes

namespace {

std::vector<std::string> memberIds(const scene& s, std::string_view parent) {
    std::vector<std::string> ids;
    for (int i : membersOf(s, parent)) ids.push_back(s.elems[size_t(i)].id);
    return ids;
}

std::string focusedId(const scene& s) {
    for (const elem& e : s.elems)
        if (e.state & accFocused) return e.id;
    return {};
}

}  // namespace

std::vector<sceneEvent> sceneDiff(const scene& before, const scene& now) {
    std::vector<sceneEvent> out;
    // 1. Groups in both scenes (and the window) whose members came, went, or
    //    changed places or roles. A group new or gone as a whole shows as a
    //    change of the group it belongs to.
    std::vector<std::string> groups{""};
    for (const elem& e : now.elems)
        if (sceneFind(before, e.id)) groups.push_back(e.id);
    for (const std::string& g : groups) {
        bool changed = memberIds(before, g) != memberIds(now, g);
        if (!changed)  // the same ids: every member is in both
            for (int i : membersOf(now, g)) {
                const elem& e = now.elems[size_t(i)];
                changed = changed || sceneFind(before, e.id)->role != e.role;
            }
        if (changed) out.push_back({change::reorder, g});
    }
    // 2. What changed of the elements in both.
    for (const elem& e : now.elems) {
        const elem* was = sceneFind(before, e.id);
        if (!was || was->role != e.role) continue;
        if ((was->state & spokenStates) != (e.state & spokenStates)) out.push_back({change::state, e.id});
        if ((e.state & accSelected) && !(was->state & accSelected)) out.push_back({change::selection, e.id});
        if (was->value != e.value) out.push_back({change::value, e.id});
        if (was->name != e.name) out.push_back({change::name, e.id});
    }
    // 3. The focus, followed by id across the rebuild.
    const std::string f = focusedId(now);
    if (!f.empty() && f != focusedId(before)) out.push_back({change::focus, f});
    return out;
}

// ================================================================ keyboard focus

namespace {

constexpr size_t none = size_t(-1);

// The options of a choice and the tabs of a row are one stop of Tab.
bool inRow(const elem& e) {
    return !e.parent.empty() && (e.role == accRole::radioButton || e.role == accRole::pageTab);
}
bool sameStop(const elem& a, const elem& b) { return inRow(a) && inRow(b) && a.parent == b.parent; }

size_t indexOf(const scene& s, std::string_view focus) {
    const int i = sceneIndex(s, focus);
    return i >= 0 && !s.elems[size_t(i)].action.empty() ? size_t(i) : none;
}

// Whether i starts a stop: it has an action, and it is not a later member
// of a row already met in reading order.
bool startsStop(const std::vector<elem>& es, size_t i) {
    if (es[i].action.empty()) return false;
    for (size_t j = 0; j < i; ++j)
        if (!es[j].action.empty() && sameStop(es[j], es[i])) return false;
    return true;
}

// The first element of the stop of i.
size_t stopOf(const std::vector<elem>& es, size_t i) {
    for (size_t j = 0; j < i; ++j)
        if (!es[j].action.empty() && sameStop(es[j], es[i])) return j;
    return i;
}

// The element Tab lands on for the stop that starts at i: a row's selected
// element, else its first.
size_t entry(const std::vector<elem>& es, size_t i) {
    if (!inRow(es[i])) return i;
    for (size_t j = 0; j < es.size(); ++j)
        if (!es[j].action.empty() && sameStop(es[j], es[i]) && (es[j].state & accSelected)) return j;
    return i;
}

focusStep tabKey(const std::vector<elem>& es, size_t at, bool back) {
    const size_t n = es.size();
    // Start from the current stop, or just outside the list.
    size_t s = at == none ? (back ? 0 : n - 1) : stopOf(es, at);
    for (size_t k = 0; k < n; ++k) {
        s = back ? (s + n - 1) % n : (s + 1) % n;
        if (startsStop(es, s)) return {es[entry(es, s)].id, "", true};
    }
    return {at == none ? "" : es[at].id, "", false};
}

// The next member of the row of at in reading order, wrapping around;
// moving selects, as a click would.
focusStep arrowKey(const std::vector<elem>& es, size_t at, bool back) {
    const size_t n = es.size();
    size_t j = at;
    for (size_t k = 0; k < n; ++k) {
        j = back ? (j + n - 1) % n : (j + 1) % n;
        if (!es[j].action.empty() && sameStop(es[j], es[at])) break;
    }
    return {es[j].id, es[j].action, true};
}

}  // namespace

focusStep focusKey(const scene& s, std::string_view focus, accKey k, bool shift) {
    const std::vector<elem>& es = s.elems;
    const size_t at = indexOf(s, focus);
    const std::string kept = at == none ? "" : es[at].id;
    switch (k) {
    case accKey::tab: return es.empty() ? focusStep{} : tabKey(es, at, shift);
    case accKey::left:
    case accKey::up:
    case accKey::right:
    case accKey::down:
        if (at == none || !inRow(es[at])) return {kept, "", false};
        return arrowKey(es, at, k == accKey::left || k == accKey::up);
    case accKey::space:
    case accKey::enter:
        if (at == none) return {"", "", false};
        return {kept, es[at].action, true};
    case accKey::other: break;
    }
    return {kept, "", false};
}
