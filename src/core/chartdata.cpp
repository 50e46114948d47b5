// Downsampling for the line chart and the bar charts' axis maximum.
#include "chartdata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

inline double maxOf(double a, double b) { return a < b ? b : a; }

// One slot's point from its samples (at least one): the maxima and the time
// of the latest. Kept out of line: inlined, GCC keeps the running maxima in
// memory and the loop runs at half the speed.
[[gnu::noinline]] pt slotPoint(std::span<const sample> run) {
    double sess = run[0].sess, week = run[0].week, extra = run[0].extra;
    for (const sample& s : run.subspan(1)) {
        sess = maxOf(sess, s.sess);
        week = maxOf(week, s.week);
        extra = maxOf(extra, s.extra);
    }
    return {run.back().t, sess, week, extra, false};
}

}  // namespace

std::vector<pt> downsample(std::span<const sample> list, const timept& from, const timept& to, int n,
                           int64_t maxGapSec) {
    // 1. Slots over from…to.
    const int64_t span = to.us - from.us;
    if (span <= 0) return {};
    n = std::max(n, 2);
    // The slot of an instant, computed exactly as written: the offset's share
    // of the span times n − 1, truncated.
    auto slotOf = [&](int64_t us) { return double(us - from.us) / double(span) * double(n - 1); };
    // First instant of slot k. slotOf never falls as time rises, so the
    // estimate only needs a few steps to the exact boundary.
    auto slotStart = [&](int64_t k) {
        int64_t b = from.us + int64_t(double(k) / double(n - 1) * double(span));
        while (b > from.us && slotOf(b - 1) >= double(k)) --b;
        while (slotOf(b) < double(k)) ++b;
        return b;
    };
    // 2. The samples of the range, slot by slot: the list is sorted, so one
    //    slot's samples follow each other and the division runs once a slot.
    std::vector<pt> out;
    size_t i = size_t(std::lower_bound(list.begin(), list.end(), from,
                                       [](const sample& s, const timept& t) { return s.t < t; }) -
                      list.begin());
    while (i < list.size() && list[i].t <= to) {
        double idx = slotOf(list[i].t.us);
        if (!(idx >= 0 && idx < n)) {
            ++i;
            continue;
        }
        int64_t slotEnd = int64_t(idx) + 1 < n ? slotStart(int64_t(idx) + 1) : INT64_MAX;
        int64_t limit = std::min(slotEnd, to.us + 1);
        size_t j = i + 1;
        while (j < list.size() && list[j].t.us < limit) ++j;
        pt p = slotPoint(list.subspan(i, j - i));
        // 3. A break where more than maxGap lies between two points.
        p.brk = !out.empty() && p.t.us - out.back().t.us > maxGapSec * usPerSec;
        out.push_back(p);
        i = j;
    }
    return out;
}

double niceMax(double x) {
    if (x <= 0) return 10;
    double e = std::floor(std::log(x) * 0.4342944819032518);
    double p = std::pow(10.0, e);
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * p >= x) return m * p;
    return 10 * p;
}
