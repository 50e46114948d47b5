// The data side of the statistics charts: many samples reduced to one point
// per slot of the line chart (keeping each slot's maxima so short peaks stay
// visible), and the axis maximum of the bar charts.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "history.h"

// One point of the line chart.
struct pt {
    timept t;
    double sess = 0, week = 0;
    double extra = -1;  // -1: no extra-credit value
    bool brk = false;   // a gap lies before this point: the line is interrupted
};

// At most n points (n at least 2) for the samples from…to of a list sorted by
// t; a point carries the maxima of its slot and the time of its latest
// sample, and brk when more than maxGapSec seconds follow the point before.
std::vector<pt> downsample(std::span<const sample> list, const timept& from, const timept& to, int n,
                           int64_t maxGapSec);

// The axis maximum for a largest value x: 1, 2, 2.5, 5 or 10 times a power
// of ten; 10 for x ≤ 0.
double niceMax(double x);
