// What a screen reader and the keyboard get of the three windows: the
// element lists built from snapshots (roles, names, values, states), that
// every element lies where the window's hit function finds its action, that
// no token leaks into them, the focus moving over them, the focus ring, and
// the high-contrast colours through the draw list.
#include "access.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compact.h"
#include "drawfind.h"
#include "mainwindow.h"
#include "optionspanel.h"
#include "statswindow.h"
#include "testutil.h"
#include "texts.h"

namespace {

// ================================================================ helpers

// Every element with an action lies where hit finds that action; every
// other one where hit finds nothing a click runs. Both inside w x h.
void expectHitsMatch(const std::vector<accElem>& es, int w, int h,
                     const std::function<std::string(int x, int y)>& hit,
                     const std::function<bool(std::string_view)>& isAction, const std::string& what) {
    for (const accElem& e : es) {
        const int cx = e.x + e.w / 2, cy = e.y + e.h / 2;
        const std::string got = hit(cx, cy);
        if (e.action.empty()) {
            EXPECT_FALSE(isAction(got)) << what << ": \"" << e.name << "\" lies over " << got;
        } else {
            EXPECT_EQ(got, e.action) << what << ": \"" << e.name << "\"";
        }
        EXPECT_TRUE(e.x >= 0 && e.y >= 0 && e.w > 0 && e.h > 0 && e.x + e.w <= w && e.y + e.h <= h)
            << what << ": \"" << e.name << "\" " << e.x << "," << e.y << " " << e.w << "x" << e.h;
    }
}

const accElem* byAction(const std::vector<accElem>& es, std::string_view action) {
    for (const accElem& e : es)
        if (e.action == action) return &e;
    return nullptr;
}

const accElem* byName(const std::vector<accElem>& es, std::string_view name) {
    for (const accElem& e : es)
        if (e.name == name) return &e;
    return nullptr;
}

// The elements as one line each: role, name, value, state, action.
std::vector<std::string> lines(const std::vector<accElem>& es) {
    std::vector<std::string> out;
    for (const accElem& e : es)
        out.push_back(std::to_string(int(e.role)) + " " + e.name + " | " + e.value + " | " + std::to_string(e.state) +
                      " " + e.action);
    return out;
}

// A panel over w with the update row's state and the mouse over hover.
optView panel(const workCopy& w, updRowState upd = {"Installiert: v1.5.1", colDim, false}, std::string hover = "") {
    optView v;
    v.work = &w;
    v.upd = std::move(upd);
    v.hover = std::move(hover);
    return v;
}

// ================================================================ statistics window

struct Stat : ::testing::Test {
    scopedTZ tz{"Europe/Berlin"};
    timept now = localAt(2025, 3, 10, 14, 26);  // a Monday
    std::vector<sample> hist;

    Stat() {
        for (int i = 0; i < 12; ++i) {
            sample s;
            s.t = addSeconds(now, -3600 * (11 - i));
            s.sess = 3.0 * i + 5, s.week = 30 + i;
            hist.push_back(s);
        }
    }
    statsView view(int tab, int range) const {
        statsView v;
        v.hist = hist;
        v.now = now;
        v.st.tab = tab, v.st.range = range;
        return v;
    }
};

TEST_F(Stat, EveryElementLiesWhereStatHitFindsIt) {
    std::vector<std::pair<std::string, statsView>> views;
    for (int tab = 0; tab < 3; ++tab) views.push_back({"tab " + std::to_string(tab), view(tab, tab)});
    statsView empty = view(0, 1);
    empty.hist = {};
    views.push_back({"too little", empty});
    empty.haSource = true;
    views.push_back({"Home Assistant loading", empty});
    statsView credit = view(0, 1);
    auto u = sampleUsage(now);
    u->credits = credits{12.5, 50, 25};
    credit.lastUsage = u;
    views.push_back({"five tiles", credit});
    for (const auto& [what, v] : views)
        expectHitsMatch(
            statsAccess(v), statsW, statsH, [](int x, int y) { return std::string(statHit(x, y)); }, statsHand, what);
}

TEST_F(Stat, TabsRangesTilesChartAndFooter) {
    const std::vector<accElem> es = statsAccess(view(2, 0));
    const struct {
        const char* action;
        const char* name;
        unsigned state;
        int group;
    } tabs[] = {
        {"tab0", "Verlauf", 0, 1},       {"tab1", "Wochentage", 0, 1}, {"tab2", "Tageszeit", accSelected, 1},
        {"rng0", "24 Std.", accSelected, 2}, {"rng1", "7 Tage", 0, 2},  {"rng2", "30 Tage", 0, 2},
    };
    for (const auto& t : tabs) {
        const accElem* e = byAction(es, t.action);
        ASSERT_TRUE(e) << t.action;
        EXPECT_EQ(e->role, accRole::pageTab);
        EXPECT_EQ(e->name, t.name);
        EXPECT_EQ(e->state, t.state) << t.action;
        EXPECT_EQ(e->group, t.group) << t.action;
    }
    const accElem* tile = byName(es, "Spitze Session");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->value, "38 % (14:26)");
    const accElem* chart = nullptr;
    for (const accElem& e : es)
        if (e.role == accRole::graphic) chart = &e;
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->name.starts_with("\u00d8 Verbrauch pro Stunde")) << chart->name;
    EXPECT_TRUE(chart->description.find("24 Std.") != std::string::npos) << chart->description;
    EXPECT_TRUE(chart->description.find("13 Uhr 3 %") != std::string::npos) << chart->description;
    EXPECT_TRUE(es.back().name.starts_with("Seit 10.03. 03:26")) << es.back().name;
}

