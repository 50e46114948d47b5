// Downsampling for the line chart and the bar charts' axis maximum.
#include "chartdata.h"

#include <algorithm>
#include <cmath>

namespace {

// One downsampling slot.
struct bucket {
    pt p;
    bool has = false;
};

}  // namespace

std::vector<pt> downsample(std::span<const sample> list, const timept& from, const timept& to, int n,
                           int64_t maxGapSec) {
    // 1. Slots over from…to.
    const int64_t span = to.us - from.us;
    if (span <= 0) return {};
    n = std::max(n, 2);
    std::vector<bucket> buckets(static_cast<size_t>(n));
    // 2. Each sample of the range into its slot: maxima, latest time.
    auto first = std::lower_bound(list.begin(), list.end(), from,
                                  [](const sample& s, const timept& t) { return s.t < t; });
    for (auto it = first; it != list.end() && it->t <= to; ++it) {
        const sample& s = *it;
        double idx = double(s.t.us - from.us) / double(span) * double(n - 1);
        if (!(idx >= 0 && idx < n)) continue;
        bucket& b = buckets[size_t(idx)];
        if (!b.has) {
            b.p = {s.t, s.sess, s.week, s.extra, false};
            b.has = true;
        } else {
            b.p.sess = std::max(b.p.sess, s.sess);
            b.p.week = std::max(b.p.week, s.week);
            b.p.extra = std::max(b.p.extra, s.extra);
            b.p.t = s.t;
        }
    }
    // 3. The filled slots, with a break after every gap longer than maxGap.
    std::vector<pt> out;
    for (const bucket& b : buckets) {
        if (!b.has) continue;
        pt p = b.p;
        p.brk = !out.empty() && p.t.us - out.back().t.us > maxGapSec * usPerSec;
        out.push_back(p);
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
