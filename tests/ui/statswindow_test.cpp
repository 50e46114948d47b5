// The statistics window through its draw list: tiles, the chart panel's
// states and their texts, the weekday and hour charts, the footer, the frame
// with tabs and ranges; the hit test at every border and the clicks.
#include "statswindow.h"

#include <gtest/gtest.h>

#include "charts.h"
#include "drawfind.h"
#include "testutil.h"
#include "texts.h"

namespace {

// Fills a sample history, turns it into a statsView, builds the scene from that with statsScene
// and checks either the draw commands paintScene leaves on a canvas or the element sceneHit finds
// at a point. The fixture holds the history and a fixed now, so a test first adds samples, then
// takes a view, changes the view's fields and paints it. Hit tests without a view of their own use
// charted(), a small window independent of the fixture. The click test feeds the ids found that
// way into statsSelect and follows the selected tab and range.
struct Stats : ::testing::Test {
    // Members are initialised in the order they are declared, so the zone is set before localAt
    // works out now. It has to stay above now, or the local times of the tests would depend on the
    // machine.
    scopedTZ tz{"Europe/Berlin"};
    timept now = localAt(2025, 3, 10, 14, 26);  // a Monday; the 7-day range starts 3 March 14:26
    std::vector<sample> hist;

    // Samples are appended as they come, and the tests add them oldest first. The week value is a
    // fixed 30 because no test here looks at it; without sReset the sample carries an empty reset
    // time.
    void add(const timept& t, double sess, const timept& sReset = {}) {
        sample s;
        s.t = t, s.sess = sess, s.week = 30, s.sReset = sReset;
        hist.push_back(s);
    }
    // Takes hist as it is at the moment of the call. After adding or clearing samples the tests
    // ask for a new view instead of going on with an older one.
    statsView view() const {
        statsView v;
        v.hist = hist;
        v.now = now;
        return v;
    }
    // Goes through the scene like the window's own elements do, so the canvas also holds the
    // tooltips, which paintScene draws last.
    static canvas paint(const statsView& v) {
        canvas c;
        paintScene(c, statsScene(v));
        return c;
    }
};

// The texts inside a box, in drawing order.
std::vector<std::string> textsIn(const canvas& c, box b) {
    // A text counts only if its whole box lies inside b; one that sticks out on any side is left
    // out. Drawing order is kept, so callers can compare the result with a complete list and
    // notice an extra, lost or swapped text.
    std::vector<std::string> out;
    for (const drawCmd* d : allOf(c, op::text))
        if (d->x >= b.x && d->y >= b.y && d->x + d->w <= b.x + b.w && d->y + d->h <= b.y + b.h) out.push_back(d->text);
    return out;
}

// A window with a chart: two samples in the range.
statsView charted() {
    // The samples are static, so they outlive every view returned from here. They lie 1000 and 500
    // seconds before now, inside even the shortest range, and two is the smallest number for which
    // the panel draws a chart.
    static const std::vector<sample> two = [] {
        std::vector<sample> l(2);
        l[0].t.us = 999'000 * usPerSec, l[1].t.us = 999'500 * usPerSec;
        return l;
    }();
    statsView v;
    v.now.us = 1'000'000 * usPerSec;
    v.hist = two;
    return v;
}

// The element the mouse finds at (x, y): a control's action, "chart", or "caption".
std::string statHitAt(int x, int y, const statsView& v = charted()) {
    // The scene is built anew for each call, so a test can probe many points without state
    // carrying over. Only the view decides what is found.
    const scene s = statsScene(v);
    const elem* e = sceneHit(s, x, y);
    // sceneHit finds nothing over plain texts and empty margins; that becomes "caption", the part
    // of the window that drags it.
    return e ? e->id : "caption";
}

// Right and bottom edges are exclusive: the tiles end at y 154, the panel at x 624 and y 440.
const box tileRow{16, 96, 608, 58};
const box panel{16, 164, 608, 276};

// ================================================================ tiles

TEST_F(Stats, FiveTilesWithCreditsElseFour) {
    // 12.5 of 50 credits is what the fifth tile shows as "12,50" and "von 50". The credits are set
    // on this object only; the table's middle row calls sampleUsage again and relies on getting
    // one without them.
    auto withCredits = sampleUsage(now);
    withCredits->credits = credits{12.5, 50, 25};
    const struct {
        std::shared_ptr<const usage> u;
        int n, w;
    } rows[] = {{nullptr, 4, 146}, {sampleUsage(now), 4, 146}, {withCredits, 5, 115}};
    // The row is 608 wide with gaps of 8: four tiles get (608 - 24) / 4 = 146 each, five get (608
    // - 32) / 5 = 115.2, cut to 115.
    for (const auto& r : rows) {
        statsView v = view();
        v.lastUsage = r.u;
        canvas c = paint(v);
        // Tiles are told from the other rounded boxes by their top edge at 96 alone.
        std::vector<const drawCmd*> tiles;
        for (const drawCmd* d : allOf(c, op::round))
            if (d->y == 96) tiles.push_back(d);
        // Has to stop the test on a mismatch, as the loop below indexes tiles up to r.n.
        ASSERT_EQ(int(tiles.size()), r.n);
        for (int i = 0; i < r.n; ++i) {
            EXPECT_TRUE(sameBox(*tiles[size_t(i)], {float(16 + i * (r.w + 8)), 96, float(r.w), 58})) << r.n << " " << i;
            EXPECT_EQ(tiles[size_t(i)]->r, 10);
        }
        // With five tiles the last one ends at 16 + 4 * 123 + 115 = 623, one unit short of the
        // row's edge; with four it ends at 16 + 3 * 154 + 146 = 624.
        EXPECT_EQ(tiles.back()->x + tiles.back()->w, r.n == 5 ? 623 : 624);  // 115.2 is cut to 115
    }
    statsView v = view();
    v.lastUsage = withCredits;
    canvas c = paint(v);
    const drawCmd* val = findText(c, "12,50");
    ASSERT_TRUE(val);
    // The fifth tile starts at 16 + 4 * 123 = 508. The value is inset by 12 on both sides, so it
    // starts at 520 and is 115 - 24 = 91 wide.
    EXPECT_TRUE(sameBox(*val, {28 + 4 * 123, 116, 91, 22}));
    EXPECT_EQ(val->font, ui(true, 12.5));
    EXPECT_TRUE(findText(c, "Extra-Credits"));
    EXPECT_TRUE(findText(c, "von 50 \u00b7 Monat"));
}

TEST_F(Stats, TileTexts) {
    // All samples share this reset time, so what counts as used comes from the values alone. A
    // rise counts by its difference: 10, 20, 35 gives 25, the first sample adding nothing. A fall
    // counts as a fresh start: after 42.49 the 3 is wholly new, which makes 3 % today and 3 / 2 =
    // 1,5 % a day. A peak of today shows only its time, an earlier one its weekday and date too.
    const timept reset = localAt(2025, 3, 10, 16, 0);
    const struct {
        const char* name;
        std::vector<std::pair<timept, double>> samples;
        std::vector<std::string> want;  // the tile row's texts in order
    } rows[] = {
        {"empty", {},
         {"Heute verbraucht", "0 %", "Session-%", "\u00d8 pro Tag", "0 %", "an 0 Tagen", "Spitze Session", "0 %",
          "\u2013", "Limit erreicht", "0\u00d7", "Session auf 100 %"}},
        {"one day", {{localAt(2025, 3, 10, 9, 0), 10}, {localAt(2025, 3, 10, 9, 30), 20}, {localAt(2025, 3, 10, 10, 0), 35}},
         {"Heute verbraucht", "25 %", "Session-%", "\u00d8 pro Tag", "25 %", "an 1 Tag", "Spitze Session", "35 %",
          "10:00", "Limit erreicht", "0\u00d7", "Session auf 100 %"}},
        {"peak 99.5 shows 100", {{localAt(2025, 3, 9, 9, 0), 99.5}},
         {"Heute verbraucht", "0 %", "Session-%", "\u00d8 pro Tag", "0 %", "an 1 Tag", "Spitze Session", "100 %",
          "So 09.03. 09:00", "Limit erreicht", "1\u00d7", "Session auf 100 %"}},
        {"peak 42.49 shows 42", {{localAt(2025, 3, 9, 9, 0), 42.49}, {localAt(2025, 3, 10, 9, 0), 3}},
         {"Heute verbraucht", "3 %", "Session-%", "\u00d8 pro Tag", "1,5 %", "an 2 Tagen", "Spitze Session", "42 %",
          "So 09.03. 09:00", "Limit erreicht", "0\u00d7", "Session auf 100 %"}},
    };
    for (const auto& r : rows) {
        // The fixture lives for the whole test, so the samples of the row before must go first.
        hist.clear();
        for (auto [t, s] : r.samples) add(t, s, reset);
        EXPECT_EQ(textsIn(paint(view()), tileRow), r.want) << r.name;
    }
}

// ================================================================ chart panel

struct panelRow {
    // One state of the panel and what it must show. The flags and err go into the view's HA
    // fields; samples are added on the day of now. With a title but no help the panel must hold
    // the title alone; without a title the help is not looked at.
    const char* name;
    bool ha, fetching, loaded;
    error err;
    int samples;        // in the range
    const char* title;  // nullptr: the chart is drawn
    const char* help;
};

const char* const localHelp =
    "Die Statistik w\u00e4chst mit jedem Abruf, solange Zeigwerk l\u00e4uft. Tipp: In den Optionen \u201eMit Windows "
    "starten\u201c einschalten.";
const char* const haEmptyHelp =
    "Home Assistant hat f\u00fcr diesen Zeitraum noch keine Werte gespeichert. Der Verlauf w\u00e4chst jetzt rund um "
    "die Uhr.";
// The test compares a row's title with this constant by pointer, not by text, to pick the place of
// the title. Rows have to name the constant; a literal with the same words could miss.
const char* const loading = "Lade Verlauf aus Home Assistant \u2026";

TEST_F(Stats, ChartPanelStatesInOrderOfPrecedence) {
    // Two samples in the range win over everything, even a failed or running fetch. Below that, a
    // local source knows only "too little data", whatever the HA fields say. With HA, a running
    // fetch or one that has brought no result yet shows the loading text, even after an error;
    // then comes the error's own text, and last the empty answer.
    const panelRow rows[] = {
        {"local, empty", false, false, false, {}, 0, "Noch zu wenig Daten", localHelp},
        {"local, one sample", false, false, false, {}, 1, "Noch zu wenig Daten", localHelp},
        {"local, two samples", false, false, false, {}, 2, nullptr, nullptr},
        {"local ignores the HA state", false, true, false, errHANet, 0, "Noch zu wenig Daten", localHelp},
        {"HA before the first result", true, false, false, {}, 0, loading, nullptr},
        {"HA running after an error", true, true, true, errHANoSensor, 1, loading, nullptr},
        {"HA loaded, nothing stored", true, false, true, {}, 1, "Noch zu wenig Daten", haEmptyHelp},
        {"HA running, two samples", true, true, false, {}, 2, nullptr, nullptr},
        {"HA failed, two samples", true, false, true, errHANet, 2, nullptr, nullptr},
        {"no token", true, false, true, errHANoToken, 0, "Kein HA-Zugangstoken",
         "In den Optionen (\u2699) unter \u201eHome Assistant\u201c ein langlebiges Zugangstoken einf\u00fcgen.\n\n"
         "Erstellen in HA: Profil (unten links) \u2192 Sicherheit \u2192 Langlebige Zugangstoken \u2192 Token "
         "erstellen."},
        {"refused", true, false, true, errHAAuth, 0, "HA lehnt den Token ab",
         "Das Zugangstoken ist ung\u00fcltig oder wurde gel\u00f6scht. Bitte in HA ein neues erstellen und in den "
         "Optionen einf\u00fcgen."},
        {"unreachable", true, false, true, errHANet, 1, "Home Assistant nicht erreichbar",
         "Adresse in den Optionen pr\u00fcfen (Standard: http://homeassistant.local:8123). Neuer Versuch "
         "automatisch."},
        {"no sensors", true, false, true, errHANoSensor, 0, "Claude-Sensoren nicht gefunden",
         "In Home Assistant ist die Integration \u201eClaude Usage\u201c nicht eingerichtet, oder die Sensoren "
         "hei\u00dfen anders."},
        {"no value", true, false, true, errHANoValue, 0, "Sensor liefert noch keinen Wert",
         "Die Claude-Usage-Sensoren in HA sind gerade \u201enicht verf\u00fcgbar\u201c (z. B. direkt nach einem "
         "Neustart). Neuer Versuch automatisch."},
        {"unreadable", true, false, true, errFormat, 0, "Verlauf nicht lesbar",
         "Home Assistant hat eine unerwartete Antwort geliefert."},
        {"other", true, false, true, statusErr(500), 0, "Verlauf nicht lesbar",
         "Home Assistant hat eine unerwartete Antwort geliefert."},
    };
    for (const panelRow& r : rows) {
        hist.clear();
        // With this sample the "one sample" rows have two in the whole list, so they show that
        // only those inside the 7 days are counted.
        add(localAt(2025, 2, 1, 9, 0), 50);  // before the range: counts for nothing
        for (int i = 0; i < r.samples; ++i) add(localAt(2025, 3, 10, 9, 10 * i), 10 + i);
        statsView v = view();
        v.haSource = r.ha, v.haFetching = r.fetching, v.haLoaded = r.loaded, v.haErr = r.err;
        canvas c = paint(v);
        std::vector<std::string> inPanel = textsIn(c, panel);
        // The chart's heading stands for the chart as a whole; rows that expect a chart are done
        // after this check.
        bool chart = findText(c, "Auslastung im Verlauf") != nullptr;
        EXPECT_EQ(chart, r.title == nullptr) << r.name;
        if (!r.title) continue;
        // The panel's texts must be exactly these, so a leftover axis label or heading beside the
        // message fails too.
        std::vector<std::string> want{r.title};
        if (r.help) want.push_back(r.help);
        EXPECT_EQ(inPanel, want) << r.name;
        const drawCmd* t = findText(c, r.title);
        // The loading line stands alone and sits 10 units lower than a title with help under it.
        EXPECT_TRUE(sameBox(*t, {16, r.title == loading ? 254.f : 244.f, 608, 24})) << r.name;
        EXPECT_EQ(t->font, ui(true, 10));
        EXPECT_EQ(t->flags, dtLineCenter);
        if (!r.help) continue;
        const drawCmd* h = findText(c, r.help);
        // Compared as a std::string, by its words, because several rows spell this title out as a
        // literal. Its help gets a box 60 high, the error texts 80, whether the source is local or
        // HA.
        const bool tooLittle = std::string(r.title) == "Noch zu wenig Daten";
        EXPECT_TRUE(sameBox(*h, {60, 274, 520, tooLittle ? 60.f : 80.f})) << r.name;
        EXPECT_EQ(h->flags, dtWrapCenter);
        EXPECT_EQ(h->color, colDim);
        EXPECT_EQ(h->font, ui(false, 8.5));
    }
}

// Two Mondays: 10 points at 20 o'clock on the first, 20 at 9 o'clock on the
// second; two observed days.
struct StatsBars : Stats {
    void SetUp() override {
        // 3 March 20:00 is later than the range's start at 14:26 that day, so both Mondays count.
        // Each session starts at 0, which makes the rises exactly 10 and 20.
        add(localAt(2025, 3, 3, 20, 0), 0, localAt(2025, 3, 3, 23, 0));
        add(localAt(2025, 3, 3, 20, 30), 10, localAt(2025, 3, 3, 23, 0));
        add(localAt(2025, 3, 10, 9, 0), 0, localAt(2025, 3, 10, 12, 0));
        add(localAt(2025, 3, 10, 9, 30), 20, localAt(2025, 3, 10, 12, 0));
    }
    // The tooltip's n lines: the last texts, drawn over everything.
    static std::vector<std::string> tip(const canvas& c, size_t n) {
        // Needs a canvas with at least n texts, since it counts back from the end. Without a
        // tooltip it returns the window's own last texts, so callers compare the words.
        auto all = texts(c);
        return std::vector<std::string>(all.end() - long(n), all.end());
    }
    // Gives the mouse's place but leaves v.hover empty; the bar tooltips follow from the place
    // alone. -1 stands for no mouse over the chart.
    canvas tab(int t, int hx = -1, int hy = -1) {
        statsView v = view();
        v.st.tab = t, v.hoverX = hx, v.hoverY = hy;
        return paint(v);
    }
};

TEST_F(StatsBars, WeekdayChart) {
    canvas c = tab(1);
    EXPECT_TRUE(findText(c, "\u00d8 Verbrauch pro Wochentag \u00b7 am meisten: Mo"));
    // (10 + 20) / 2 = 15: the average runs over the two Mondays observed.
    EXPECT_TRUE(findText(c, "15 %"));  // the best bar's value
    // The labels under the axis are picked out by their top edge at 416, so the list also proves
    // that nothing else stands on that line.
    std::vector<std::string> labels;
    for (const drawCmd* d : allOf(c, op::text))
        if (d->y == 416) labels.push_back(d->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}));
    // Hover over Monday (slot 77.7 wide) and over an empty Tuesday.
    EXPECT_EQ(tip(tab(1, 100, 300), 3),
              (std::vector<std::string>{"Montag", "\u00d8 15 Session-%", "an 2 Tagen beobachtet"}));
    // The bars start at x 62 and each day takes 544 / 7 = 77.7, so Tuesday begins at 139.7 and 140
    // is its first whole unit. A day never observed still gets a tooltip, with zeros and no
    // division by its 0 days showing.
    EXPECT_EQ(tip(tab(1, 62 + 78, 300), 3),
              (std::vector<std::string>{"Dienstag", "\u00d8 0 Session-%", "an 0 Tagen beobachtet"}));
}