TEST_F(Stat, ChartDescriptionSumsUpWhatIsDrawn) {
    const struct {
        int tab;
        const char* title;    // also drawn
        const char* inDesc;   // part of the description
    } rows[] = {
        {0, "Auslastung im Verlauf", "7 Tage \u00b7 Session 38 %, Woche 41 %"},
        {1, "\u00d8 Verbrauch pro Wochentag \u00b7 am meisten: Mo", "Mo "},
        {2, "\u00d8 Verbrauch pro Stunde", "7 Tage \u00b7 "},
    };
    for (const auto& r : rows) {
        const statsView v = view(r.tab, 1);
        const std::vector<accElem> es = statsAccess(v);
        const accElem* chart = nullptr;
        for (const accElem& e : es)
            if (e.role == accRole::graphic) chart = &e;
        ASSERT_TRUE(chart) << r.tab;
        EXPECT_TRUE(chart->name.starts_with(r.title)) << chart->name;
        EXPECT_NE(chart->description.find(r.inDesc), std::string::npos) << chart->description;
        canvas c;
        paintStats(c, statsW, statsH, v);
        EXPECT_TRUE(findText(c, chart->name)) << chart->name << " is not drawn";
    }
    // Without a chart the panel's notice is spoken instead.
    statsView v = view(0, 1);
    v.hist = {};
    const std::vector<accElem> es = statsAccess(v);
    const accElem* notice = byName(es, "Noch zu wenig Daten");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->role, accRole::staticText);
    EXPECT_FALSE(notice->description.empty());
}

// ================================================================ changes

// ================================================================ keyboard focus

// A window in miniature: a button, a group of three with the middle one
// selected, a text, a button without action, a second group, a last button.
std::vector<accElem> miniature() {
    std::vector<accElem> es;
    auto add = [&](const char* action, int group = 0, unsigned state = 0) {
        accElem e;
        e.action = action;
        e.group = group;
        e.state = state;
        es.push_back(e);
    };
    add("a");
    add("g1", 1);
    add("g2", 1, accSelected);
    add("g3", 1);
    add("");
    add("", 0, accDisabled);
    add("h1", 2);
    add("h2", 2);
    add("z");
    return es;
}

