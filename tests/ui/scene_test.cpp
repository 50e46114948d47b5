// Scenes in miniature: the hit test's order of priority, the painter's order
// (groups drawn around their members, then the ring, then the tooltips),
// marking the mouse and the focus, the events between two scenes, and the
// keyboard focus moving over stops and rows.
#include "scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An element that draws one rect of the colour c over its box.
elem rectElem(std::string id, const area& b, uint32_t c, std::string action = {}, std::string parent = {}) {
    elem e = element(std::move(id), accRole::pushButton, "x", b, std::move(action));
    e.parent = std::move(parent);
    e.draw = [c](canvas& cv, const elem& x) { cv.rect(x.box.x, x.box.y, x.box.w, x.box.h, c); };
    return e;
}

// ================================================================ hit test

TEST(sceneHit, ActionsFirstThenHoverAndTrackThenCaption) {
    scene s{200, 100, {}};
    elem card = element("card", accRole::progressBar, "Karte", {0, 0, 200, 60});
    card.mouse = mouseUse::hover;
    elem chart = element("chart", accRole::graphic, "Diagramm", {0, 60, 200, 40});
    chart.mouse = mouseUse::track;
    s.elems = {element("title", accRole::staticText, "Titel", {0, 0, 200, 20}), card,
               element("btn", accRole::pushButton, "Knopf", {150, 10, 40, 20}, "press"),
               element("btn2", accRole::pushButton, "Knopf 2", {150, 10, 40, 40}, "other"), chart,
               element("dead", accRole::pushButton, "Aus", {10, 70, 30, 20})};
    const struct {
        int x, y;
        const char* id;  // nullptr: caption
        const char* action;
    } rows[] = {
        {160, 15, "btn", "press"},     // over the card too: the action wins
        {160, 35, "btn2", "other"},    // the first element with an action that holds the point
        {10, 10, "card", "caption"},   // hover only: still drags
        {189, 29, "btn", "press"},     // last unit of the box
        {190, 15, "card", "caption"},  // just outside it
        {20, 80, "chart", "caption"},  // a disabled button over the chart: the chart
        {199, 99, "chart", "caption"},
        {200, 50, nullptr, "caption"},
        {-1, 10, nullptr, "caption"},
    };
    for (const auto& r : rows) {
        const elem* e = sceneHit(s, r.x, r.y);
        if (r.id) {
            ASSERT_TRUE(e) << r.x << "," << r.y;
            EXPECT_EQ(e->id, r.id) << r.x << "," << r.y;
        } else {
            EXPECT_FALSE(e) << r.x << "," << r.y;
        }
        EXPECT_EQ(hitAction(s, r.x, r.y), r.action) << r.x << "," << r.y;
    }
}

// ================================================================ painting

