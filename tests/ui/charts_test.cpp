// The charts through their draw lists: the line chart's series with breaks,
// dots and the optional extra series, its legend, grid, time axis of each
// range and hover; the bar chart's axis, bars, value label, labels and
// tooltip.
#include "charts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analysis.h"
#include "drawfind.h"
#include "testutil.h"
#include "texts.h"

namespace {

constexpr int W = 640;
constexpr int64_t minute = 60;

struct Charts : ::testing::Test {
    scopedTZ tz{"Europe/Berlin"};
    timept now = localAt(2025, 3, 10, 14, 26);  // a Monday
    timept since = addSeconds(now, -86400);     // the 24-hour range
    std::vector<sample> hist;

    void add(int64_t secAfterSince, double sess, double week, double extra = -1) {
        sample s;
        s.t = addSeconds(since, secAfterSince);
        s.sess = sess, s.week = week, s.extra = extra;
        hist.push_back(s);
    }
    canvas lines(int range = 0, int hx = -1, int hy = -1) {
        canvas c;
        paintLines(c, plotArea(W), since, now, linePoints(W, since, now, hist), {range, hx, hy, {}});
        return c;
    }
};

std::vector<const drawCmd*> ofColour(const canvas& c, op kind, uint32_t col) {
    std::vector<const drawCmd*> out;
    for (const drawCmd* d : allOf(c, kind))
        if (d->color == col) out.push_back(d);
    return out;
}

// The axis labels under the plot, in drawing order.
std::vector<std::string> tickLabels(const canvas& c) {
    std::vector<std::string> out;
    for (const drawCmd* d : allOf(c, op::text))
        if (d->y == 416) out.push_back(d->text);
    return out;
}

// ================================================================ line chart

// A silence of more than 40 minutes interrupts every line; single points
// show as dots.
TEST_F(Charts, GapsBreakTheLines) {
    const struct {
        int64_t gapMin;
        size_t dots, lines;
    } rows[] = {{50, 2, 0}, {41, 2, 0}, {40, 0, 1}, {10, 0, 1}};
    for (const auto& r : rows) {
        hist.clear();
        add(2 * 3600, 10, 20);
        add(2 * 3600 + r.gapMin * minute, 12, 21);
        canvas c = lines();
        for (uint32_t col : {colSession, colWeek}) {
            EXPECT_EQ(ofColour(c, op::circle, col).size(), r.dots) << r.gapMin;
            EXPECT_EQ(ofColour(c, op::polyline, col).size(), r.lines) << r.gapMin;
        }
    }
}

// Recording without a pause draws one line in every range, although a slot
// of the 7- and 30-day charts spans more than 40 minutes; a pause of several
// slots still interrupts it.
TEST_F(Charts, LongRangesStayLinesUntilARealPause) {
    const struct {
        int range;
        int64_t pauseSec;  // in the middle of the range; 0: none
        size_t lines;
    } rows[] = {
        {0, 0, 1}, {1, 0, 1}, {2, 0, 1},
        {1, 4 * 3600, 2}, {2, 2 * 86400, 2},
    };
    for (const auto& r : rows) {
        since = rangeSince(now, r.range);
        hist.clear();
        const int64_t span = (now.us - since.us) / usPerSec, mid = span / 2;
        for (int64_t t = 0; t <= span; t += 5 * minute)
            if (t < mid || t >= mid + r.pauseSec) add(t, 10 + double(t % 7), 20);
        canvas c = lines(r.range);
        for (uint32_t col : {colSession, colWeek}) {
            EXPECT_EQ(ofColour(c, op::polyline, col).size(), r.lines) << r.range << " " << r.pauseSec;
            EXPECT_TRUE(ofColour(c, op::circle, col).empty()) << r.range << " " << r.pauseSec;
        }
    }
}

// Points are layout units: X runs 62…606 over since…now, Y 410…204 over 0…100 %.
TEST_F(Charts, PointsMapIntoThePlot) {
    add(12 * 3600, 50, 25);
    canvas c = lines();
    auto dots = ofColour(c, op::circle, colSession);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_TRUE(sameBox(*dots[0], {332, 305, 4, 4}));  // (334, 307) less 2
    add(12 * 3600 + 30 * minute, 100, 0);
    add(13 * 3600, 0, 100);
    add(23 * 3600 + 30 * minute, 20, 10);
    add(24 * 3600, 40, 10);           // exactly at now: the last slot
    add(24 * 3600 + minute, 70, 70);  // after now: ignored
    c = lines();
    auto sess = ofColour(c, op::polyline, colSession);
    ASSERT_EQ(sess.size(), 2u);
    EXPECT_EQ(sess[0]->w, 2);
    const pointf want[2][3] = {{{334, 307}, {345.3333f, 204}, {356.6667f, 410}}, {{594.6667f, 368.8f}, {606, 327.6f}}};
    const size_t sizes[2] = {3, 2};
    for (size_t r = 0; r < 2; ++r) {
        ASSERT_EQ(sess[r]->pts.size(), sizes[r]);
        for (size_t i = 0; i < sizes[r]; ++i) {
            EXPECT_NEAR(sess[r]->pts[i].x, want[r][i].x, 1e-3) << r << "," << i;
            EXPECT_NEAR(sess[r]->pts[i].y, want[r][i].y, 1e-3) << r << "," << i;
        }
    }
    EXPECT_TRUE(ofColour(c, op::circle, colSession).empty());
    // Weekly first, session on top.
    auto all = allOf(c, op::polyline);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1]->color, colWeek);
    EXPECT_EQ(all[2]->color, colSession);
}

