// The forecast where the user sees it: the tooltip of the large layout's
// session and weekly cards, the hover ids that bring it up without changing
// what a press does, and the forecast in the title line of the statistics
// window's line chart. Beside the forecast, every draw list stays as it is.
#include <gtest/gtest.h>

#include <algorithm>

#include "charts.h"
#include "drawfind.h"
#include "mainwindow.h"
#include "statswindow.h"
#include "testutil.h"

namespace {

struct Pace : ::testing::Test {
    scopedTZ tz{"Europe/Berlin"};
    timept now = localAt(2025, 3, 10, 14, 26);  // a Monday
    timept sessReset = localAt(2025, 3, 10, 16, 23);
    timept weekReset = localAt(2025, 3, 14, 9, 0);
    forecast sess{20, localAt(2025, 3, 10, 15, 40), sessReset};
    forecast week{1.5, localAt(2025, 3, 13, 9, 5), weekReset, limitWindow::week};

    mainView view(bool withPace, std::string hover = "") const {
        mainView v;
        v.now = now;
        v.lastUsage = sampleUsage(now, 82, 71);
        v.hover = std::move(hover);
        if (withPace) v.sessionPace = sess, v.weekPace = week;
        return v;
    }
};

// The commands that b adds after the whole of a; fails when a is not b's start.
std::vector<drawCmd> appended(const canvas& a, const canvas& b) {
    EXPECT_LE(a.cmds.size(), b.cmds.size());
    EXPECT_TRUE(std::equal(a.cmds.begin(), a.cmds.end(), b.cmds.begin())) << "the layout's own commands changed";
    return {b.cmds.begin() + std::min(a.cmds.size(), b.cmds.size()), b.cmds.end()};
}

std::vector<std::string> textsOf(const std::vector<drawCmd>& cmds) {
    std::vector<std::string> out;
    for (const drawCmd& d : cmds)
        if (d.kind == op::text) out.push_back(d.text);
    return out;
}

// ================================================================ main window

TEST_F(Pace, CardTooltipOnlyOnHoverAndWithAForecast) {
    const struct {
        const char* name;
        std::string hover;
        bool pace;
        bool compactOpt;
        std::vector<std::string> tip;  // empty: the list equals the one without a forecast
    } rows[] = {
        {"no hover", "", true, false, {}},
        {"over a control", "refresh", true, false, {}},
        {"session", "card:session", true, false, {"Bei diesem Tempo", "Limit um 15:40", "43 Min. vor dem Reset"}},
        {"week", "card:week", true, false, {"Bei diesem Tempo", "Limit voraussichtlich am Donnerstag", "etwa einen Tag vor dem Reset"}},
        {"session without forecast", "card:session", false, false, {}},
        {"compact layout", "card:session", true, true, {}},
    };
    for (const auto& r : rows) {
        mainView without = view(false, r.hover), with = view(r.pace, r.hover);
        without.compactOpt = with.compactOpt = r.compactOpt;
        const std::vector<drawCmd> extra = appended(paint(without), paint(with));
        EXPECT_EQ(textsOf(extra), r.tip) << r.name;
        if (r.tip.empty()) {
            EXPECT_TRUE(extra.empty()) << r.name;
        }
    }
    // Only the session's forecast: the weekly card has none to show.
    mainView v = view(false, "card:week");
    v.sessionPace = sess;
    EXPECT_TRUE(appended(paint(view(false, "card:week")), paint(v)).empty());
}

// The box lies over the lower half of its card, right of the text column,
// and never reaches the header or the footer.
TEST_F(Pace, CardTooltipPlace) {
    for (const char* hover : {"card:session", "card:week"}) {
        mainView v = view(true, hover);
        const int w = winW(v), h = winHeight(v);
        const std::vector<drawCmd> extra = appended(paint(view(false, hover)), paint(v));
        ASSERT_FALSE(extra.empty());
        const drawCmd& b = extra.front();
        EXPECT_EQ(b.kind, op::round);
        EXPECT_EQ(b.color, colTooltip);
        EXPECT_EQ(b.x, 38) << hover;
        EXPECT_EQ(b.h, 64) << hover;
        EXPECT_GE(b.y, 44) << hover;
        EXPECT_LE(b.y + b.h, h - 40) << hover;
        EXPECT_LE(b.x + b.w, w - 12) << hover;
    }
    mainView s = view(true, "card:session");
    EXPECT_EQ(appended(paint(view(false, "card:session")), paint(s)).front().y, 76);  // centred on y 108
}

// The cards carry hover ids for the tooltip only: the press, the drag and
// the cursor stay as they were.
TEST_F(Pace, CardHoverIdsLeaveHitAndCursorAlone) {
    mainView v = view(false);
    v.updAvail = true;  // two cards, 268 high, footer from 228
    const struct {
        int x, y;
        const char* hover;
    } rows[] = {
        {12, 52, "card:session"},  {327, 131, "card:session"}, {170, 90, "card:session"},
        {12, 140, "card:week"},    {327, 219, "card:week"},    {11, 90, "caption"},
        {328, 90, "caption"},      {170, 132, "caption"},      {170, 139, "caption"},
        {170, 220, "caption"},     {170, 51, "caption"},       {306, 20, "close"},
        {250, 240, "refresh"},     {190, 240, "stats"},        {20, 240, "update"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(mainHoverAt(r.x, r.y, v), r.hover) << r.x << "," << r.y;
        const std::string hit = mainHitAt(r.x, r.y, v);
        EXPECT_EQ(hit, std::string_view(r.hover).starts_with("card:") ? "caption" : r.hover) << r.x << "," << r.y;
    }
    const scene s = mainScene(v);
    EXPECT_TRUE(sceneFind(s, "card:session")->action.empty());
    EXPECT_TRUE(sceneFind(s, "card:week")->action.empty());
    // The credit card and the explanation box have no forecast to show;
    // the compact layout has no room for one.
    auto u = sampleUsage(now);
    u->credits = credits{1, 50, 2};
    v.lastUsage = u;
    EXPECT_EQ(mainHoverAt(170, 250, v), "caption");
    v.lastUsage.reset();
    EXPECT_EQ(mainHoverAt(170, 90, v), "caption");
    mainView c = view(false);
    c.compactOpt = true;
    EXPECT_EQ(mainHoverAt(90, 60, c), mainHitAt(90, 60, c));
}

// ================================================================ statistics window

TEST_F(Pace, ChartTitleLineCarriesTheForecast) {
    const timept since = addSeconds(now, -86400);
    std::vector<sample> hist;
    for (int m = 0; m <= 120; m += 5) {
        sample s;
        s.t = addSeconds(now, (m - 120) * 60);
        s.sess = 40 + m / 5, s.week = 30;
        hist.push_back(s);
    }
    canvas without, with;
    paintLines(without, plotArea(640), since, now, linePoints(640, since, now, hist), {0, 300, 300, {}});
    paintLines(with, plotArea(640), since, now, linePoints(640, since, now, hist), {0, 300, 300, sess});
    // One text more, and every other command as before.
    std::vector<drawCmd> rest;
    const drawCmd* p = nullptr;
    for (const drawCmd& d : with.cmds)
        if (d.text.starts_with("Prognose"))
            p = &d;
        else
            rest.push_back(d);
    ASSERT_TRUE(p);
    EXPECT_EQ(rest, without.cmds);
    EXPECT_EQ(p->text, "Prognose: Limit um 15:40");
    EXPECT_EQ(p->color, colAmber);
    EXPECT_EQ(p->y, 172);
    // Between the title and the leftmost legend swatch.
    const drawCmd* title = findText(with, "Auslastung im Verlauf");
    ASSERT_TRUE(title);
    EXPECT_GT(p->x, title->x + with.textWidth(title->text, title->font));
    float swatch = 640;
    for (const drawCmd* d : allOf(with, op::round))
        if (d->y == 183) swatch = std::min(swatch, d->x);
    EXPECT_LT(p->x + p->w, swatch);
}

// The statistics window asks for the session forecast over its own list:
// shown on the "Verlauf" tab while the current window climbs towards the
// limit, not on the bar charts and not without a forecast.
TEST_F(Pace, StatisticsWindowShowsItOnTheLineChartOnly) {
    std::vector<sample> hist;
    for (int m = 0; m <= 90; m += 5) {
        sample s;
        s.t = addSeconds(now, (m - 90) * 60);
        s.sess = 50 + m / 3.0;  // 20 an hour: 80 % now, 100 % at 15:26, before the reset
        s.sReset = sessReset;
        hist.push_back(s);
    }
    statsView v;
    v.hist = hist;
    v.now = now;
    v.st.range = 0;
    auto prognosis = [](const statsView& sv) {
        canvas c;
        paintScene(c, statsScene(sv));
        for (const std::string& t : texts(c))
            if (t.starts_with("Prognose")) return t;
        return std::string();
    };
    EXPECT_EQ(prognosis(v), "Prognose: Limit um 15:26");
    v.st.tab = 1;
    EXPECT_EQ(prognosis(v), "");
    v.st.tab = 0;
    for (sample& s : hist) s.sess = 50;
    EXPECT_EQ(prognosis(v), "");
}

}  // namespace
