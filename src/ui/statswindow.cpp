// The statistics window: frame, tabs, ranges, summary tiles, the chart
// panel in its states, the footer, mouse state and hit test.
//
// Sections: geometry · mouse · error texts · tiles · chart panel · painter · hit test · accessible tree
#include "statswindow.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "access.h"
#include "analysis.h"
#include "charts.h"
#include "mainwindow.h"
#include "texts.h"

// ================================================================ geometry

area closeArea(int W) { return {W - 38, 7, 30, 28}; }
// Tabs sit 106 apart and are 100 wide, so they start at x 16, 122 and 228 with gaps of 6. The
// painter, statHit and statsAccess all take their positions from here, so a change moves all three
// together.
area tabArea(int i) { return {16 + 106 * i, 54, 100, 28}; }
// Counted from the right edge: the third range ends at W - 236 + 148 + 70 = W - 18, whatever the
// width.
area rangeArea(int W, int i) { return {W - 236 + 74 * i, 54, 70, 28}; }
// Covers y 164 to 439. The notice texts use fixed y values (244, 254, 274) inside this span, so
// moving the panel means moving them too.
area chartArea(int W) { return {16, 164, W - 32, 276}; }
area footerArea(int W, int H) { return {18, H - 42, W - 36, 38}; }

// Shares the width between the margins among n tiles with gaps of 8; n must be at least 1 because
// it divides. With W = 600, four tiles are 136 wide and end at 584; five are 107 wide and end at
// 583, the rounding rest staying at the right.
area tileArea(int W, int n, int i) {
    const int tw = (W - 32 - 8 * (n - 1)) / n;
    return {16 + i * (tw + 8), 96, tw, 58};
}

namespace {

constexpr const char* tabNames[3] = {"Verlauf", "Wochentage", "Tageszeit"};
constexpr const char* rangeNames[3] = {"24 Std.", "7 Tage", "30 Tage"};
// statHit returns views of these constants, so its result stays valid after the call. The last
// character must remain the index, as idIndex reads it back.
constexpr std::string_view tabIds[3] = {"tab0", "tab1", "tab2"};
constexpr std::string_view rangeIds[3] = {"rng0", "rng1", "rng2"};

// The digit behind "tab" or "rng", or -1.
int idIndex(std::string_view id, std::string_view prefix) {
    // The length test admits exactly one character after the prefix: "tab1" gives 1, while "tab12"
    // and "tab" are turned away here and "tab7" fails the range test below.
    if (id.size() != prefix.size() + 1 || id.substr(0, prefix.size()) != prefix) return -1;
    const int d = id.back() - '0';
    return d >= 0 && d < 3 ? d : -1;
}

}  // namespace

// ================================================================ mouse

bool statsMove(statsState& s, int x, int y) {
    // The result tells the caller whether the state differs from before. The point must be in the
    // same units as the areas, measured from the window's corner.
    const std::string_view hit = statHit(x, y);
    bool changed = false;
    if (hit == "chart") {
        // Inside the chart the exact position counts, so each move to a new point is a change even
        // though the area id stays "chart".
        changed = s.hoverX != x || s.hoverY != y;
        s.hoverX = x, s.hoverY = y;
    } else if (s.hoverX >= 0) {
        // -1 stands for no pointer in the chart. It is reset once on leaving, so further moves
        // over the same other area report no change.
        s.hoverX = s.hoverY = -1;
        changed = true;
    }
    if (hit != s.hover) {
        s.hover = std::string(hit);
        changed = true;
    }
    return changed;
}

// Clears only what depends on the mouse; the selected tab and range stay.
void statsLeave(statsState& s) {
    s.hover.clear();
    s.hoverX = s.hoverY = -1;
}

// An id can match at most one prefix, so one call changes either the tab or the range. Other ids
// such as "close" or "chart" change neither, and only 0 to 2 is ever stored, which the lookup in
// rangeNames relies on.
void statsSelect(statsState& s, std::string_view id) {
    if (int i = idIndex(id, "tab"); i >= 0) s.tab = i;
    if (int i = idIndex(id, "rng"); i >= 0) s.range = i;
}

bool statsHand(std::string_view id) { return id == "close" || idIndex(id, "tab") >= 0 || idIndex(id, "rng") >= 0; }