TEST_F(Charts, ExtraSeriesOnlyWhereItHasValues) {
    // Every extra value -1: no series, no legend entry, no marker, three tooltip lines.
    for (int i = 0; i < 5; ++i) add(3600 + i * 10 * minute, 10 + i, 20);
    canvas c = lines(0, 300, 300);
    EXPECT_TRUE(ofColour(c, op::polyline, colExtra).empty());
    EXPECT_TRUE(ofColour(c, op::round, colExtra).empty());
    EXPECT_TRUE(ofColour(c, op::circle, colExtra).empty());
    EXPECT_FALSE(findText(c, "Extra"));
    EXPECT_EQ(allOf(c, op::circle).size(), 4u);  // ring and dot of two markers
    EXPECT_TRUE(findText(c, "Session 14 %"));
    EXPECT_TRUE(findText(c, "Woche 20 %"));
    for (const std::string& t : texts(c)) EXPECT_EQ(t.rfind("Extra ", 0), std::string::npos) << t;

    // A missing value splits the extra line only.
    hist.clear();
    const double extra[] = {5, 6, -1, 7, 8};
    for (int i = 0; i < 5; ++i) add(3600 + i * 10 * minute, 10 + i, 20, extra[i]);
    c = lines();
    auto ex = ofColour(c, op::polyline, colExtra);
    ASSERT_EQ(ex.size(), 2u);
    EXPECT_EQ(ex[0]->pts.size(), 2u);
    EXPECT_EQ(ex[1]->pts.size(), 2u);
    for (uint32_t col : {colSession, colWeek}) {
        auto l = ofColour(c, op::polyline, col);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0]->pts.size(), 5u);
    }
    EXPECT_TRUE(findText(c, "Extra"));
}