TEST(paintScene, GroupsAroundTheirMembersThenRingThenTooltips) {
    scene s{100, 100, {}};
    s.elems.push_back(rectElem("bar", {0, 0, 100, 20}, 1));
    s.elems.back().after = [](canvas& c, const elem&) { c.rect(0, 20, 100, 2, 2); };
    s.elems.push_back(rectElem("a", {10, 5, 10, 10}, 3, "a", "bar"));
    s.elems.push_back(rectElem("b", {30, 5, 10, 10}, 4, "b", "bar"));
    s.elems.back().tooltip = [](canvas& c, const elem&) { c.rect(0, 90, 5, 5, 9); };
    s.elems.push_back(rectElem("c", {40, 40, 20, 20}, 5, "c"));
    s.elems.back().tooltip = [](canvas& c, const elem&) { c.rect(0, 95, 5, 5, 8); };
    s.elems.back().tipLater = true;
    auto colours = [](const canvas& c) {
        std::vector<uint32_t> out;
        for (const drawCmd& d : c.cmds) out.push_back(d.color);
        return out;
    };
    canvas plain;
    paintScene(plain, s);
    EXPECT_EQ(colours(plain), (std::vector<uint32_t>{1, 3, 4, 2, 5})) << "the bar's rule after its buttons";

    // Hover on b: its tooltip at once; on c only once c's pause is over.
    const struct {
        const char *hover, *tip;
        std::vector<uint32_t> extra;
    } rows[] = {{"b", "", {9}}, {"c", "", {}}, {"c", "c", {8}}, {"c", "b", {}}, {"a", "a", {}}};
    for (const auto& r : rows) {
        scene m = s;
        sceneMark(m, r.hover, "", r.tip, false);
        canvas c;
        paintScene(c, m);
        std::vector<uint32_t> want = colours(plain);
        want.insert(want.end(), r.extra.begin(), r.extra.end());
        EXPECT_EQ(colours(c), want) << r.hover << " " << r.tip;
        EXPECT_TRUE(sceneFind(m, r.hover)->state & stHot);
    }

    // The ring with cues only, after the elements and before the tooltips.
    scene f = s;
    sceneMark(f, "b", "c", "", true);
    canvas c;
    paintScene(c, f);
    ASSERT_EQ(c.cmds.size(), plain.cmds.size() + 5);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(c.cmds[plain.cmds.size() + i].color, colRing);
    EXPECT_EQ(c.cmds.back().color, 9u);
    f.cues = false;
    canvas quiet;
    paintScene(quiet, f);
    EXPECT_EQ(quiet.cmds.size(), plain.cmds.size() + 1);
}

TEST(sceneMark, FocusOnlyOnElementsWithAnAction) {
    scene s{100, 100, {rectElem("a", {0, 0, 10, 10}, 1, "a"), rectElem("t", {0, 20, 10, 10}, 1)}};
    s.elems[0].state = accChecked;
    scene m = s;
    sceneMark(m, "", "a", "", true);
    EXPECT_EQ(m.elems[0].state, accChecked | accFocused) << "a focused switch that is on stays checked";
    EXPECT_TRUE(m.cues);
    m = s;
    sceneMark(m, "", "t", "", true);
    EXPECT_EQ(m.elems[1].state, 0u) << "a text takes no focus";
}

// The ring: 2 units thick, from 1 to 3 units outside the element, cut off
// where the window ends.
TEST(focusRing, OutsideTheElementInsideTheWindow) {
    const scene s{100, 50, {}};
    const struct {
        area e;
        area ring;  // the ring's outer rectangle
    } rows[] = {
        {{20, 20, 10, 10}, {17, 17, 16, 16}},
        {{0, 30, 30, 20}, {0, 27, 33, 23}},    // at the left and bottom edges
        {{90, 1, 10, 10}, {87, 0, 13, 14}},    // at the right and top edges
    };
    for (const auto& r : rows) {
        canvas c;
        elem e = element("x", accRole::pushButton, "x", r.e, "x");
        focusRing(c, s, e);
        ASSERT_EQ(c.cmds.size(), 4u);
        const drawCmd &top = c.cmds[0], &bottom = c.cmds[1], &left = c.cmds[2], &right = c.cmds[3];
        EXPECT_EQ(top.x, r.ring.x);
        EXPECT_EQ(top.y, r.ring.y);
        EXPECT_EQ(top.w, r.ring.w);
        EXPECT_EQ(bottom.y + bottom.h, r.ring.y + r.ring.h);
        EXPECT_EQ(left.w, 2);
        EXPECT_EQ(right.x + right.w, r.ring.x + r.ring.w);
        for (const drawCmd& d : c.cmds) {
            EXPECT_EQ(d.color, colRing);
            // Nothing of the ring on the element where the window leaves room.
            const bool clipped = r.e.x < 3 || r.e.y < 3 || r.e.x + r.e.w > 97 || r.e.y + r.e.h > 47;
            const bool overlaps =
                d.x < r.e.x + r.e.w && d.x + d.w > r.e.x && d.y < r.e.y + r.e.h && d.y + d.h > r.e.y;
            if (!clipped) {
                EXPECT_FALSE(overlaps) << d.x << "," << d.y;
            }
        }
    }
}

// ================================================================ changes

