// The line chart and the bar chart of the statistics window, and what each
// draws in words.
//
// Sections: plot geometry · line chart · bar chart
#include "charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "texts.h"

// ================================================================ plot geometry

namespace {

constexpr int plotLeft = 62, plotTop = 204, plotBottom = 410, plotH = plotBottom - plotTop;
constexpr int titleY = 172;

int plotRight(int W) { return W - 34; }

// A horizontal grid line at the share f of the height and its axis label.
void gridLine(canvas& c, int W, double f, const std::string& label) {
    const int offset = int(plotH * f);
    c.rect(plotLeft, plotBottom - offset, W - 96, 1, colGrid);
    c.line(16, 401 - offset, 40, 18, label, ui(false, 7.5), colMuted, align::right);
}

}  // namespace

area plotArea(int W) { return {plotLeft, plotTop, plotRight(W) - plotLeft, plotH}; }

int bestIndex(std::span<const double> values) {
    int best = -1;
    double top = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] > top) {
            top = values[i];
            best = int(i);
        }
    return best;
}

// ================================================================ line chart

namespace {

// The three series, in legend order from the left; painted in reverse so
// that the session line lies on top.
struct seriesDef {
    const char* key;  // names the series in ids, whatever the language
    txt<0> name;
    uint32_t col;
    double pt::*val;
};
constexpr seriesDef series[3] = {
    {"sess", "Session", colSession, &pt::sess},
    {"week", "Woche", colWeek, &pt::week},
    {"extra", "Extra", colExtra, &pt::extra},
};

// The time axis of each range: where the ticks start, how they advance and
// what they say. Days advance on the calendar, so the ticks stay on local
// midnight across a change of summer time.
struct timeAxis {
    timept (*first)(const timept& since);
    timept (*next)(const timept& t);
    std::string (*label)(const timept& t);
};

constexpr int64_t usPerHour = 3600 * usPerSec;

const timeAxis axes[3] = {
    // 24 hours: every four hours from the whole hour of since.
    {[](const timept& s) {
         timept t = s;
         t.us -= ((t.us % usPerHour) + usPerHour) % usPerHour;
         return t;
     },
     [](const timept& t) { return addSeconds(t, 4 * 3600); }, clockText},
    // 7 days: each local midnight, named by its weekday.
    {localMidnight, [](const timept& t) { return addDays(t, 1); },
     [](const timept& t) { return std::string(weekdayShort(weekdayMon0(localTm(t)))); }},
    // 30 days: every fifth local midnight, as day and month.
    {localMidnight, [](const timept& t) { return addDays(t, 5); }, dayMonthText},
};

struct plotMap {
    timept since, now;
    int W;
    double X(const timept& t) const {
        return plotLeft + double(t.us - since.us) / double(now.us - since.us) * (plotRight(W) - plotLeft);
    }
    // A history file may hold any finite percentage; far beyond the plot
    // they all stand off its edge, and their pixel places still fit an int.
    static double Y(double v) { return plotBottom - plotH * std::clamp(v, -1000.0, 1000.0) / 100; }
};

// Returns the legend's left edge, the left of its first swatch.
int legend(canvas& c, int W, bool extra) {
    const fontKey f = ui(false, 8);
    int x = W - 32;
    for (int s = extra ? 2 : 1; s >= 0; --s) {
        const std::string_view name = tr(series[s].name);
        const int tw = c.textWidth(name, f);
        x -= tw;
        c.line(x, titleY, tw, 24, name, f, colDim);
        c.round(x - 22, 183, 16, 3, 1, series[s].col);
        x -= 36;
    }
    return x + 14;
}

// The forecast in the free part of the title line, after the title.
void paceLine(canvas& c, const std::string& title, int legendLeft, const forecast& f, const timept& now) {
    const int x = 32 + c.textWidth(title, ui(true, 9)) + 16;
    c.line(x, titleY, legendLeft - 16 - x, 24, paceText(f, now), ui(false, 8.5), colAmber);
}

// Calls f(t, label) for every tick of the range's time axis in since…now.
template <class F>
void eachTick(const timept& since, const timept& now, int range, F&& f) {
    const timeAxis& ax = axes[range == 0 || range == 2 ? range : 1];
    for (timept t = ax.first(since); t < now; t = ax.next(t))
        if (!(t < since)) f(t, ax.label(t));
}

void timeTicks(canvas& c, const plotMap& m, int range) {
    eachTick(m.since, m.now, range, [&](const timept& t, const std::string& label) {
        const int x = int(m.X(t));
        c.rect(x, plotBottom, 1, 4, colGrid);
        c.line(x - 30, 416, 60, 18, label, ui(false, 7.5), colMuted, align::center);
    });
}

// One series as unbroken runs: a gap or a missing value ends a run; a run of
// one point shows as a dot.
void seriesLines(canvas& c, std::span<const pt> pts, const plotMap& m, const seriesDef& s) {
    std::vector<pointf> run;
    auto flush = [&] {
        if (run.size() == 1) c.circle(int(run[0].x) - 2, int(run[0].y) - 2, 4, s.col);
        c.polyline(std::move(run), s.col, 2);
        run.clear();
    };
    for (const pt& p : pts) {
        const double v = p.*s.val;
        if (p.brk || v < 0) flush();
        if (v >= 0) run.push_back({float(m.X(p.t)), float(plotMap::Y(v))});
    }
    flush();
}

// A silence of more than 40 minutes interrupts the lines, but never one
// shorter than two slots: at 7 and 30 days a slot spans more than 40
// minutes, and every point would count as a gap, the lines falling apart
// into dots.
int64_t maxGapSec(const timept& since, const timept& now, int n) {
    const int64_t twoSlots = 2 * (now.us - since.us) / usPerSec / std::max(n - 1, 1);
    return std::max<int64_t>(40 * 60, twoSlots);
}

// A percentage rounded for a text; any finite one, however far out, rounds to a number.
long roundPct(double v) { return std::lround(std::clamp(v, -1e9, 1e9)); }
std::string pctOf(double v) { return tr("{1} %", std::to_string(roundPct(v))); }

std::string pctLine(txt<0> name, double v) { return std::string(tr(name)) + " " + pctOf(v); }

// The point nearest to the mouse; the earliest of equal distances.
const pt& nearest(std::span<const pt> pts, const plotMap& m, int hoverX) {
    const pt* best = &pts[0];
    double bestD = std::abs(m.X(best->t) - hoverX);
    for (const pt& p : pts)
        if (double d = std::abs(m.X(p.t) - hoverX); d < bestD) {
            bestD = d;
            best = &p;
        }
    return *best;
}

// The tooltip of a point: the time, then one line per series.
std::vector<std::string> tipLines(const pt& p, const timept& now) {
    std::vector<std::string> lines{whenText(p.t, now)};
    for (int s = 0; s < (p.extra >= 0 ? 3 : 2); ++s) lines.push_back(pctLine(series[s].name, p.*series[s].val));
    return lines;
}

void hoverPoint(canvas& c, int W, std::span<const pt> pts, const plotMap& m, const chartCtx& cx) {
    // 1. The point nearest to the mouse.
    const pt& p = nearest(pts, m, cx.hoverX);
    const bool extra = p.extra >= 0;
    // 2. Crosshair; 3. markers, session on top.
    const int x = int(m.X(p.t));
    c.rect(x, plotTop, 1, plotH, colCross);
    for (int s = extra ? 2 : 1; s >= 0; --s) {
        const int y = int(plotMap::Y(p.*series[s].val));
        c.circle(x - 6, y - 6, 12, colSurface);
        c.circle(x - 4, y - 4, 8, series[s].col);
    }
    // 4. Tooltip: the time, then one line per series with its swatch.
    std::vector<uint32_t> cols{0};
    for (int s = 0; s < (extra ? 3 : 2); ++s) cols.push_back(series[s].col);
    c.tooltip(x, int(plotMap::Y(p.sess)), tipLines(p, m.now), cols, 20, W - 20);
}

bool overLines(int W, const chartCtx& cx) {
    return cx.hoverX >= plotLeft && cx.hoverX <= plotRight(W) && cx.hoverY >= 194 && cx.hoverY <= 420;
}

}  // namespace

