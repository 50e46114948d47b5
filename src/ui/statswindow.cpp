// The statistics window: frame, tabs, ranges, summary tiles, the chart
// panel in its states and the footer, as one scene.
//
// Sections: geometry · clicks · error texts · tiles · chart panel · scene
#include "statswindow.h"

#include <cmath>
#include <vector>

#include "analysis.h"
#include "charts.h"
#include "mainwindow.h"
#include "texts.h"

// ================================================================ geometry

area tabArea(int i) { return {16 + 106 * i, 54, 100, 28}; }
area rangeArea(int W, int i) { return {W - 236 + 74 * i, 54, 70, 28}; }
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

constexpr txt<0> tabNames[3] = {"Verlauf", "Wochentage", "Tageszeit"};
constexpr txt<0> rangeNames[3] = {"24 Std.", "7 Tage", "30 Tage"};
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

// ================================================================ clicks

void statsSelect(statsState& s, std::string_view id) {
    if (int i = idIndex(id, "tab"); i >= 0) s.tab = i;
    if (int i = idIndex(id, "rng"); i >= 0) s.range = i;
}

// ================================================================ error texts

std::string statsErrTitle(const error& e) {
    std::string t = haErrText(e);
    return t.empty() ? std::string(tr("Verlauf nicht lesbar")) : t;
}

std::string statsErrHelp(const error& e) {
    // The Home Assistant kinds are explained as in the main window.
    if (haErrText(e).empty()) return std::string(tr("Home Assistant hat eine unerwartete Antwort geliefert."));
    return errHelp(e, false);
}

// ================================================================ tiles