// ================================================================ error texts

std::string statsErrTitle(const error& e) {
    // An empty text means haErrText has no wording for this error. statsErrHelp makes the same
    // test, so title and help come from the same case.
    std::string t = haErrText(e);
    return t.empty() ? "Verlauf nicht lesbar" : t;
}

std::string statsErrHelp(const error& e) {
    // The Home Assistant kinds are explained as in the main window.
    if (haErrText(e).empty()) return "Home Assistant hat eine unerwartete Antwort geliefert.";
    return errHelp(e, false);
}

// ================================================================ tiles

namespace {

struct tile {
    std::string label, val, sub;
};

// fmt must hold %d and then %s, in that order: the number, then the word plural picks for it. The
// temporary string lives until snprintf returns; a result over 63 bytes would be cut.
std::string countText(const char* fmt, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n, std::string(plural(n)).c_str());
    return buf;
}

// Gives four tiles, or five when u is set and has credits; u may be null. The number of tiles
// decides their width, so callers pass the size of this list to tileArea.
std::vector<tile> tilesOf(const analysis& a, const usage* u, const timept& now) {
    std::vector<tile> t = {
        {"Heute verbraucht", num1(a.today) + " %", "Session-%"},
        {"\u00d8 pro Tag", num1(a.perDay) + " %", countText("an %d %s", a.days)},
        {"Spitze Session", pctText(a.peak), a.peakAt.zero() ? "\u2013" : whenText(a.peakAt, now)},
        {"Limit erreicht", std::to_string(a.limitHits) + "\u00d7", "Session auf 100 %"},
    };
    // The credits are today's, from the last fetch, not from the history.
    if (u && u->credits)
        t.push_back({"Extra-Credits", num2(u->credits->used), "von " + num1(u->credits->limit) + " \u00b7 Monat"});
    return t;
}

void paintTiles(canvas& c, int W, const std::vector<tile>& tiles) {
    const int n = int(tiles.size());
    for (int i = 0; i < n; ++i) {
        const tile& t = tiles[size_t(i)];
        const area b = tileArea(W, n, i);
        const int x0 = b.x + 12, tw = b.w;
        c.round(b.x, b.y, b.w, b.h, 10, colSurface);
        // The three text lines have fixed y values that fit tileArea's top of 96 and height of 58;
        // they don't follow b.y, so both must be changed together.
        c.line(x0, 100, tw - 24, 18, t.label, ui(false, 7.5), colDim);
        c.line(x0, 116, tw - 24, 22, t.val, ui(true, 12.5), colText);
        c.line(x0, 136, tw - 24, 16, t.sub, ui(false, 7.5), colMuted);
    }
}

// ================================================================ chart panel

enum class panel { loading, haError, tooLittle, chart };

// The panel's state, in order of precedence: with two samples in the range
// the chart wins even over a failed request.
panel panelOf(const statsView& v, int count) {
    if (count >= 2) return panel::chart;
    // Tested before the error, so a new request shows as loading even while an earlier error is
    // still set. A source that has not loaded yet counts as loading too.
    if (v.haSource && (v.haFetching || !v.haLoaded)) return panel::loading;
    if (v.haSource && v.haErr) return panel::haError;
    return panel::tooLittle;
}

// y moves only the title; the help text starts at 274 in each case. With y = 244 the title ends at
// 268, leaving 6 above the help.
void notice(canvas& c, int W, int y, const std::string& title, const std::string& help, int helpH) {
    c.line(16, y, W - 32, 24, title, ui(true, 10), colText, align::center);
    if (!help.empty()) c.text(60, 274, W - 120, helpH, help, ui(false, 8.5), colDim, dtWrapCenter);
}

// Built on the first call and kept for the program's life, so the reference stays valid. Index d
// is the same day as in byWeekday.
const std::vector<std::string>& weekdayLabels() {
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> l;
        for (int d = 0; d < 7; ++d) l.emplace_back(weekdayShort(d));
        return l;
    }();
    return labels;
}

const std::vector<std::string>& hourLabels() {
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> l;
        for (int h = 0; h < 24; ++h) l.push_back(std::to_string(h));
        return l;
    }();
    return labels;
}

