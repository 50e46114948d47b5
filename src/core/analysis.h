// What the statistics window shows for a range of the history: session
// percentage points consumed today, per day, by weekday and by hour, the
// peak and how often the limit was reached. Recomputed at every paint.
#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "history.h"
#include "timept.h"

// One increment of consumption, observed at sample time t.
struct use {
    timept t;
    double v = 0;
};

struct analysis {
    int count = 0;                   // samples in the range
    double today = 0;                // points consumed on the current local day
    double perDay = 0;               // points in the range / days
    double peak = 0;                 // highest sess in the range
    timept peakAt;                   // first sample with that value; zero time if peak is 0
    int limitHits = 0;               // session windows that reached limitPct
    std::array<double, 7> byWeekday{};  // average per observed day, Monday = 0
    std::array<int, 7> weekdayDays{};   // observed days per weekday
    std::array<double, 24> byHour{};    // points per local clock hour / days
    int days = 0;                    // local calendar days holding a sample of the range
};

// A window counts as having reached its limit from this percentage on.
constexpr double limitPct = 99.5;

// Whether two session reset times denote the same window (less than ten
// minutes apart, or both unknown).
bool sameWindow(const timept& a, const timept& b);
// The increments between consecutive samples.
std::vector<use> usages(std::span<const sample> list);
// The local date, "2024-06-09".
std::string dayKey(const timept& t);
// Start of the statistics range: 0 the last 24 hours, 2 the last 30
// calendar days, anything else the last 7 calendar days.
timept rangeSince(const timept& now, int statsRange);
// The figures for since…now over a list sorted by t.
analysis analyse(std::span<const sample> list, const timept& since, const timept& now);