TEST_F(Charts, LegendFromTheRightAndGrid) {
    add(3600, 10, 20, 5);
    canvas c;
    c.measure = [](std::string_view s, const fontKey&) { return int(s.size()) * 10; };
    paintLines(c, plotArea(W), since, now, linePoints(W, since, now, hist), {0, -1, -1, {}});
    const struct {
        const char* name;
        uint32_t col;
        float x;
    } legend[] = {{"Extra", colExtra, 558}, {"Woche", colWeek, 472}, {"Session", colSession, 366}};
    for (const auto& l : legend) {
        const drawCmd* t = findText(c, l.name);
        ASSERT_TRUE(t) << l.name;
        EXPECT_TRUE(sameBox(*t, {l.x, 172, float(std::string(l.name).size() * 10), 24})) << l.name << " " << t->x;
        EXPECT_EQ(t->font, ui(false, 8));
        auto sw = ofColour(c, op::round, l.col);
        ASSERT_EQ(sw.size(), 1u);
        EXPECT_TRUE(sameBox(*sw[0], {l.x - 22, 183, 16, 3}));
    }
    const drawCmd* title = findText(c, "Auslastung im Verlauf");
    ASSERT_TRUE(title);
    EXPECT_TRUE(sameBox(*title, {32, 172, 300, 24}));
    EXPECT_EQ(title->font, ui(true, 9));
    const struct {
        const char* label;
        float y;
    } grid[] = {{"0 %", 410}, {"50 %", 307}, {"100 %", 204}};
    for (const auto& g : grid) {
        const drawCmd* t = findText(c, g.label);
        ASSERT_TRUE(t) << g.label;
        EXPECT_TRUE(sameBox(*t, {16, g.y - 9, 40, 18})) << g.label;
        EXPECT_EQ(t->flags, dtLineRight);
        bool line = false;
        for (const drawCmd* r : ofColour(c, op::rect, colGrid)) line = line || sameBox(*r, {62, g.y, 544, 1});
        EXPECT_TRUE(line) << g.label;
    }
}

// The 24-hour ticks count from the hour of since; the day ticks stay on local
// midnight, also across the end of summer time.
TEST_F(Charts, TimeAxisOfEachRange) {
    const struct {
        const char* name;
        timept now;
        int range;
        std::vector<std::string> labels;
    } rows[] = {
        {"24 h", localAt(2025, 3, 10, 14, 26), 0, {"18:00", "22:00", "02:00", "06:00", "10:00", "14:00"}},
        {"24 h on the hour", localAt(2025, 3, 10, 14, 0), 0, {"14:00", "18:00", "22:00", "02:00", "06:00", "10:00"}},
        {"7 days", localAt(2025, 3, 10, 14, 26), 1, {"Di", "Mi", "Do", "Fr", "Sa", "So", "Mo"}},
        {"7 days, summer time ends", localAt(2025, 10, 29, 12, 0), 1, {"Do", "Fr", "Sa", "So", "Mo", "Di", "Mi"}},
        {"30 days", localAt(2025, 3, 10, 14, 26), 2, {"13.02.", "18.02.", "23.02.", "28.02.", "05.03.", "10.03."}},
        {"30 days, summer time ends", localAt(2025, 11, 10, 12, 0), 2,
         {"16.10.", "21.10.", "26.10.", "31.10.", "05.11.", "10.11."}},
    };
    for (const auto& r : rows) {
        now = r.now;
        since = rangeSince(now, r.range);
        canvas c = lines(r.range);
        EXPECT_EQ(tickLabels(c), r.labels) << r.name;
    }
    // 18:00 lies 214 of 1440 minutes into the range: x = 62 + 80.8.
    now = localAt(2025, 3, 10, 14, 26);
    since = rangeSince(now, 0);
    canvas c = lines(0);
    const drawCmd* t = findText(c, "18:00");
    ASSERT_TRUE(t);
    EXPECT_TRUE(sameBox(*t, {112, 416, 60, 18}));
    EXPECT_EQ(t->flags, dtLineCenter);
    bool tick = false;
    for (const drawCmd* r : ofColour(c, op::rect, colGrid)) tick = tick || sameBox(*r, {142, 410, 1, 4});
    EXPECT_TRUE(tick);
}

