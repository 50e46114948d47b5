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

// Everything the charts draw lies at offsets from the plot rectangle: the
// title line above it, the axis labels left of it and under it, the
// tooltips kept inside the chart panel around it.

namespace {

int bottomOf(const area& p) { return p.y + p.h; }
int rightOf(const area& p) { return p.x + p.w; }
// The title line's top, and the room the tooltips keep to: the chart panel
// around the plot, but for its margin.
int titleTop(const area& p) { return p.y - 32; }
area tipRoom(const area& p) { return {p.x - 42, p.y - 36, p.w + 56, p.h + 62}; }
void tipIn(canvas& c, const area& room, int x, int y, std::span<const std::string> lines, std::span<const uint32_t> cols) {
    c.tooltip(x, y, lines, cols, room.x, rightOf(room), room.y, bottomOf(room));
}

// A horizontal grid line at the share f of the height and its axis label.
void gridLine(canvas& c, const area& p, double f, const std::string& label) {
    const int offset = int(p.h * f);
    c.rect(p.x, bottomOf(p) - offset, p.w, 1, colGrid);
    c.line(p.x - 46, bottomOf(p) - 9 - offset, 40, 18, label, ui(false, 7.5), colMuted, align::right);
}

}  // namespace

area plotArea(int W) { return {62, 204, W - 96, 206}; }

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
    area p;
    double X(const timept& t) const { return p.x + double(t.us - since.us) / double(now.us - since.us) * p.w; }
    // A history file may hold any finite percentage; far beyond the plot
    // they all stand off its edge, and their pixel places still fit an int.
    double Y(double v) const { return bottomOf(p) - p.h * std::clamp(v, -1000.0, 1000.0) / 100; }
};

// Returns the legend's left edge, the left of its first swatch.
int legend(canvas& c, const area& p, bool extra) {
    const fontKey f = ui(false, 8);
    int x = rightOf(p) + 2;
    for (int s = extra ? 2 : 1; s >= 0; --s) {
        const std::string_view name = tr(series[s].name);
        const int tw = c.textWidth(name, f);
        x -= tw;
        c.line(x, titleTop(p), tw, 24, name, f, colDim);
        c.round(x - 22, p.y - 21, 16, 3, 1, series[s].col);
        x -= 36;
    }
    return x + 14;
}