// A negative bestIndex means there is no day to name, and the title stays without the addition.
// The screen reader's chart element uses this title as well.
std::string weekdayTitle(const analysis& a) {
    std::string title = "\u00d8 Verbrauch pro Wochentag";
    if (int best = bestIndex(a.byWeekday); best >= 0) title += " \u00b7 am meisten: " + weekdayLabels()[size_t(best)];
    return title;
}

std::string hourTitle(const analysis& a) {
    std::string title = "\u00d8 Verbrauch pro Stunde";
    char buf[64];
    if (int best = bestIndex(a.byHour); best >= 0) {
        // The end is simply the next number, so hour 23 reads "23–24 Uhr" and not "23–0 Uhr".
        std::snprintf(buf, sizeof buf, " \u00b7 st\u00e4rkste Stunde: %d\u2013%d Uhr", best, best + 1);
        title += buf;
    }
    return title;
}

void weekdayChart(canvas& c, int W, const analysis& a, const chartCtx& cx) {
    const std::vector<std::string>& labels = weekdayLabels();
    auto tip = [&a](int i) {
        // i is the bar's index, used alike for the day's name, its average and the number of days
        // observed, so all three arrays must share one order.
        return std::vector<std::string>{std::string(longWeekday(i)),
                                         "\u00d8 " + num1(a.byWeekday[size_t(i)]) + " Session-%",
                                         countText("an %d %s beobachtet", a.weekdayDays[size_t(i)])};
    };
    paintBars(c, W, weekdayTitle(a), a.byWeekday, tip, 1, labels, cx);
}

void hourChart(canvas& c, int W, const analysis& a, const chartCtx& cx) {
    auto tip = [&a](int i) {
        char hours[32];
        std::snprintf(hours, sizeof hours, "%02d\u2013%02d Uhr", i, i + 1);
        return std::vector<std::string>{hours, "\u00d8 " + num1(a.byHour[size_t(i)]) + " Session-% pro Tag"};
    };
    paintBars(c, W, hourTitle(a), a.byHour, tip, 3, hourLabels(), cx);
}

// The panel's notice in a state without a chart.
struct noticeText {
    std::string title, help;
    int y, helpH;
};

// Meant for the states without a chart: panel::chart would fall through to the text for too little
// data. Painter and accessible tree both take their words from here.
noticeText noticeOf(const statsView& v, panel p) {
    if (p == panel::loading) return {"Lade Verlauf aus Home Assistant \u2026", "", 254, 0};
    if (p == panel::haError) return {statsErrTitle(v.haErr), statsErrHelp(v.haErr), 244, 80};
    return {"Noch zu wenig Daten",
            v.haSource ? "Home Assistant hat f\u00fcr diesen Zeitraum noch keine Werte gespeichert. Der Verlauf "
                         "w\u00e4chst jetzt rund um die Uhr."
                       : "Die Statistik w\u00e4chst mit jedem Abruf, solange Zeigwerk l\u00e4uft. Tipp: In den "
                         "Optionen \u201eMit Windows starten\u201c einschalten.",
            244, 60};
}

// The forecast is worked out anew on each call, for the session window whichever tab is open.
// Painting and the spoken summary both use this, so they start from the same inputs.
chartCtx ctxOf(const statsView& v) {
    return {v.hist, v.st.range, v.st.hoverX, v.st.hoverY, paceForecast(v.hist, limitWindow::session, v.now)};
}

// since must be the start that a was computed from; otherwise the sample count that picks the
// state and the lines drawn would cover different ranges.
void chartPanel(canvas& c, int W, const statsView& v, const analysis& a, const timept& since) {
    const area p = chartArea(W);
    c.round(p.x, p.y, p.w, p.h, 12, colSurface);
    const chartCtx cx = ctxOf(v);
    switch (const panel state = panelOf(v, a.count)) {
    case panel::loading:
    case panel::haError:
    case panel::tooLittle: {
        // The braces around this case are needed: without them the jump to panel::chart would skip
        // the initialisation of n, which C++ does not allow.
        const noticeText n = noticeOf(v, state);
        notice(c, W, n.y, n.title, n.help, n.helpH);
        break;
    }
    case panel::chart:
        if (v.st.tab == 1)
            weekdayChart(c, W, a, cx);
        else if (v.st.tab == 2)
            hourChart(c, W, a, cx);
        else
            paintLines(c, W, since, v.now, cx);
        break;
    }
}