namespace {

struct tile {
    std::string label, val, sub;
    std::string subBrief = {};  // what stays of sub when it does not fit: its fact
};

// A count of days with its noun: "an 3 Tagen", "on 1 day".
std::string countText(txt<2> pattern, int n) { return tr(pattern, std::to_string(n), plural(n)); }

// The hours from h to h + 1: "14–15 Uhr" (padded: "07–08 Uhr"), "2:00 PM–3:00 PM".
std::string hourSpan(int h, bool padded) { return tr("{1}–{2} Uhr", hourText(h, padded), hourText(h + 1, padded)); }

std::vector<tile> tilesOf(const analysis& a, const usage* u, const timept& now) {
    std::vector<tile> t = {
        {std::string(tr("Heute verbraucht")), tr("{1} %", num1(a.today)), std::string(tr("Session-%"))},
        {std::string(tr("\u00d8 pro Tag")), tr("{1} %", num1(a.perDay)), countText("an {1} {2}", a.days)},
        {std::string(tr("Spitze Session")), pctText(a.peak), a.peakAt.zero() ? "\u2013" : whenText(a.peakAt, now)},
        {std::string(tr("Limit erreicht")), tr("{1}\u00d7", std::to_string(a.limitHits)),
         std::string(tr("Session auf 100 %")), pctText(100)},
    };
    // The credits are today's, from the last fetch, not from the history.
    if (u && u->credits)
        t.push_back({std::string(tr("Extra-Credits")), num2(u->credits->used), tr("von {1} \u00b7 Monat", num1(u->credits->limit))});
    return t;
}

// The tiles as drawn, and as said.
void tileElems(scene& s, const std::vector<tile>& tiles, const std::vector<tile>& spoken) {
    const int n = int(tiles.size());
    for (int i = 0; i < n; ++i) {
        const tile &t = tiles[size_t(i)], &st = spoken[size_t(i)];
        elem e = element("tile:" + std::to_string(i), accRole::staticText, twoForms{t.label, st.label}, tileArea(s.w, n, i));
        setText(e, textField::value, {t.val + " (" + t.sub + ")", st.val + " (" + st.sub + ")"});
        // Short of room the small line keeps its fact; the value says it whole.
        const std::vector<linePart> sub{{t.sub, t.subBrief}};
        e.draw = [t, sub](canvas& c, const elem& x) {
            const area& b = x.box;
            const int x0 = b.x + 12, tw = b.w - 24;
            c.round(b.x, b.y, b.w, b.h, 10, colSurface);
            c.line(x0, b.y + 4, tw, 18, t.label, ui(false, 7.5), colDim);
            c.line(x0, b.y + 20, tw, 22, t.val, ui(true, 12.5), colText);
            fittedLine(c, sub, {x0, b.y + 40, tw, 16}, ui(false, 7.5), colMuted);
        };
        s.elems.push_back(std::move(e));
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

// The notice in the panel b: its title dy below the panel's top, the help
// text under it.
void notice(canvas& c, const area& b, int dy, const std::string& title, const std::string& help, int helpH) {
    c.line(b.x, b.y + dy, b.w, 24, title, ui(true, 10), colText, align::center);
    if (!help.empty()) c.text(b.x + 44, b.y + 110, b.w - 88, helpH, help, ui(false, 8.5), colDim, dtWrapCenter);
}

std::vector<std::string> weekdayLabels() {
    std::vector<std::string> l;
    for (int d = 0; d < 7; ++d) l.emplace_back(weekdayShort(d));
    return l;
}

std::vector<std::string> hourLabels() {
    std::vector<std::string> l;
    for (int h = 0; h < 24; ++h) l.push_back(hourText(h, false));
    return l;
}

std::string weekdayTitle(const analysis& a) {
    if (int best = bestIndex(a.byWeekday); best >= 0)
        return tr("\u00d8 Verbrauch pro Wochentag \u00b7 am meisten: {1}", weekdayShort(best));
    return std::string(tr("\u00d8 Verbrauch pro Wochentag"));
}

std::string hourTitle(const analysis& a) {
    if (int best = bestIndex(a.byHour); best >= 0)
        return tr("\u00d8 Verbrauch pro Stunde \u00b7 st\u00e4rkste Stunde: {1}", hourSpan(best, false));
    return std::string(tr("\u00d8 Verbrauch pro Stunde"));
}

// The tooltip of bar i of each bar chart.
std::vector<std::string> weekdayTip(const analysis& a, int i) {
    return {std::string(longWeekday(i)), tr("\u00d8 {1} Session-%", num1(a.byWeekday[size_t(i)])),
            countText("an {1} {2} beobachtet", a.weekdayDays[size_t(i)])};
}

std::vector<std::string> hourTip(const analysis& a, int i) {
    return {hourSpan(i, true), tr("\u00d8 {1} Session-% pro Tag", num1(a.byHour[size_t(i)]))};
}

// The panel's notice in a state without a chart.
struct noticeText {
    std::string title, help;
    int y, helpH;
};

noticeText noticeOf(const statsView& v, panel p) {
    if (p == panel::loading) return {std::string(tr("Lade Verlauf aus Home Assistant \u2026")), "", 254, 0};
    if (p == panel::haError) return {statsErrTitle(v.haErr), statsErrHelp(v.haErr), 244, 80};
    return {std::string(tr("Noch zu wenig Daten")),
            std::string(v.haSource ? tr("Home Assistant hat f\u00fcr diesen Zeitraum noch keine Werte gespeichert. "
                                        "Der Verlauf w\u00e4chst jetzt rund um die Uhr.")
                                   : tr("Die Statistik w\u00e4chst mit jedem Abruf, solange Zeigwerk l\u00e4uft. "
                                        "Tipp: In den Optionen \u201eMit Windows starten\u201c einschalten.")),
            244, 60};
}

chartCtx ctxOf(const statsView& v) {
    return {v.st.range, v.hoverX, v.hoverY, paceForecast(v.hist, limitWindow::session, v.now)};
}

std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : std::string(sep)) + p;
    return out;
}

void panelBox(canvas& c, const elem& e) { c.round(e.box.x, e.box.y, e.box.w, e.box.h, 12, colSurface); }

// The mouse over a chart that was built at `was` and is drawn at `now`: it
// keeps its place over the chart.
chartCtx movedWith(chartCtx cx, const area& was, const area& now) {
    if (cx.hoverX >= 0) cx.hoverX += now.x - was.x, cx.hoverY += now.y - was.y;
    return cx;
}

// The line chart: its lines are what it is made of, all drawn with it from
// its points, which it keeps (the history it was made of may change).
void lineChart(scene& s, elem& g, const statsView& v, const timept& since, const chartCtx& cx) {
    const int W = s.w;
    std::vector<pt> pts = linePoints(W, since, v.now, v.hist);
    setText(g, textField::name, inBoth(linesTitle));
    setText(g, textField::description, inBoth([&] {
                std::string d = joined({std::string(tr(rangeNames[v.st.range])), linesLatest(pts, v.now, cx),
                                        tr("Achse {1}", joined(linesGrid(), ", ")),
                                        tr("Zeit {1}", joined(linesTicks(since, v.now, cx.range), ", "))},
                                       " \u00b7 ");
                // What the tooltip shows of the point under the mouse.
                if (const std::vector<std::string> tip = linesTip(W, since, v.now, pts, cx); !tip.empty())
                    d += " \u00b7 " + joined(tip, ", ");
                return d;
            }));
    const std::vector<seriesText> lines = linesSeries(pts);
    g.draw = [plot = partOf(g.box, plotArea(W)), was = g.box, since, now = v.now, pts = std::move(pts),
              cx](canvas& c, const elem& e) {
        panelBox(c, e);
        paintLines(c, placed(e.box, plot), since, now, pts, movedWith(cx, was, e.box));
    };
    s.elems.push_back(g);
    for (const seriesText& t : lines) {
        elem e = element("line:" + t.key, accRole::staticText, t.name, plotArea(W));
        e.parent = g.id;
        e.value = t.latest;
        setText(e, textField::description, inBoth([&] {
                    std::string d = tr("h\u00f6chster Wert {1}", t.highest);
                    if (cx.pace && t.key == "sess") d += " \u00b7 " + paceText(*cx.pace, v.now);
                    return d;
                }));
        s.elems.push_back(std::move(e));
    }
}

// A bar chart: the chart draws its title and axis; one member per bar,
// named by its day or hour, draws itself, lit under the mouse with its
// tooltip.
void barChart(scene& s, elem& g, const statsView& v, const analysis& a, const chartCtx& cx) {
    const area plot = plotArea(s.w);
    const bool days = v.st.tab == 1;
    const std::vector<double> values = days ? std::vector<double>(a.byWeekday.begin(), a.byWeekday.end())
                                            : std::vector<double>(a.byHour.begin(), a.byHour.end());
    auto tip = [a, days](int i) { return days ? weekdayTip(a, i) : hourTip(a, i); };
    setText(g, textField::name, inBoth([&] { return days ? weekdayTitle(a) : hourTitle(a); }));
    setText(g, textField::description, inBoth([&] {
                return std::string(tr(rangeNames[v.st.range])) + " \u00b7 " + tr("Achse {1}", joined(barsGrid(values), ", "));
            }));
    g.draw = [rel = partOf(g.box, plot), title = shownName(g), values](canvas& c, const elem& e) {
        panelBox(c, e);
        paintBarAxis(c, placed(e.box, rel), title, values);
    };
    s.elems.push_back(g);
    const size_t first = s.elems.size();
    barElems(s, g.id, plot, values, tip, days ? 1 : 3, days ? weekdayLabels() : hourLabels(), cx);
    for (size_t k = first; k < s.elems.size(); ++k) {
        const int i = int(k - first);
        elem& e = s.elems[k];
        setText(e, textField::name, inBoth([&] { return days ? std::string(longWeekday(i)) : hourSpan(i, false); }));
        e.value = tr("{1} %", num1(values[size_t(i)]));
        setText(e, textField::description, inBoth([&] { return joined(tip(i), " \u00b7 "); }));
    }
}

// The chart panel in its state: the chart with its members, or the notice.
void chartElems(scene& s, const statsView& v, const analysis& a, const timept& since) {
    const panel state = panelOf(v, a.count);
    if (state != panel::chart) {
        const noticeText n = noticeOf(v, state), spoken = said([&] { return noticeOf(v, state); });
        elem e = element("notice", accRole::staticText, twoForms{n.title, spoken.title}, chartArea(s.w));
        setText(e, textField::description, {n.help, spoken.help});
        e.draw = [dy = n.y - e.box.y, helpH = n.helpH](canvas& c, const elem& x) {
            panelBox(c, x);
            notice(c, x.box, dy, shownName(x), shownDescription(x), helpH);
        };
        s.elems.push_back(std::move(e));
        return;
    }
    elem g = element("chart", accRole::graphic, "", chartArea(s.w));
    g.mouse = mouseUse::track;
    const chartCtx cx = ctxOf(v);
    if (v.st.tab == 0)
        lineChart(s, g, v, since, cx);
    else
        barChart(s, g, v, a, cx);
}

// ================================================================ frame, choices and footer

// The tabs and the ranges: the selected one stands out, a hovered one lightens.
void choiceElems(scene& s, const statsState& st) {
    const struct {
        const char* group;
        txt<0> name;
        const txt<0>* labels;
        const std::string_view* ids;
        int selected;
        uint32_t sel, hot;
        area (*box)(int W, int i);
    } rows[] = {
        {"tabs", "Ansicht", tabNames, tabIds, st.tab, colAccent, colHover, [](int, int i) { return tabArea(i); }},
        {"ranges", "Zeitraum", rangeNames, rangeIds, st.range, colHover, colSep, rangeArea},
    };
    for (const auto& r : rows) {
        const area first = r.box(s.w, 0), last = r.box(s.w, 2);
        s.elems.push_back(element(r.group, accRole::pageTabList, inBoth(r.name), {first.x, first.y, last.x + last.w - first.x, first.h}));
        for (int i = 0; i < 3; ++i) {
            const std::string id(r.ids[i]);
            elem e = element(id, accRole::pageTab, inBoth(r.labels[i]), r.box(s.w, i), id);
            e.parent = r.group;
            if (i == r.selected) e.state = accSelected;
            e.draw = [sel = r.sel, hot = r.hot](canvas& c, const elem& x) {
                const bool on = x.state & accSelected;
                const area& b = x.box;
                c.control(b.x, b.y, b.w, b.h, 14, on ? sel : (x.state & stHot) ? hot : colSurface);
                c.line(b.x, b.y, b.w, b.h, shownName(x), ui(on, 8.5), on ? colText : colDim, align::center);
            };
            s.elems.push_back(std::move(e));
        }
    }
}

std::string footerText(const statsView& v) {
    std::string text(v.haSource
                         ? tr("Quelle: Home Assistant (rund um die Uhr) \u00b7 100 % = ein volles 5-Std.-Kontingent")
                         : tr("100 % = ein volles 5-Std.-Kontingent \u00b7 aufgezeichnet nur, solange Zeigwerk l\u00e4uft"));
    // The start of the whole list, not of the selected range.
    if (!v.hist.empty()) {
        const timept& first = v.hist.front().t;
        text = tr("Seit {1} {2}", dayMonthText(first), clockText(first)) + " \u00b7 " + text;
    }
    return text;
}

}  // namespace

// ================================================================ scene

scene statsScene(const statsView& v) {
    const int W = statsW, H = statsH;
    scene s{W, H, {}};
    s.elems.push_back(titleBar(inBoth("Statistik"), W, H, v.icon, popupBand(200), v.profile));
    s.elems.push_back(closeButton(W, H));
    choiceElems(s, v.st);
    const timept since = rangeSince(v.now, v.st.range);
    const analysis a = analyse(v.hist, since, v.now);
    tileElems(s, tilesOf(a, v.lastUsage.get(), v.now), said([&] { return tilesOf(a, v.lastUsage.get(), v.now); }));
    chartElems(s, v, a, since);
    elem f = element("footer", accRole::staticText, inBoth([&] { return footerText(v); }), footerArea(W, H));
    // Short of room the footer keeps the start of the history and drops
    // notes from the end; its name says it whole.
    f.draw = [parts = partsOf(shownName(f), v.hist.empty() ? 0 : 1)](canvas& c, const elem& e) {
        fittedLine(c, parts, e.box, ui(false, 7.5), colMuted);
    };
    s.elems.push_back(std::move(f));
    sceneMark(s, v.hover, v.focus, v.tip, v.cues);
    return s;
}