std::vector<pt> linePoints(int W, const timept& since, const timept& now, std::span<const sample> hist) {
    const int n = (W - 96) / 2;
    return downsample(hist, since, now, n, maxGapSec(since, now, n));
}

std::string paceText(const forecast& f, const timept& now) { return tr("Prognose: {1}", paceLimitText(f, now)); }

std::vector<seriesText> linesSeries(std::span<const pt> pts) {
    std::vector<seriesText> out;
    for (const seriesDef& s : series) {
        double last = -1, top = -1;
        for (const pt& p : pts)
            if (p.*s.val >= 0) last = p.*s.val, top = std::max(top, p.*s.val);
        // The extra series only where some value exists, as the legend has it.
        if (top < 0 && s.val == &pt::extra) continue;
        if (!pts.empty())
            out.push_back({s.key, std::string(tr(s.name)), pctOf(last), pctOf(top)});
    }
    return out;
}

std::string linesLatest(std::span<const pt> pts, const timept& now, const chartCtx& cx) {
    std::string out;
    for (const seriesText& s : linesSeries(pts)) out += (out.empty() ? "" : ", ") + s.name + " " + s.latest;
    if (!out.empty() && cx.pace) out += " \u00b7 " + paceText(*cx.pace, now);
    return out;
}

std::vector<std::string> linesGrid() { return {pctText(0), pctText(50), pctText(100)}; }