TEST(sceneDiff, EventsByIdTable) {
    auto base = [] {
        scene s{100, 100, {}};
        s.elems.push_back(element("sw", accRole::checkBox, "Schalter", {0, 0, 10, 10}, "sw"));
        s.elems.push_back(element("grp", accRole::grouping, "Abruf alle", {0, 20, 100, 10}));
        for (int i = 0; i < 3; ++i) {
            elem o = element("o" + std::to_string(i), accRole::radioButton, std::to_string(i) + " Min",
                             {i * 20, 20, 20, 10}, "o" + std::to_string(i));
            o.parent = "grp";
            o.state = i == 1 ? accChecked | accSelected : 0u;
            s.elems.push_back(o);
        }
        elem card = element("card", accRole::progressBar, "Session", {0, 40, 100, 20});
        card.value = "38 %";
        card.description = "Reset in 2 Std.";
        s.elems.push_back(card);
        s.elems.push_back(element("st", accRole::staticText, "Stand 12:00", {0, 60, 100, 10}));
        return s;
    };
    auto set = [](scene& s, const char* id, auto f) {
        for (elem& e : s.elems)
            if (e.id == id) f(e);
    };
    using enum change;
    const struct {
        const char* what;
        std::function<void(scene&)> edit;
        std::vector<sceneEvent> want;
    } rows[] = {
        {"nothing", [](scene&) {}, {}},
        {"a switch toggled", [&](scene& s) { set(s, "sw", [](elem& e) { e.state = accChecked; }); }, {{state, "sw"}}},
        {"an option chosen",
         [&](scene& s) {
             set(s, "o1", [](elem& e) { e.state = 0; });
             set(s, "o2", [](elem& e) { e.state = accChecked | accSelected; });
         },
         {{state, "o1"}, {state, "o2"}, {selection, "o2"}}},
        {"a card's new value", [&](scene& s) { set(s, "card", [](elem& e) { e.value = "40 %"; }); }, {{value, "card"}}},
        {"a new name", [&](scene& s) { set(s, "st", [](elem& e) { e.name = "Stand 12:05"; }); }, {{name, "st"}}},
        {"descriptions, hover and places are not spoken",
         [&](scene& s) {
             set(s, "card", [](elem& e) {
                 e.description = "Reset in 1 Std.";
                 e.state |= stHot | stTip;
                 e.box.y += 5;
             });
         },
         {}},
        {"an element more in the window",
         [](scene& s) { s.elems.push_back(element("new", accRole::staticText, "Neu", {0, 80, 10, 10})); },
         {{reorder, ""}}},
        {"an option gone", [](scene& s) { s.elems.erase(s.elems.begin() + 4); }, {{reorder, "grp"}}},
        {"a whole group gone: its window changed",
         [](scene& s) { s.elems.erase(s.elems.begin() + 1, s.elems.begin() + 5); }, {{reorder, ""}}},
        {"the same id in another role",
         [&](scene& s) { set(s, "st", [](elem& e) { e.role = accRole::pushButton; }); }, {{reorder, ""}}},
        {"the focus moved", [&](scene& s) { set(s, "o1", [](elem& e) { e.state |= accFocused; }); }, {{focus, "o1"}}},
    };
    for (const auto& r : rows) {
        scene now = base();
        r.edit(now);
        EXPECT_EQ(sceneDiff(base(), now), r.want) << r.what;
    }
    // The focus kept on the same id across a rebuild is no news.
    scene a = base(), b = base();
    set(a, "sw", [](elem& e) { e.state |= accFocused; });
    set(b, "sw", [](elem& e) { e.state |= accFocused; });
    EXPECT_TRUE(sceneDiff(a, b).empty());
}

// ================================================================ keyboard focus

