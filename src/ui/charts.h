// The two chart painters of the statistics window's lower panel: the line
// chart of the session, weekly and extra-credit percentages over the range,
// and the bar chart of average consumption per weekday or hour. Both draw
// into the plot rectangle x 62 … W − 34, y 204 (100 %) … 410 (0 %). Beside
// each painter, what it draws in words, for the window's scene.
//
// Sections: series and colours · input · painters · what they draw
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "chartdata.h"
#include "forecast.h"
#include "lang.h"
#include "history.h"
#include "timept.h"

// ================================================================ series and colours

// The series colours (colSession, colWeek, colExtra), colGrid and colCross
// are in the palette of canvas.h.

// ================================================================ input

// What the charts read beside their arguments: the selected range and the
// mouse over the chart area in layout units (-1 when it is elsewhere).
struct chartCtx {
    int range = 1;  // 0 24 hours, 1 7 days, 2 30 days
    int hoverX = -1, hoverY = -1;
    std::optional<forecast> pace;  // the session forecast, shown in the line chart's title line
};

// Tooltip lines of bar i.
using tipFn = std::function<std::vector<std::string>(int i)>;

// The plot rectangle of a window W units wide.
area plotArea(int W);

// Index of the largest value, the first of equal maxima; -1 when none is above 0.
int bestIndex(std::span<const double> values);

// ================================================================ painters

constexpr txt<0> linesTitle = "Auslastung im Verlauf";

// The points the line chart draws of a list (sorted by t) for since…now: at
// most one per two layout columns of a window W units wide.
std::vector<pt> linePoints(int W, const timept& since, const timept& now, std::span<const sample> hist);

// The line chart "Auslastung im Verlauf" of those points; with a forecast,
// "Prognose: Limit um 15:40" between the title and the legend.
void paintLines(canvas& c, int W, const timept& since, const timept& now, std::span<const pt> pts,
                const chartCtx& cx);

// A bar chart of values (one label per bar, drawn under every step-th bar)
// with a niceMax axis, the best bar's value and a tooltip for the hovered bar.
void paintBars(canvas& c, int W, std::string_view title, std::span<const double> values, const tipFn& tip, int step,
               std::span<const std::string> labels, const chartCtx& cx);

// ================================================================ what they draw

// The line chart's three series as drawn: "Session", "Woche", "Extra" (this
// one only where some value exists), each with its latest and highest value
// in the range ("38 %"); no series without points.
struct seriesText {
    std::string key;  // "sess", "week", "extra": the same in every language
    std::string name, latest, highest;
};
std::vector<seriesText> linesSeries(std::span<const pt> pts);
// What the right end of the line chart shows: "Session 38 %, Woche 62 %",
// with ", Extra 10 %" where that series has a value and the forecast after
// a " · "; empty without points.
std::string linesLatest(std::span<const pt> pts, const timept& now, const chartCtx& cx);
// The forecast as the title line shows it, "Prognose: Limit um 15:40".
std::string paceText(const forecast& f, const timept& now);
// The labels of the line chart's vertical axis, and of its time axis, in order.
std::vector<std::string> linesGrid();
std::vector<std::string> linesTicks(const timept& since, const timept& now, int range);
// The tooltip of the point under the mouse: its time, then one line per
// series; empty when the mouse is not over the plot.
std::vector<std::string> linesTip(int W, const timept& since, const timept& now, std::span<const pt> pts,
                                  const chartCtx& cx);

// The labels of the bar chart's vertical axis, in order.
std::vector<std::string> barsGrid(std::span<const double> values);
// The bar under the mouse, -1 for none; the slot of bar i of n (from the
// plot's top to the labels under it).
int barAt(int W, int n, const chartCtx& cx);
area barSlot(int W, int n, int i);
