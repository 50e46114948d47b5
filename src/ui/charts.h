// The two chart painters of the statistics window's lower panel: the line
// chart of the session, weekly and extra-credit percentages over the range,
// and the bar chart of average consumption per weekday or hour. Both draw
// into the plot rectangle x 62 … W − 34, y 204 (100 %) … 410 (0 %).
//
// Sections: series and colours · input · painters
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "forecast.h"
#include "history.h"
#include "timept.h"

// ================================================================ series and colours

// The series colours (colSession, colWeek, colExtra), colGrid and colCross
// are in the palette of canvas.h.

// ================================================================ input

// What the charts read beside their arguments: the list of the current
// source (sorted by t), the selected range and the mouse over the chart area
// in layout units (-1 when it is elsewhere).
struct chartCtx {
    std::span<const sample> hist;
    int range = 1;  // 0 24 hours, 1 7 days, 2 30 days
    int hoverX = -1, hoverY = -1;
    std::optional<forecast> pace;  // the session forecast, shown in the line chart's title line
};

// Tooltip lines of bar i.
using tipFn = std::function<std::vector<std::string>(int i)>;

// Index of the largest value, the first of equal maxima; -1 when none is above 0.
int bestIndex(std::span<const double> values);

// ================================================================ painters

constexpr std::string_view linesTitle = "Auslastung im Verlauf";

// What the right end of the line chart shows: "Session 38 %, Woche 62 %",
// with ", Extra 10 %" where that series has a value and the forecast after
// a " · "; empty without points.
std::string linesLatest(int W, const timept& since, const timept& now, const chartCtx& cx);

// The line chart "Auslastung im Verlauf" for since…now; with a forecast,
// "Prognose: Limit um 15:40" between the title and the legend.
void paintLines(canvas& c, int W, const timept& since, const timept& now, const chartCtx& cx);

// A bar chart of values (one label per bar, drawn under every step-th bar)
// with a niceMax axis, the best bar's value and a tooltip for the hovered bar.
void paintBars(canvas& c, int W, std::string_view title, std::span<const double> values, const tipFn& tip, int step,
               std::span<const std::string> labels, const chartCtx& cx);