TEST_F(StatsBars, HourChart) {
    canvas c = tab(2);
    // Hour 9 has 20 points over two observed days, so 10 a day; hour 20 has 10, so 5. That makes 9
    // the strongest.
    EXPECT_TRUE(findText(c, "\u00d8 Verbrauch pro Stunde \u00b7 st\u00e4rkste Stunde: 9\u201310 Uhr"));
    std::vector<std::string> labels;
    for (const drawCmd* d : allOf(c, op::text))
        if (d->y == 416) labels.push_back(d->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "3", "6", "9", "12", "15", "18", "21"}));
    // 9 * 544 / 24 is 204, so hour 9 starts at 266; with slots 22.7 wide, 11 more lands in its
    // middle at 277.
    EXPECT_EQ(tip(tab(2, 62 + 9 * 544 / 24 + 11, 300), 2),  // the middle of hour 9
              (std::vector<std::string>{"09\u201310 Uhr", "\u00d8 10 Session-% pro Tag"}));

    // The last hour of the day reads 23–24.
    hist.clear();
    add(localAt(2025, 3, 9, 23, 0), 0);
    add(localAt(2025, 3, 9, 23, 40), 12);
    c = tab(2);
    EXPECT_TRUE(findText(c, "\u00d8 Verbrauch pro Stunde \u00b7 st\u00e4rkste Stunde: 23\u201324 Uhr"));
    // Hour 23 runs from about 583.3 to 606, so 605 is still in the last slot, close to its right
    // end.
    EXPECT_EQ(tip(tab(2, 605, 300), 2)[0], "23\u201324 Uhr");
    // The same two samples fall on 9 March, a Sunday, so the weekday chart must name that day.
    EXPECT_TRUE(findText(tab(1), "\u00d8 Verbrauch pro Wochentag \u00b7 am meisten: So"));
}