TEST(focusKey, StepsOverStopsGroupsAndPresses) {
    const std::vector<accElem> es = miniature();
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
        // A group is entered at its selected element, else its first, from either side.
        {"a", tab, false, {"g2", "", true}},
        {"h1", tab, true, {"g2", "", true}},
        {"g2", tab, false, {"h1", "", true}},
        {"g3", tab, false, {"h1", "", true}},
        {"g1", tab, true, {"a", "", true}},
        {"z", tab, true, {"h1", "", true}},
        // Elements without an action are passed over; the ends wrap around.
        {"h2", tab, false, {"z", "", true}},
        {"z", tab, false, {"a", "", true}},
        {"a", tab, true, {"z", "", true}},
        // Arrows move inside the group, wrapping, and select as they go.
        {"g2", right, false, {"g3", "g3", true}},
        {"g2", down, false, {"g3", "g3", true}},
        {"g3", right, false, {"g1", "g1", true}},
        {"g1", left, false, {"g3", "g3", true}},
        {"g2", up, false, {"g1", "g1", true}},
        {"h1", left, false, {"h2", "h2", true}},
        // Outside a group, or with no focus, arrows are left to the window.
        {"a", right, false, {"a", "", false}},
        {"", down, false, {"", "", false}},
        // Space and Enter press the focused element; without focus nothing.
        {"a", space, false, {"a", "a", true}},
        {"g3", enter, false, {"g3", "g3", true}},
        {"", enter, false, {"", "", false}},
        {"z", other, false, {"z", "", false}},
        // A focus no longer on show counts as none.
        {"gone", tab, false, {"a", "", true}},
        {"gone", space, false, {"", "", false}},
    };
    for (const auto& r : rows) {
        const focusStep got = focusKey(es, r.focus, r.k, r.shift);
        EXPECT_EQ(got.focus, r.want.focus) << r.focus << " key " << int(r.k) << (r.shift ? " shift" : "");
        EXPECT_EQ(got.press, r.want.press) << r.focus << " key " << int(r.k);
        EXPECT_EQ(got.handled, r.want.handled) << r.focus << " key " << int(r.k);
    }
    // Nothing to focus: Tab is left to the window.
    const std::vector<accElem> none(3);
    EXPECT_FALSE(focusKey(none, "", accKey::tab, false).handled);
    EXPECT_FALSE(focusKey(std::span<const accElem>{}, "", accKey::tab, false).handled);
}

// ================================================================ focus ring

TEST(focusRing, StatisticsDrawItToo) {
    statsView s;
    s.focus = "rng2", s.cues = true;
    canvas sc;
    paintStats(sc, statsW, statsH, s);
    const area r = rangeArea(statsW, 2);
    EXPECT_TRUE(sameBox(sc.cmds[sc.cmds.size() - 4], {float(r.x), float(r.y), float(r.w), 2}));
}

// ================================================================ high contrast

// A theme whose six colours appear nowhere in the palette.
const sysColors hc{0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};

bool isSystem(uint32_t c) {
    return c == hc.window || c == hc.windowText || c == hc.highlight || c == hc.highlightText || c == hc.hotLight ||
           c == hc.grayText;
}

// The first command of a kind with exactly this text or in this box.
const drawCmd* shapeAt(const canvas& c, box b) {
    for (const drawCmd& d : c.cmds)
        if ((d.kind == op::round || d.kind == op::rect) && sameBox(d, b)) return &d;
    return nullptr;
}

TEST(highContrast, EveryWindowPaintsOnlySystemColours) {
    scopedTZ tz{"Europe/Berlin"};
    const timept now = localAt(2025, 3, 10, 14, 26);
    std::vector<sample> hist;
    for (int i = 0; i < 12; ++i) {
        sample s;
        s.t = addSeconds(now, -3600 * (11 - i));
        s.sess = 8.0 * i, s.week = 30 + i, s.extra = 10;
        hist.push_back(s);
    }
    std::vector<std::pair<std::string, std::function<void(canvas&)>>> paints;
    mainView m;
    m.now = now;
    m.lastUsage = sampleUsage(now, 85, 55);
    m.updAvail = true, m.latest = "1.6.0";
    for (const mainView& v : colourViews(m, m.lastUsage))
        for (bool small : {false, true}) {
            mainView s = v;
            s.compactOpt = small;
            s.focus = "opt", s.cues = true;
            paints.push_back({"main", [s](canvas& c) { paintScene(c, mainScene(s)); }});
        }
    static const workCopy w = workFrom(options{}, false, "x", "");
    for (const char* hover : {"", "save", "cancel", "close", "seg:interval:0", "updbtn", "paste:tok"})
        for (bool avail : {false, true})
            paints.push_back({std::string("options ") + hover, [hover, avail](canvas& c) {
                                  paintScene(c, optScene(panel(w, {"v", avail ? colAccent : colGreen, avail}, hover)));
                              }});
    for (int tab = 0; tab < 3; ++tab)
        paints.push_back({"stats " + std::to_string(tab), [&, tab](canvas& c) {
                              statsView v;
                              v.hist = hist, v.now = now, v.st.tab = tab, v.st.range = 0;
                              v.st.hover = "close", v.st.hoverX = 300, v.st.hoverY = 300;
                              paintStats(c, statsW, statsH, v);
                          }});
    for (const auto& [what, p] : paints) {
        canvas c;
        c.sys = hc;
        p(c);
        for (const drawCmd& d : c.cmds)
            if (d.kind != op::icon) {
                EXPECT_TRUE(isSystem(d.color)) << what << ": #" << std::hex << d.color << " on \"" << d.text << "\"";
            }
    }
}