std::vector<std::string> linesTicks(const timept& since, const timept& now, int range) {
    std::vector<std::string> out;
    eachTick(since, now, range, [&](const timept&, const std::string& label) { out.push_back(label); });
    return out;
}

std::vector<std::string> linesTip(int W, const timept& since, const timept& now, std::span<const pt> pts,
                                  const chartCtx& cx) {
    if (!overLines(W, cx) || pts.empty()) return {};
    return tipLines(nearest(pts, {since, now, W}, cx.hoverX), now);
}

void paintLines(canvas& c, int W, const timept& since, const timept& now, std::span<const pt> pts,
                const chartCtx& cx) {
    // 1. Title; 2. the points, as given.
    const std::string title(tr(linesTitle));
    c.line(32, titleY, 300, 24, title, ui(true, 9), colText);
    // 3. Legend; the extra series only where some value exists.
    bool extra = false;
    for (const pt& p : pts) extra = extra || p.extra >= 0;
    const int legendLeft = legend(c, W, extra);
    if (cx.pace) paceLine(c, title, legendLeft, *cx.pace, now);
    // 4. Grid; 5. time axis.
    const std::vector<std::string> grid = linesGrid();
    for (size_t i = 0; i < grid.size(); ++i) gridLine(c, W, 0.5 * double(i), grid[i]);
    const plotMap m{since, now, W};
    timeTicks(c, m, cx.range);
    // 6./7. Series, session last.
    for (int s = extra ? 2 : 1; s >= 0; --s) seriesLines(c, pts, m, series[s]);
    // 8. Hover.
    if (overLines(W, cx) && !pts.empty()) hoverPoint(c, W, pts, m, cx);
}

// ================================================================ bar chart

namespace {

// The axis maximum: the best bar's value with some headroom.
double barsTop(std::span<const double> values) {
    const int best = bestIndex(values);
    return niceMax(best < 0 ? 0 : values[size_t(best)] * 1.12);
}

double slotOf(int W, int n) { return double(W - 96) / n; }

}  // namespace

std::vector<std::string> barsGrid(std::span<const double> values) {
    const double top = barsTop(values);
    std::vector<std::string> out;
    for (double f : {0.0, 0.5, 1.0}) out.push_back(tr("{1} %", num1(f * top)));
    return out;
}

int barAt(int W, int n, const chartCtx& cx) {
    if (n <= 0 || cx.hoverX < plotLeft || cx.hoverX >= plotRight(W) || cx.hoverY < 194 || cx.hoverY > 434) return -1;
    const int i = int((cx.hoverX - plotLeft) / slotOf(W, n));
    return i < n ? i : -1;
}

area barSlot(int W, int n, int i) {
    const double slot = slotOf(W, n);
    const int l = plotLeft + int(i * slot), r = plotLeft + int((i + 1) * slot);
    return {l, 196, r - l, 238};
}

void paintBars(canvas& c, int W, std::string_view title, std::span<const double> values, const tipFn& tip, int step,
               std::span<const std::string> labels, const chartCtx& cx) {
    const int n = int(values.size());
    if (n == 0) return;
    // 1. Title; 2. best bar; 3. axis maximum with some headroom.
    c.line(32, titleY, W - 64, 24, title, ui(true, 9), colText);
    const int best = bestIndex(values);
    const double top = barsTop(values);
    // 4. Grid.
    const std::vector<std::string> grid = barsGrid(values);
    for (size_t i = 0; i < grid.size(); ++i) gridLine(c, W, 0.5 * double(i), grid[i]);
    // 5. Slots and bar width; 6. the bar under the mouse.
    const double slot = slotOf(W, n);
    const int bw = std::max(4, int(0.62 * slot));
    const int hov = barAt(W, n, cx);
    // 7. Bars, the best one's value, every step-th label.
    for (int j = 0; j < n; ++j) {
        const int bx = int((slot - bw) * 0.5 + j * slot);
        const double v = values[size_t(j)];
        if (v > 0) {
            const int bh = std::max(2, int(plotH * v / top));
            c.colBar(bx + plotLeft, plotBottom - bh, bw, plotBottom, j == hov ? lighter(colSession) : colSession);
            if (j == best) c.line(bx + 42, 390 - bh, bw + 40, 18, tr("{1} %", num1(v)), ui(true, 8), colText, align::center);
        }
        if (step > 0 && j % step == 0 && size_t(j) < labels.size())
            c.line(bx + 42, 416, bw + 40, 18, labels[size_t(j)], ui(false, 7.5), colMuted, align::center);
    }
    // 8. Tooltip, also over a bar of 0.
    if (hov >= 0 && tip) {
        const double v = values[size_t(hov)];
        c.tooltip(int(0.5 * slot + hov * slot) + plotLeft, 400 - int(v * plotH / top), tip(hov), {}, 20, W - 20);
    }
}