TEST_F(StatsBars, NoConsumptionNoBest) {
    hist.clear();
    // Two equal values: a level of 5 that does not rise is no consumption, though there are
    // samples enough to draw the chart. The headings looked for carry no best day or hour.
    add(localAt(2025, 3, 10, 9, 0), 5);
    add(localAt(2025, 3, 10, 9, 30), 5);
    EXPECT_TRUE(findText(tab(1), "\u00d8 Verbrauch pro Wochentag"));
    EXPECT_TRUE(findText(tab(2), "\u00d8 Verbrauch pro Stunde"));
    canvas c = tab(1);
    for (const drawCmd* d : allOf(c, op::round)) EXPECT_NE(d->color, colSession);  // no bars
}

// ================================================================ footer and frame

TEST_F(Stats, FooterWithTheStartOfTheWholeList) {
    const std::string local = "100 % = ein volles 5-Std.-Kontingent \u00b7 aufgezeichnet nur, solange Zeigwerk l\u00e4uft";
    const std::string ha = "Quelle: Home Assistant (rund um die Uhr) \u00b7 100 % = ein volles 5-Std.-Kontingent";
    statsView v = view();
    // With an empty history there is no first sample to name, so the footer starts directly with
    // the explanation.
    canvas c = paint(v);
    const drawCmd* f = findText(c, local);
    ASSERT_TRUE(f);
    EXPECT_TRUE(sameBox(*f, {18, 444, 604, 38}));
    EXPECT_EQ(f->font, ui(false, 7.5));
    EXPECT_EQ(f->color, colMuted);
    // The 7-day range is selected, yet the "Seit" date must come from this sample: the footer
    // speaks of the whole list, not of the range shown.
    add(localAt(2025, 2, 1, 7, 5), 10);  // long before the range
    add(localAt(2025, 3, 10, 9, 0), 10);
    v = view();
    EXPECT_TRUE(findText(paint(v), "Seit 01.02. 07:05 \u00b7 " + local));
    v.haSource = true;
    EXPECT_TRUE(findText(paint(v), "Seit 01.02. 07:05 \u00b7 " + ha));
}

