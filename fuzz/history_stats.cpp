// What the statistics window computes from any history (samples.h), over
// the local list and over the Home Assistant list after densify: analyse
// for each range with the tiles' texts, the line chart's points
// (downsample, as the chart asks for them) and the bar charts' axis. The
// figures count the range's samples, are never below 0 nor NaN, and are
// finite unless the file holds percentages near the ends of a double, and
// then equal those of a plain walk over the range's samples and increments
// with the C library's local time for each; the points lie in the range,
// in order, one per slot at most.
#include <algorithm>
#include <array>
#include <map>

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

// ---------------------------------------------------------------- the reference

// Each sample's local calendar day, weekday (Monday 0) and clock hour, read
// once per input for all three ranges; only from the earliest start on,
// which is all the ranges read.
struct localPlace {
    int64_t day = 0;
    int weekday = 0, hour = 0;
};
std::vector<localPlace> placesOf(std::span<const sample> list, const timept& since) {
    std::vector<localPlace> out(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].t < since) continue;
        const std::tm tm = localTm(list[i].t);
        out[i] = {dayNumber(tm), (tm.tm_wday + 6) % 7, tm.tm_hour};
    }
    return out;
}

// The figures as the analysis defines them, by the rule's own steps: the
// observed days, the increments booked by their local day and hour, the
// peak and the windows at the limit, in one walk each. Sums, not averages.
struct reference {
    int days = 0;
    std::array<int, 7> weekdayDays{};
    double total = 0, today = 0, peak = 0;
    timept peakAt;
    int limitHits = 0;
    std::array<double, 7> byWeekday{};
    std::array<double, 24> byHour{};
};

reference referenceOf(std::span<const sample> list, const std::vector<localPlace>& at, const timept& since,
                      const timept& now) {
    reference r;
    size_t start = 0;
    while (start < list.size() && list[start].t < since) ++start;
    std::map<int64_t, int> days;  // day → weekday
    for (size_t i = start; i < list.size(); ++i) days[at[i].day] = at[i].weekday;
    r.days = int(days.size());
    for (const auto& [day, weekday] : days) ++r.weekdayDays[size_t(weekday)];
    // The increments come in the order of their samples; equal times share a place.
    const int64_t today = dayNumber(localTm(now));
    size_t i = 0;
    for (const use& u : usages(list)) {
        if (u.t < since) continue;
        while (list[i].t < u.t) ++i;
        r.total += u.v;
        r.byWeekday[size_t(at[i].weekday)] += u.v;
        r.byHour[size_t(at[i].hour)] += u.v;
        if (at[i].day == today) r.today += u.v;
    }
    bool counted = false;
    for (size_t k = start; k < list.size(); ++k) {
        const sample& s = list[k];
        if (s.sess > r.peak) {
            r.peak = s.sess;
            r.peakAt = s.t;
        }
        if (k > start && !sameWindow(list[k - 1].sReset, s.sReset)) counted = false;
        if (s.sess >= limitPct && !counted) {
            ++r.limitHits;
            counted = true;
        }
    }
    return r;
}

// The same sum added up in another order.
bool near(double got, double want) { return std::abs(got - want) <= 1e-9 * std::max(std::abs(want), 1.0); }

void checkAgainstReference(const analysis& a, const reference& r) {
    FUZZ_CHECK(a.days == r.days && a.weekdayDays == r.weekdayDays);
    FUZZ_CHECK(a.peak == r.peak && a.peakAt == r.peakAt && a.limitHits == r.limitHits);
    if (a.days == 0) return;
    FUZZ_CHECK(near(a.perDay * a.days, r.total) && near(a.today, r.today));
    FUZZ_CHECK(a.today <= a.perDay * a.days * (1 + 1e-9));
    for (size_t h = 0; h < 24; ++h) FUZZ_CHECK(near(a.byHour[h] * a.days, r.byHour[h]));
    for (size_t w = 0; w < 7; ++w) FUZZ_CHECK(near(a.byWeekday[w] * std::max(a.weekdayDays[w], 1), r.byWeekday[w]));
}

// ---------------------------------------------------------------- the checks

void checkAnalysis(std::span<const sample> list, const std::vector<localPlace>& at, const timept& since,
                   const timept& now) {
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
    if (finite) checkAgainstReference(a, referenceOf(list, at, since, now));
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
    const std::vector<localPlace> at = placesOf(list, std::min({rangeSince(now, 0), rangeSince(now, 1), rangeSince(now, 2)}));
    for (int range : {0, 1, 2}) {
        const timept since = rangeSince(now, range);
        checkAnalysis(list, at, since, now);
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