// ================================================================ painter

void paintFrame(canvas& c, int W, int H, const statsView& v) {
    // Fills the whole window, so the frame has to be painted before everything else.
    c.rect(0, 0, W, H, colBg);
    c.rect(0, 0, W, 42, colBand);
    c.icon(v.icon, 12, 11, 20);
    c.line(40, 0, 200, 42, "Statistik", ui(true, 11), colText);
    const area x = closeArea(W);
    if (v.st.hover == "close") c.round(x.x, x.y, x.w, x.h, 7, colClose);
    c.line(x.x, x.y, x.w, x.h, "\u2715", ui(false, 9), colDim, align::center);
    c.rect(0, 42, W, 2, colAccent);
}

// The tabs and the ranges: the selected one stands out, a hovered one lightens.
void paintChoices(canvas& c, int W, const statsState& s) {
    for (int i = 0; i < 3; ++i) {
        const area b = tabArea(i);
        const bool sel = i == s.tab;
        // Selection is tested before hover, so the open tab does not change colour under the
        // mouse.
        c.round(b.x, b.y, b.w, b.h, 14, sel ? colAccent : s.hover == tabIds[i] ? colHover : colSurface);
        c.line(b.x, b.y, b.w, b.h, tabNames[i], ui(sel, 8.5), sel ? colText : colDim, align::center);
    }
    for (int i = 0; i < 3; ++i) {
        const area b = rangeArea(W, i);
        const bool sel = i == s.range;
        // A selected range gets the grey that a hovered tab has; the accent colour is left to the
        // tabs, which keeps the two rows apart.
        c.round(b.x, b.y, b.w, b.h, 14, sel ? colHover : s.hover == rangeIds[i] ? colSep : colSurface);
        c.line(b.x, b.y, b.w, b.h, rangeNames[i], ui(sel, 8.5), sel ? colText : colDim, align::center);
    }
}

std::string footerText(const statsView& v) {
    std::string text = v.haSource
                           ? "Quelle: Home Assistant (rund um die Uhr) \u00b7 100 % = ein volles 5-Std.-Kontingent"
                           : "100 % = ein volles 5-Std.-Kontingent \u00b7 aufgezeichnet nur, solange Zeigwerk l\u00e4uft";
    // The start of the whole list, not of the selected range.
    if (!v.hist.empty()) {
        std::tm tm = localTm(v.hist.front().t);
        char buf[48];
        // tm_mon counts from 0, hence the + 1: a value of 4 prints as "05".
        std::snprintf(buf, sizeof buf, "Seit %02d.%02d. %02d:%02d \u00b7 ", tm.tm_mday, tm.tm_mon + 1, tm.tm_hour,
                      tm.tm_min);
        text = buf + text;
    }
    return text;
}

void paintFooter(canvas& c, int W, int H, const statsView& v) {
    const area f = footerArea(W, H);
    c.line(f.x, f.y, f.w, f.h, footerText(v), ui(false, 7.5), colMuted);
}

}  // namespace

// Nothing is cached: each paint analyses the history again for the selected range. since is taken
// once and handed on, so tiles and chart describe the same span.
void paintStats(canvas& c, int W, int H, const statsView& v) {
    paintFrame(c, W, H, v);
    paintChoices(c, W, v.st);
    const timept since = rangeSince(v.now, v.st.range);
    const analysis a = analyse(v.hist, since, v.now);
    paintTiles(c, W, tilesOf(a, v.lastUsage.get(), v.now));
    chartPanel(c, W, v, a, since);
    paintFooter(c, W, H, v);
    // Painted last so that the ring lies on top. statsAccess measures with statsW and statsH, so
    // the ring fits the controls when W and H are those sizes.
    if (v.cues) focusRing(c, statsAccess(v), v.focus);
}

// ================================================================ hit test