TEST(highContrast, RolesOfTheMainColours) {
    scopedTZ tz{"Europe/Berlin"};
    const workCopy w = workFrom(options{}, false, "", "");
    canvas c;
    c.sys = hc;
    paintScene(c, optScene(panel(w)));
    const struct {
        const char* text;
        uint32_t want;
    } texts[] = {
        {"Optionen", hc.windowText},                // main text
        {"AKTUALISIERUNG", hc.hotLight},            // accent text
        {"Speichern", hc.highlightText},            // on the primary button
        {"5 Min", hc.highlightText},                // the selected option (interval 5 by default)
        {"2 Min", hc.windowText},                   // an option not chosen
        {"kein Token hinterlegt", hc.grayText},     // muted
    };
    for (const auto& t : texts) {
        const drawCmd* d = findText(c, t.text);
        ASSERT_TRUE(d) << t.text;
        EXPECT_EQ(d->color, t.want) << t.text;
    }
    const struct {
        box b;
        uint32_t want;
    } shapes[] = {
        {{0, 0, float(optWidth), float(optPanelH())}, hc.window},       // background
        {{0, 42, float(optWidth), 2}, hc.highlight},                     // accent line
        {{558, float(optHeight() + 144), 104, 34}, hc.highlight},        // primary button
        {{670, float(optHeight() + 144), 104, 34}, hc.window},           // secondary button
        {{0, float(optPanelH() - 134), float(optWidth), 1}, hc.grayText},  // separator
    };
    for (const auto& s : shapes) {
        const drawCmd* d = shapeAt(c, s.b);
        ASSERT_TRUE(d) << s.b.x << "," << s.b.y;
        EXPECT_EQ(d->color, s.want) << s.b.x << "," << s.b.y;
    }
    // A switch's knob stands out from its track: on highlight when on, on grey when off.
    int on = 0;
    for (const drawCmd* d : allOf(c, op::circle)) {
        EXPECT_TRUE(d->color == hc.highlightText || d->color == hc.window);
        on += d->color == hc.highlightText;
    }
    EXPECT_EQ(on, 4) << "the knobs of taskbar, updates, start minimised and notifications";
    // A hovered range lies on grey: its text takes the window colour.
    statsView sv;
    sv.st.hover = "rng2";
    canvas st;
    st.sys = hc;
    paintStats(st, statsW, statsH, sv);
    EXPECT_EQ(findText(st, "30 Tage")->color, hc.window);
    EXPECT_EQ(findText(st, "7 Tage")->color, hc.highlightText) << "the selected range";
    EXPECT_EQ(findText(st, "24 Std.")->color, hc.windowText);
    // Without a theme the palette stays as drawn.
    canvas plain;
    paintScene(plain, optScene(panel(w)));
    EXPECT_EQ(findText(plain, "Speichern")->color, colText);
    EXPECT_EQ(plain.cmds.size(), c.cmds.size());
}

TEST(highContrast, BarsAndTracksInTheMainWindow) {
    scopedTZ tz{"Europe/Berlin"};
    mainView v;
    v.now = localAt(2025, 3, 10, 14, 26);
    v.lastUsage = sampleUsage(v.now, 85, 20);
    canvas c;
    c.sys = hc;
    paintScene(c, mainScene(v));
    // Track then fill of both bars: grey track, highlight fill whatever the level.
    std::vector<uint32_t> bars;
    for (const drawCmd* d : allOf(c, op::round))
        if (d->h == 8 && d->w > 20) bars.push_back(d->color);
    EXPECT_EQ(bars, (std::vector<uint32_t>{hc.grayText, hc.highlight, hc.grayText, hc.highlight}));
    EXPECT_EQ(findText(c, "85 %")->color, hc.windowText);
    EXPECT_EQ(hcColor(hc, 0x123456, true), hc.windowText) << "a colour outside the palette";
}

}  // namespace