TEST_F(Stats, FrameTabsAndRanges) {
    statsView v = view();
    // One button of each kind of state at once: a selected tab, a selected range, a tab under the
    // mouse and three at rest. The selected range has the same fill as the hovered tab, and only
    // bold, brighter text marks it as selected.
    v.st.tab = 1, v.st.range = 2, v.hover = "tab2";
    canvas c = paint(v);
    const struct {
        const char* caption;
        uint32_t fill, text;
        bool bold;
    } rows[] = {
        {"Verlauf", colSurface, colDim, false},   {"Wochentage", colAccent, colText, true},
        {"Tageszeit", colHover, colDim, false},   {"24 Std.", colSurface, colDim, false},
        {"7 Tage", colSurface, colDim, false},    {"30 Tage", colHover, colText, true},
    };
    for (const auto& r : rows) {
        const drawCmd* t = findText(c, r.caption);
        ASSERT_TRUE(t) << r.caption;
        EXPECT_EQ(t->color, r.text) << r.caption;
        EXPECT_EQ(t->font, ui(r.bold, 8.5)) << r.caption;
        EXPECT_EQ(t->flags, dtLineCenter);
        const drawCmd* fill = nullptr;
        // A button's fill has exactly the box of its caption, so the caption finds it. If several
        // match, the last one drawn counts, as that is the one seen.
        for (const drawCmd* d : allOf(c, op::round))
            if (sameBox(*d, {t->x, t->y, t->w, t->h})) fill = d;
        ASSERT_TRUE(fill) << r.caption;
        EXPECT_EQ(fill->color, r.fill) << r.caption;
        EXPECT_EQ(fill->r, 14);
    }
    // A range under the mouse needs a fill other than colHover, which already means "selected" in
    // this row.
    v.hover = "rng0";
    c = paint(v);
    const drawCmd* r0 = findText(c, "24 Std.");
    bool lit = false;
    for (const drawCmd* d : allOf(c, op::round)) lit = lit || (sameBox(*d, {r0->x, r0->y, 70, 28}) && d->color == colSep);
    EXPECT_TRUE(lit);
    // The close button lights up only under the mouse.
    for (const char* hover : {"", "close"}) {
        v.hover = hover;
        c = paint(v);
        bool red = false;
        for (const drawCmd* d : allOf(c, op::round)) red = red || (sameBox(*d, {602, 7, 30, 28}) && d->color == colClose);
        EXPECT_EQ(red, std::string(hover) == "close");
        const drawCmd* x = findText(c, "\u2715");
        ASSERT_TRUE(x);
        EXPECT_TRUE(sameBox(*x, {602, 7, 30, 28}));
    }
    const drawCmd* title = findText(c, "Statistik");
    ASSERT_TRUE(title);
    EXPECT_TRUE(sameBox(*title, {40, 0, 200, 42}));
    // The background is the first command and covers the whole 640 x 486 window; drawn any later
    // it would paint over what came before.
    EXPECT_EQ(c.cmds[0].kind, op::rect);
    EXPECT_TRUE(sameBox(c.cmds[0], {0, 0, 640, 486}));
    EXPECT_EQ(c.cmds[0].color, colBg);
}