TEST_F(Charts, HoverPicksTheNearestPoint) {
    add(3600, 10.5, 20.4, 3);
    add(2 * 3600, 30, 40, 2.5);
    add(24 * 3600 - 60, 55, 60, 7);
    // The crosshair's x for each point: 62 + 544 * t / 24 h.
    const struct {
        int hx, hy;
        int crossX;  // -1: no hover
    } rows[] = {
        {62, 300, 84}, {106, 300, 107}, {95, 300, 84},  // halfway is 96
        {606, 300, 605}, {606, 194, 605}, {606, 420, 605},
        {61, 300, -1}, {607, 300, -1}, {300, 193, -1}, {300, 421, -1},
    };
    for (const auto& r : rows) {
        canvas c = lines(0, r.hx, r.hy);
        auto cross = ofColour(c, op::rect, colCross);
        if (r.crossX < 0) {
            EXPECT_TRUE(cross.empty()) << r.hx << "," << r.hy;
            EXPECT_TRUE(ofColour(c, op::round, colTooltip).empty());
            continue;
        }
        ASSERT_EQ(cross.size(), 1u) << r.hx << "," << r.hy;
        EXPECT_TRUE(sameBox(*cross[0], {float(r.crossX), 204, 1, 206})) << r.hx << " -> " << cross[0]->x;
    }
    // At the right edge: the last point, its three markers, the tooltip left of the crosshair.
    canvas c = lines(0, 606, 300);
    auto rings = ofColour(c, op::circle, colSurface);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_TRUE(sameBox(*rings[2], {599, float(int(410 - 206 * 0.55) - 6), 12, 12}));
    const std::vector<std::string> want = {whenText(hist[2].t, now), "Session 55 %", "Woche 60 %", "Extra 7 %"};
    auto all = texts(c);
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()), want);
    auto box = ofColour(c, op::round, colTooltip);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0]->x + box[0]->w, 605 - 12);
    EXPECT_EQ(box[0]->h, 4 * 18 + 10);
    // Swatches in the series' colours beside lines 2 to 4.
    for (uint32_t col : {colSession, colWeek, colExtra}) {
        bool swatch = false;
        for (const drawCmd* r : ofColour(c, op::round, col)) swatch = swatch || (r->w == 8 && r->h == 8);
        EXPECT_TRUE(swatch) << std::hex << col;
    }
    // Rounded half away from zero.
    c = lines(0, 62, 300);
    EXPECT_TRUE(findText(c, "Session 11 %"));
    EXPECT_TRUE(findText(c, "Woche 20 %"));
    EXPECT_TRUE(findText(c, "Extra 3 %"));
}

// ================================================================ bar chart

struct Bars : ::testing::Test {
    std::vector<std::string> labels = {"a", "b", "c"};
    canvas bars(const std::vector<double>& v, int hx = -1, int hy = -1, int step = 1) {
        canvas c;
        c.measure = [](std::string_view s, const fontKey&) { return int(s.size()) * 10; };
        auto tip = [](int i) { return std::vector<std::string>{"Balken " + std::to_string(i), "x"}; };
        paintBarAxis(c, plotArea(W), "Titel", v);
        scene s{W, 486, {}};
        barElems(s, "chart", plotArea(W), v, tip, step, labels, {1, hx, hy, {}});
        paintScene(c, s);
        return c;
    }
};

