// What the statistics window computes from any history (samples.h), over
// the local list and over the Home Assistant list after densify: analyse
// for each range with the tiles' texts, the line chart's points
// (downsample, as the chart asks for them) and the bar charts' axis. The
// figures count the range's samples, are never below 0 nor NaN, and are
// finite unless the file holds percentages near the ends of a double; the
// points lie in the range, in order, one per slot at most.
#include <algorithm>

#include "analysis.h"
#include "chartdata.h"
#include "samples.h"
#include "texts.h"

namespace {

constexpr int chartPoints = (640 - 96) / 2;  // the line chart's: one per two columns of the window

// Sums of a few hundred session increments stay finite below this.
bool bounded(std::span<const sample> list) {
    return std::all_of(list.begin(), list.end(), [](const sample& s) { return std::abs(s.sess) <= 1e300; });
}

void checkFigure(double v, bool finite) {
    FUZZ_CHECK(v >= 0);  // NaN fails
    FUZZ_CHECK(!finite || std::isfinite(v));
}

// A bar's value under its chart's axis, as the bar chart scales it.
void checkBar(double v, bool finite) {
    checkFigure(v, finite);
    FUZZ_CHECK(niceMax(v * 1.12) >= v);
}

void checkAnalysis(std::span<const sample> list, const timept& since, const timept& now) {
    const analysis a = analyse(list, since, now);
    const auto from = std::lower_bound(list.begin(), list.end(), since,
                                       [](const sample& s, const timept& t) { return s.t < t; });
    FUZZ_CHECK(a.count == list.end() - from);
    FUZZ_CHECK(a.days <= a.count && (a.days > 0) == (a.count > 0));
    int weekdays = 0;
    for (int d : a.weekdayDays) weekdays += d;
    FUZZ_CHECK(weekdays == a.days);
    FUZZ_CHECK(a.limitHits >= 0 && a.limitHits <= a.count);
    FUZZ_CHECK(a.peakAt.zero() == !(a.peak > 0));
    const bool finite = bounded(list);
    for (double v : {a.today, a.perDay, a.peak}) checkFigure(v, finite);
    for (double v : a.byWeekday) checkBar(v, finite);
    for (double v : a.byHour) checkBar(v, finite);
    FUZZ_CHECK(!num1(a.today).empty() && !num1(a.perDay).empty() && !pctText(a.peak).empty());
    FUZZ_CHECK(a.peakAt.zero() || !whenText(a.peakAt, now).empty());
}

void checkPoints(std::span<const sample> list, const timept& since, const timept& now, int n, int64_t gapSec) {
    const std::vector<pt> pts = downsample(list, since, now, n, gapSec);
    FUZZ_CHECK(pts.size() <= size_t(std::max(n, 2)));
    for (size_t i = 0; i < pts.size(); ++i) {
        const pt& p = pts[i];
        FUZZ_CHECK(since <= p.t && p.t <= now);
        FUZZ_CHECK(i == 0 || pts[i - 1].t < p.t);
        FUZZ_CHECK(p.brk == (i > 0 && p.t.us - pts[i - 1].t.us > gapSec * usPerSec));
        FUZZ_CHECK(std::isfinite(p.sess) && std::isfinite(p.week) && std::isfinite(p.extra));
    }
}

void checkStats(std::span<const sample> list, const timept& now) {
    for (int range : {0, 1, 2}) {
        const timept since = rangeSince(now, range);
        checkAnalysis(list, since, now);
        const int64_t spanSec = (now.us - since.us) / usPerSec;
        checkPoints(list, since, now, chartPoints, std::max<int64_t>(40 * 60, 2 * spanSec / (chartPoints - 1)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzsamples::input in = fuzzsamples::read(data, size);
    checkStats(in.list, in.now);
    return 0;
}