// A named profile's statistics say whose they are: its name beside the title.
TEST_F(Stats, TitleNamesTheProfile) {
    statsView v = view();
    v.profile = "Kunde 2";
    const canvas c = paint(v);
    const drawCmd* title = findText(c, "Statistik");
    const drawCmd* name = findText(c, "Kunde 2");
    ASSERT_TRUE(title && name);
    // The profile's name may start right at the title's edge but not on top of it; the 1 leaves
    // room for a fraction of a unit.
    EXPECT_GT(name->x, title->x + title->w - 1);
    EXPECT_EQ(name->color, colDim);
    // Drawn as two texts, but spoken as one element whose name joins them.
    EXPECT_EQ(sceneFind(statsScene(v), "title")->name, "Statistik \u00b7 Kunde 2");
}

// ================================================================ hit test

TEST(statHit, EveryBorder) {
    // Boxes hold their left and top edges but not x + w and y + h, so each border is probed on
    // both sides. The close button is 30 wide from 602: 631 hits, 632 does not. The gaps, 6 units
    // between tabs and 4 between ranges, belong to the caption.
    const struct {
        int x, y;
        const char* id;
    } rows[] = {
        // close: 602..631 x 7..34
        {602, 7, "close"}, {631, 34, "close"}, {601, 7, "caption"}, {632, 20, "caption"}, {602, 6, "caption"},
        {602, 35, "caption"},
        // tabs: 16 + 106 i, 100 wide, 54..81
        {16, 54, "tab0"}, {115, 81, "tab0"}, {15, 60, "caption"}, {116, 60, "caption"}, {121, 60, "caption"},
        {122, 60, "tab1"}, {221, 60, "tab1"}, {222, 60, "caption"}, {228, 60, "tab2"}, {327, 60, "tab2"},
        {328, 60, "caption"}, {16, 53, "caption"}, {16, 82, "caption"},
        // ranges: 404 + 74 i, 70 wide
        {403, 60, "caption"}, {404, 60, "rng0"}, {473, 60, "rng0"}, {474, 60, "caption"}, {477, 60, "caption"},
        {478, 60, "rng1"}, {547, 81, "rng1"}, {548, 60, "caption"}, {552, 54, "rng2"}, {621, 60, "rng2"},
        {622, 60, "caption"}, {552, 82, "caption"},
        // the chart panel 16..623 x 164..439 follows the mouse; tiles, footer and the margins drag
        {16, 163, "caption"}, {16, 164, "chart"}, {623, 439, "chart"}, {15, 300, "caption"}, {624, 300, "caption"},
        {300, 440, "caption"}, {300, 120, "caption"}, {300, 470, "caption"}, {300, 20, "caption"},
    };
    for (const auto& r : rows) EXPECT_EQ(statHitAt(r.x, r.y), r.id) << r.x << "," << r.y;
}