TEST_F(Bars, AxisBarsAndBestValue) {
    const struct {
        std::vector<double> values;
        std::vector<std::string> grid;
        std::vector<int> heights;  // per bar; 0 = not drawn
        const char* best;
    } rows[] = {
        {{0, 0, 12}, {"0 %", "10 %", "20 %"}, {0, 0, 123}, "12 %"},
        {{20, 0.01, 0}, {"0 %", "12,5 %", "25 %"}, {164, 2, 0}, "20 %"},
        {{0, 0, 0}, {"0 %", "5 %", "10 %"}, {0, 0, 0}, nullptr},
        {{5, 5, 3}, {"0 %", "5 %", "10 %"}, {103, 103, 61}, "5 %"},  // the first of equal maxima
    };
    for (const auto& r : rows) {
        canvas c = bars(r.values);
        std::vector<std::string> grid;
        for (const drawCmd* t : allOf(c, op::text))
            if (t->x == 16) grid.push_back(t->text);
        EXPECT_EQ(grid, r.grid);
        // slot 181.33, bar width 112, left edges 34, 216, 397 (+ 62).
        const float lefts[] = {96, 278, 459};
        auto cols = ofColour(c, op::round, colSession);
        size_t k = 0;
        for (size_t j = 0; j < 3; ++j) {
            if (!r.heights[j]) continue;
            ASSERT_LT(k, cols.size());
            EXPECT_TRUE(sameBox(*cols[k], {lefts[j], float(410 - r.heights[j]), 112, float(r.heights[j])}))
                << r.values[j] << ": " << cols[k]->y;
            ++k;
        }
        EXPECT_EQ(k, cols.size());
        int valueLabels = 0;
        for (const drawCmd* t : allOf(c, op::text)) valueLabels += t->font == ui(true, 8);
        EXPECT_EQ(valueLabels, r.best ? 1 : 0);
        if (r.best) {
            const drawCmd* t = nullptr;
            for (const drawCmd* d : allOf(c, op::text))
                if (d->font == ui(true, 8)) t = d;
            ASSERT_TRUE(t);
            EXPECT_EQ(t->text, r.best);
            int j = int(std::find(r.values.begin(), r.values.end(), *std::max_element(r.values.begin(), r.values.end())) -
                        r.values.begin());
            EXPECT_TRUE(sameBox(*t, {lefts[j] - 20, float(390 - r.heights[size_t(j)]), 152, 18}));
        }
        EXPECT_EQ(tickLabels(c), labels);  // every bar labelled, drawn or not
    }
}

TEST_F(Bars, HoverHighlightsAndExplains) {
    const struct {
        int hx, hy;
        int bar;  // -1: none
    } rows[] = {
        {62, 300, 0}, {243, 300, 0}, {244, 300, 1}, {605, 300, 2}, {606, 300, -1}, {61, 300, -1},
        {300, 194, 1}, {300, 434, 1}, {300, 193, -1}, {300, 435, -1},
    };
    for (const auto& r : rows) {
        canvas c = bars({0, 0, 12}, r.hx, r.hy);
        auto box = ofColour(c, op::round, colTooltip);
        if (r.bar < 0) {
            EXPECT_TRUE(box.empty()) << r.hx << "," << r.hy;
            continue;
        }
        ASSERT_EQ(box.size(), 1u) << r.hx << "," << r.hy;
        EXPECT_TRUE(findText(c, "Balken " + std::to_string(r.bar))) << r.hx;
        // Only a drawn bar lights up.
        EXPECT_EQ(ofColour(c, op::round, lighter(colSession)).size(), r.bar == 2 ? 1u : 0u) << r.hx;
    }
    // Anchored at the bar's middle, 10 above its top: (515, 277); the box,
    // 104 x 46, would pass 620 on the right and goes left.
    canvas c = bars({0, 0, 12}, 500, 300);
    auto box = ofColour(c, op::round, colTooltip);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(sameBox(*box[0], {399, 254, 104, 46}));
    // Over a bar of 0 the tooltip sits at the axis.
    c = bars({0, 0, 12}, 100, 300);
    box = ofColour(c, op::round, colTooltip);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0]->y, 400 - 23);
}

TEST_F(Bars, LabelStep) {
    labels = {"0", "1", "2", "3", "4", "5", "6", "7"};
    canvas c = bars(std::vector<double>(8, 1), -1, -1, 3);
    EXPECT_EQ(tickLabels(c), (std::vector<std::string>{"0", "3", "6"}));
}

}  // namespace