// The forecast in the free part of the title line, after the title.
void paceLine(canvas& c, const area& p, const std::string& title, int legendLeft, const forecast& f, const timept& now) {
    const int x = p.x - 30 + c.textWidth(title, ui(true, 9)) + 16;
    c.line(x, titleTop(p), legendLeft - 16 - x, 24, paceText(f, now), ui(false, 8.5), colAmber);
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
        c.rect(x, bottomOf(m.p), 1, 4, colGrid);
        c.line(x - 30, bottomOf(m.p) + 6, 60, 18, label, ui(false, 7.5), colMuted, align::center);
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
        if (v >= 0) run.push_back({float(m.X(p.t)), float(m.Y(v))});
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

void hoverPoint(canvas& c, std::span<const pt> pts, const plotMap& m, const chartCtx& cx) {
    // 1. The point nearest to the mouse.
    const pt& p = nearest(pts, m, cx.hoverX);
    const bool extra = p.extra >= 0;
    // 2. Crosshair; 3. markers, session on top.
    const int x = int(m.X(p.t));
    c.rect(x, m.p.y, 1, m.p.h, colCross);
    for (int s = extra ? 2 : 1; s >= 0; --s) {
        const int y = int(m.Y(p.*series[s].val));
        c.circle(x - 6, y - 6, 12, colSurface);
        c.circle(x - 4, y - 4, 8, series[s].col);
    }
    // 4. Tooltip: the time, then one line per series with its swatch.
    std::vector<uint32_t> cols{0};
    for (int s = 0; s < (extra ? 3 : 2); ++s) cols.push_back(series[s].col);
    tipIn(c, tipRoom(m.p), x, int(m.Y(p.sess)), tipLines(p, m.now), cols);
}

bool overLines(const area& p, const chartCtx& cx) {
    return cx.hoverX >= p.x && cx.hoverX <= rightOf(p) && cx.hoverY >= p.y - 10 && cx.hoverY <= bottomOf(p) + 10;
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
    const area p = plotArea(W);
    if (!overLines(p, cx) || pts.empty()) return {};
    return tipLines(nearest(pts, {since, now, p}, cx.hoverX), now);
}

void paintLines(canvas& c, const area& plot, const timept& since, const timept& now, std::span<const pt> pts,
                const chartCtx& cx) {
    // 1. Title; 2. the points, as given.
    const std::string title(tr(linesTitle));
    c.line(plot.x - 30, titleTop(plot), 300, 24, title, ui(true, 9), colText);
    // 3. Legend; the extra series only where some value exists.
    bool extra = false;
    for (const pt& p : pts) extra = extra || p.extra >= 0;
    const int legendLeft = legend(c, plot, extra);
    if (cx.pace) paceLine(c, plot, title, legendLeft, *cx.pace, now);
    // 4. Grid; 5. time axis.
    const std::vector<std::string> grid = linesGrid();
    for (size_t i = 0; i < grid.size(); ++i) gridLine(c, plot, 0.5 * double(i), grid[i]);
    const plotMap m{since, now, plot};
    timeTicks(c, m, cx.range);
    // 6./7. Series, session last.
    for (int s = extra ? 2 : 1; s >= 0; --s) seriesLines(c, pts, m, series[s]);
    // 8. Hover.
    if (overLines(plot, cx) && !pts.empty()) hoverPoint(c, pts, m, cx);
}

// ================================================================ bar chart

namespace {

// The axis maximum: the best bar's value with some headroom.
double barsTop(std::span<const double> values) {
    const int best = bestIndex(values);
    return niceMax(best < 0 ? 0 : values[size_t(best)] * 1.12);
}

double slotOf(const area& p, int n) { return double(p.w) / n; }

// The slot of bar i of n: its column of the plot, from a little above the
// plot down to the labels under it. The mouse in it lights the bar. A
// column starts at the first whole unit of its share of the width, so the
// slots tile the plot without a gap.
area barSlot(const area& p, int n, int i) {
    auto edge = [&](int k) { return p.x + (k * p.w + n - 1) / n; };
    return {edge(i), p.y - 10, edge(i + 1) - edge(i), p.h + 35};
}

// What one bar draws in its slot, worked out from the whole chart: the
// column (none for a value of 0) dx from the slot's left and standing on
// its base, base below the slot's top; the best bar's value over it; its
// label, on every step-th bar; its tooltip anchored at (tipDx, tipDy).
struct barLook {
    int dx, w, h, base;
    std::string value, label;
    int tipDx, tipDy;
};

barLook barLookOf(const area& p, const area& slotBox, std::span<const double> values, int j, int step,
                  std::span<const std::string> labels) {
    const double slot = slotOf(p, int(values.size())), top = barsTop(values), v = values[size_t(j)];
    const int bw = std::max(4, int(0.62 * slot));
    const int bx = p.x + int((slot - bw) * 0.5 + j * slot);
    barLook b{bx - slotBox.x, bw, v > 0 ? std::max(2, int(p.h * v / top)) : 0, bottomOf(p) - slotBox.y, {}, {}, 0, 0};
    if (v > 0 && j == bestIndex(values)) b.value = tr("{1} %", num1(v));
    if (step > 0 && j % step == 0 && size_t(j) < labels.size()) b.label = labels[size_t(j)];
    b.tipDx = int(0.5 * slot + j * slot) + p.x - slotBox.x;
    b.tipDy = bottomOf(p) - 10 - int(v * p.h / top) - slotBox.y;
    return b;
}

void drawBar(canvas& c, const elem& e, const barLook& b) {
    const int x = e.box.x + b.dx, base = e.box.y + b.base;
    if (b.h > 0) c.colBar(x, base - b.h, b.w, base, (e.state & stHot) ? lighter(colSession) : colSession);
    if (!b.value.empty()) c.line(x - 20, base - 20 - b.h, b.w + 40, 18, b.value, ui(true, 8), colText, align::center);
    if (!b.label.empty()) c.line(x - 20, base + 6, b.w + 40, 18, b.label, ui(false, 7.5), colMuted, align::center);
}

}  // namespace

std::vector<std::string> barsGrid(std::span<const double> values) {
    const double top = barsTop(values);
    std::vector<std::string> out;
    for (double f : {0.0, 0.5, 1.0}) out.push_back(tr("{1} %", num1(f * top)));
    return out;
}

void paintBarAxis(canvas& c, const area& plot, std::string_view title, std::span<const double> values) {
    if (values.empty()) return;
    c.line(plot.x - 30, titleTop(plot), plot.w + 32, 24, title, ui(true, 9), colText);
    const std::vector<std::string> grid = barsGrid(values);
    for (size_t i = 0; i < grid.size(); ++i) gridLine(c, plot, 0.5 * double(i), grid[i]);
}

void barElems(scene& s, const std::string& chart, const area& plot, std::span<const double> values, const tipFn& tip,
              int step, std::span<const std::string> labels, const chartCtx& cx) {
    const int n = int(values.size());
    // The room the tooltip keeps to is the panel's, wherever the bar lies.
    const area room = tipRoom(plot);
    for (int i = 0; i < n; ++i) {
        const std::string id = "bar:" + std::to_string(i);
        elem e = element(id, accRole::staticText, id, barSlot(plot, n, i));
        e.parent = chart;
        const barLook look = barLookOf(plot, e.box, values, i, step, labels);
        e.draw = [look](canvas& c, const elem& x) { drawBar(c, x, look); };
        const bool hot = e.box.contains(cx.hoverX, cx.hoverY);
        if (hot) e.state = stHot;
        if (hot && tip) {
            // Also over a bar of 0, which does not light up.
            e.state |= stTip;
            e.tooltip = [look, lines = tip(i), room](canvas& c, const elem& x) {
                tipIn(c, room, x.box.x + look.tipDx, x.box.y + look.tipDy, lines, {});
            };
        }
        s.elems.push_back(std::move(e));
    }
}