// A window in miniature: a button, a row of three with the middle one
// selected, a text, a button without an action, a group of two buttons
// (separate stops), a second row, a last button.
scene miniature() {
    scene s{100, 100, {}};
    auto add = [&](const char* id, accRole role = accRole::pushButton, const char* parent = "", unsigned state = 0,
                   bool action = true) {
        elem e = element(id, role, id, {0, 0, 1, 1}, action ? "do:" + std::string(id) : "");
        e.parent = parent;
        e.state = state;
        s.elems.push_back(e);
    };
    add("a");
    add("g", accRole::grouping, "", 0, false);
    add("g1", accRole::radioButton, "g");
    add("g2", accRole::radioButton, "g", accSelected);
    add("g3", accRole::radioButton, "g");
    add("t", accRole::staticText, "", 0, false);
    add("off", accRole::pushButton, "", accDisabled, false);
    add("f", accRole::grouping, "", 0, false);
    add("f1", accRole::pushButton, "f");
    add("f2", accRole::pushButton, "f");
    add("h", accRole::pageTabList, "", 0, false);
    add("h1", accRole::pageTab, "h");
    add("h2", accRole::pageTab, "h");
    add("z");
    return s;
}

TEST(focusKey, StepsOverStopsRowsAndPresses) {
    const scene s = miniature();
    using enum accKey;
    const struct {
        const char* focus;
        accKey k;
        bool shift;
        focusStep want;
    } rows[] = {
        // Tab from nothing to the first stop, Shift+Tab to the last.
        {"", tab, false, {"a", "", true}},
        {"", tab, true, {"z", "", true}},
        // A row is entered at its selected element, else its first, from either side.
        {"a", tab, false, {"g2", "", true}},
        {"f1", tab, true, {"g2", "", true}},
        {"g2", tab, false, {"f1", "", true}},
        {"g3", tab, false, {"f1", "", true}},
        {"g1", tab, true, {"a", "", true}},
        {"z", tab, true, {"h1", "", true}},
        // The buttons of a group are stops of their own.
        {"f1", tab, false, {"f2", "", true}},
        {"f2", tab, false, {"h1", "", true}},
        {"f2", right, false, {"f2", "", false}},
        // Elements without an action are passed over; the ends wrap around.
        {"h2", tab, false, {"z", "", true}},
        {"z", tab, false, {"a", "", true}},
        {"a", tab, true, {"z", "", true}},
        // Arrows move inside the row, wrapping, and select as they go.
        {"g2", right, false, {"g3", "do:g3", true}},
        {"g2", down, false, {"g3", "do:g3", true}},
        {"g3", right, false, {"g1", "do:g1", true}},
        {"g1", left, false, {"g3", "do:g3", true}},
        {"g2", up, false, {"g1", "do:g1", true}},
        {"h1", left, false, {"h2", "do:h2", true}},
        // Outside a row, or with no focus, arrows are left to the window.
        {"a", right, false, {"a", "", false}},
        {"", down, false, {"", "", false}},
        // Space and Enter press the focused element; without focus nothing.
        {"a", space, false, {"a", "do:a", true}},
        {"g3", enter, false, {"g3", "do:g3", true}},
        {"", enter, false, {"", "", false}},
        {"z", other, false, {"z", "", false}},
        // A focus no longer on show, or on an element without action, counts as none.
        {"gone", tab, false, {"a", "", true}},
        {"gone", space, false, {"", "", false}},
        {"t", tab, false, {"a", "", true}},
    };
    for (const auto& r : rows) {
        const focusStep got = focusKey(s, r.focus, r.k, r.shift);
        EXPECT_EQ(got.focus, r.want.focus) << r.focus << " key " << int(r.k) << (r.shift ? " shift" : "");
        EXPECT_EQ(got.press, r.want.press) << r.focus << " key " << int(r.k);
        EXPECT_EQ(got.handled, r.want.handled) << r.focus << " key " << int(r.k);
    }
    // Nothing to focus: Tab is left to the window.
    scene texts{10, 10, {element("t", accRole::staticText, "t", {0, 0, 1, 1})}};
    EXPECT_FALSE(focusKey(texts, "", accKey::tab, false).handled);
    EXPECT_FALSE(focusKey(scene{}, "", accKey::tab, false).handled);
}

}  // namespace