// Each control's lit background is exactly its hit zone.
TEST_F(Stats, ZonesMatchWhatIsDrawn) {
    struct zone {
        std::string id;
        uint32_t lit;
        float w;         // tells a lit tab from the selected range of the same colour
        int tab, range;  // a selection that leaves the zone unselected
    };
    std::vector<zone> zones = {{"close", colClose, 30, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        // Each button is tested while its neighbour is selected, wrapping from 2 to 0, because a
        // selected button may have another fill than the lit one searched for. Close needs no such
        // choice.
        zones.push_back({"tab" + std::to_string(i), colHover, 100, (i + 1) % 3, 1});
        zones.push_back({"rng" + std::to_string(i), colSep, 70, 0, (i + 1) % 3});
    }
    for (const zone& z : zones) {
        statsView v = view();
        v.hover = z.id, v.st.tab = z.tab, v.st.range = z.range;
        const drawCmd* lit = nullptr;
        canvas c = paint(v);
        // Looks only above the tiles, which start at 96.
        for (const drawCmd* d : allOf(c, op::round))
            if (d->color == z.lit && d->w == z.w && d->y < 96) lit = d;
        ASSERT_TRUE(lit) << z.id;
        // r and b are the last units inside the box, hence the - 1: for the close button 631 and
        // 34.
        const int l = int(lit->x), t = int(lit->y), r = l + int(lit->w) - 1, b = t + int(lit->h) - 1;
        // The hits are asked of charted(), which has no hover and the default selection, so the
        // zones must not depend on the state that was painted. All four corners count although the
        // fill is rounded, and one step out over each side must not.
        for (auto [x, y] : {std::pair{l, t}, {r, t}, {l, b}, {r, b}}) EXPECT_EQ(statHitAt(x, y), z.id) << z.id;
        for (auto [x, y] : {std::pair{l - 1, t}, {r + 1, t}, {l, t - 1}, {l, b + 1}}) EXPECT_NE(statHitAt(x, y), z.id) << z.id;
    }
    // Two samples in the range, so that the panel holds a chart.
    add(localAt(2025, 3, 10, 9, 0), 10);
    add(localAt(2025, 3, 10, 9, 30), 20);
    canvas c = paint(view());
    const drawCmd* p = nullptr;
    // The radius of 12 singles out the panel; tiles have 10, tabs and ranges 14.
    for (const drawCmd* d : allOf(c, op::round))
        if (d->r == 12) p = d;
    ASSERT_TRUE(p);
    EXPECT_TRUE(sameBox(*p, {16, 164, 608, 276}));
    EXPECT_EQ(statHitAt(int(p->x), int(p->y), view()), "chart");
    EXPECT_EQ(statHitAt(int(p->x), int(p->y + p->h) - 1, view()), "chart");
    EXPECT_EQ(statHitAt(int(p->x), int(p->y + p->h), view()), "caption");
}

// ================================================================ clicks

TEST(statsClicks, SelectTabsAndRanges) {
    // One state runs through all rows, so each row's expected pair includes what the earlier ones
    // selected, and their order matters. It starts with tab 0 and range 1: tab2 gives 2, 1, then
    // rng0 gives 2, 0. Close, caption and chart change nothing.
    statsState s;
    const struct {
        int x, y;
        const char* hit;
        int tab, range;  // afterwards
    } rows[] = {
        {250, 60, "tab2", 2, 1}, {410, 60, "rng0", 2, 0}, {610, 20, "close", 2, 0},
        {300, 120, "caption", 2, 0}, {300, 300, "chart", 2, 0}, {20, 60, "tab0", 0, 0}, {560, 60, "rng2", 0, 2},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(statHitAt(r.x, r.y), r.hit);
        statsSelect(s, statHitAt(r.x, r.y));
        EXPECT_EQ(s.tab, r.tab) << r.hit;
        EXPECT_EQ(s.range, r.range) << r.hit;
    }
    // Ids that name no tab or range must leave the 0 and 2 of the last row alone: no digit, one
    // past the end, a letter, nothing at all. "tab10" would select tab 1 if only the digit after
    // the name were read.
    for (const char* id : {"tab", "tab3", "rngx", "tab10", ""}) {
        statsSelect(s, id);
        EXPECT_EQ(s.tab, 0) << id;
        EXPECT_EQ(s.range, 2) << id;
    }
    // The hand shows over what a press selects or closes: the elements with an action.
    std::vector<std::string> actions;
    // The loop runs over a member of a temporary scene, which stays alive until the loop ends. The
    // view is empty, so these actions exist without any history.
    for (const elem& e : statsScene({}).elems)
        if (!e.action.empty()) actions.push_back(e.action);
    EXPECT_EQ(actions, (std::vector<std::string>{"close", "tab0", "tab1", "tab2", "rng0", "rng1", "rng2"}));
}

}  // namespace