std::string_view statHit(int x, int y) {
    if (closeArea(statsW).contains(x, y)) return "close";
    for (int i = 0; i < 3; ++i)
        if (tabArea(i).contains(x, y)) return tabIds[i];
    for (int i = 0; i < 3; ++i)
        if (rangeArea(statsW, i).contains(x, y)) return rangeIds[i];
    const area p = chartArea(statsW);
    // Only y is tested, so the margins left and right of the panel count as chart too. y = 439 is
    // still "chart", 440 is "caption".
    if (y >= p.y && y < p.y + p.h) return "chart";
    return "caption";
}

// ================================================================ accessible tree

namespace {

// The bars above 0 with their labels: "Mo 1,2 %, Di 3 %".
std::string barValues(std::span<const double> values, const std::vector<std::string>& labels,
                      std::string_view unit) {
    // labels needs at least as many entries as values. A bar of 0 is left out, and the comma goes
    // in only once something precedes it; with no bar above 0 the fallback text is returned.
    std::string out;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] > 0)
            out += (out.empty() ? "" : ", ") + labels[i] + std::string(unit) + " " + num1(values[i]) + " %";
    return out.empty() ? "keine Werte" : out;
}

// The chart panel: the chart as a graphic, named by its title and summed
// up with the range and its values; in the other states the notice.
accElem chartElem(const statsView& v, const analysis& a, const timept& since) {
    // The same decision as in chartPanel, from the same sample count, so the element describes
    // what is on screen. The tab numbers below must likewise match the ones there.
    const panel state = panelOf(v, a.count);
    if (state != panel::chart) {
        const noticeText n = noticeOf(v, state);
        accElem e = accAt(accRole::staticText, n.title, chartArea(statsW));
        e.description = n.help;
        return e;
    }
    std::string title, values;
    if (v.st.tab == 1) {
        title = weekdayTitle(a);
        values = barValues(a.byWeekday, weekdayLabels(), "");
    } else if (v.st.tab == 2) {
        title = hourTitle(a);
        values = barValues(a.byHour, hourLabels(), " Uhr");
    } else {
        title = linesTitle;
        values = linesLatest(statsW, since, v.now, ctxOf(v));
    }
    accElem e = accAt(accRole::graphic, title, chartArea(statsW));
    e.description = title + " \u00b7 " + rangeNames[v.st.range] + " \u00b7 " + values;
    return e;
}

}  // namespace

std::vector<accElem> statsAccess(const statsView& v) {
    std::vector<accElem> es;
    es.push_back(accAt(accRole::pushButton, closeName, closeArea(statsW), "close"));
    for (int i = 0; i < 3; ++i) {
        // Carries the id statHit gives for the same spot, so keyboard, screen reader and mouse can
        // share one action.
        es.push_back(accAt(accRole::pageTab, tabNames[i], tabArea(i), std::string(tabIds[i])));
        es.back().state = i == v.st.tab ? accSelected : 0u;
        // Tabs and ranges have the same role; the group numbers 1 and 2 keep them apart as two
        // sets, each with its own selected entry.
        es.back().group = 1;
    }
    for (int i = 0; i < 3; ++i) {
        es.push_back(accAt(accRole::pageTab, rangeNames[i], rangeArea(statsW, i), std::string(rangeIds[i])));
        es.back().state = i == v.st.range ? accSelected : 0u;
        es.back().group = 2;
    }
    // Repeats paintStats' steps with the same inputs, so the values read out equal those painted
    // for the same view.
    const timept since = rangeSince(v.now, v.st.range);
    const analysis a = analyse(v.hist, since, v.now);
    const std::vector<tile> tiles = tilesOf(a, v.lastUsage.get(), v.now);
    for (size_t i = 0; i < tiles.size(); ++i) {
        es.push_back(accAt(accRole::staticText, tiles[i].label, tileArea(statsW, int(tiles.size()), int(i))));
        // Value and small print become one text: three limit hits read "3× (Session auf 100 %)".
        es.back().value = tiles[i].val + " (" + tiles[i].sub + ")";
    }
    es.push_back(chartElem(v, a, since));
    es.push_back(accAt(accRole::staticText, footerText(v), footerArea(statsW, statsH)));
    // Comes after all elements are in the list, since it works on the list as a whole.
    markFocus(es, v.focus);
    return es;
}