// ================================================================ outside values

// A history file may hold any finite number as a percentage. Every tab and
// range paints it, the mouse over the chart too, with every pixel place an
// int (the sanitizer checks each conversion) and no text reading "inf" or "nan".
TEST_F(Stats, HugePercentagesPaintAsNumbers) {
    const double odd[] = {1e300, -1e300, 5e15, -5e15, 1e-300, 150, 0};
    // Seven values and fourteen samples: each field goes through the whole list twice, and the
    // offsets 3 and 5 keep the three fields of a sample on different values. The samples lie 1, 3,
    // 5 ... 27 hours back, so the first twelve are within 24 hours and even the shortest range
    // sees every value.
    for (int i = 0; i < 14; ++i) {
        sample s;
        s.t = addSeconds(now, -3600 * (2 * i + 1));
        s.sess = odd[i % std::size(odd)], s.week = odd[(i + 3) % std::size(odd)], s.extra = odd[(i + 5) % std::size(odd)];
        s.sReset = addSeconds(s.t, 3 * 3600);
        // The loop walks back in time, so inserting at the front leaves the list oldest first.
        hist.insert(hist.begin(), s);
    }
    for (int tab = 0; tab < 3; ++tab)
        for (int range = 0; range < 3; ++range)
            for (int x : {-1, 100, 320, 600}) {
                statsView v = view();
                v.st = {tab, range};
                // -1 means no mouse: no hovered element and no place. The other places are near
                // the left edge, in the middle and near the right edge of the chart.
                v.hover = x < 0 ? "" : "chart", v.hoverX = x, v.hoverY = x < 0 ? -1 : 300;
                const canvas c = paint(v);
                for (const drawCmd* d : allOf(c, op::text)) {
                    SCOPED_TRACE(testing::Message() << "tab " << tab << ", range " << range << ", x " << x);
                    // A plain search for letters, so ordinary words can match as well: "einfügen"
                    // in the HA token messages contains "inf". It works here because the source is
                    // local and the chart is drawn.
                    EXPECT_EQ(d->text.find("inf"), std::string::npos) << d->text;
                    EXPECT_EQ(d->text.find("nan"), std::string::npos) << d->text;
                }
            }
}
