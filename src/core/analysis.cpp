// The usage analysis. Local dates and hours come from a small cache of the
// stretch of time with one UTC offset, so the zone's local-time conversion
// runs about once per local day instead of once per sample, and days of 23
// or 25 hours still give the local clock hour.
#include "analysis.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int64_t daySec = 86400;
constexpr int64_t windowSlackUs = 10 * 60 * usPerSec;

int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// Local clock time minus UTC at Unix second s.
int64_t offsetAt(int64_t s) {
    std::tm tm = localTm(unixLocal(s));
    int64_t civil = dayNumber(tm) * daySec + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    return civil - s;
}

// Local day number (days since 1970-01-01 on the local calendar) and clock
// hour of Unix seconds. Holds [from, to) with a constant offset; a new
// stretch reaches at most to the next local midnight or the next change of
// offset, found by bisection on the rare days that have one.
struct localClock {
    int64_t from = 0, to = 0, off = 0;

    void at(int64_t s) {
        if (s >= from && s < to) return;
        off = offsetAt(s);
        from = s;
        to = s - floorMod(s + off, daySec) + daySec;
        if (offsetAt(to - 1) == off) return;
        int64_t lo = s, hi = to - 1;  // offset off at lo, another at hi
        while (hi - lo > 1) {
            int64_t mid = lo + (hi - lo) / 2;
            (offsetAt(mid) == off ? lo : hi) = mid;
        }
        to = hi;
    }
    int64_t day(int64_t s) {
        at(s);
        return floorDiv(s + off, daySec);
    }
    int hour(int64_t s) {
        at(s);
        return int(floorMod(s + off, daySec) / 3600);
    }
};

// Monday = 0; day 0 (1970-01-01) was a Thursday.
int weekdayOfDay(int64_t day) { return int(floorMod(day + 3, 7)); }

// Consumption between two consecutive samples; only values above 0.05 count.
double increment(const sample& prev, const sample& cur) {
    if (sameWindow(prev.sReset, cur.sReset) && cur.sess >= prev.sess - 0.5) return cur.sess - prev.sess;
    if (cur.sReset.zero() && cur.sess < 0.5) return 0;
    return cur.sess;  // a new window began: its whole percentage
}

}  // namespace

bool sameWindow(const timept& a, const timept& b) {
    if (a.zero() || b.zero()) return a.zero() && b.zero();
    int64_t d = a.us - b.us;
    return d > -windowSlackUs && d < windowSlackUs;
}

std::vector<use> usages(std::span<const sample> list) {
    std::vector<use> out;
    for (size_t i = 1; i < list.size(); ++i) {
        double v = increment(list[i - 1], list[i]);
        if (v > 0.05) out.push_back({list[i].t, v});
    }
    return out;
}

std::string dayKey(const timept& t) {
    std::tm tm = localTm(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

timept rangeSince(const timept& now, int statsRange) {
    if (statsRange == 0) return addSeconds(now, -daySec);
    return addDays(now, statsRange == 2 ? -30 : -7);
}

analysis analyse(std::span<const sample> list, const timept& since, const timept& now) {
    analysis a;
    // 1. The range starts at the first sample not before since.
    size_t start = size_t(std::lower_bound(list.begin(), list.end(), since,
                                           [](const sample& s, const timept& t) { return s.t < t; }) -
                          list.begin());
    a.count = int(list.size() - start);
    if (a.count == 0) return a;

    localClock nowClock, clock;
    const int64_t today = nowClock.day(unixSec(now));
    std::vector<int64_t> days;  // local days in order of appearance
    double total = 0;
    // Increments of one local hour of one day are summed here first and
    // booked when the hour changes: one memory update per hour, not per sample.
    int64_t runDay = 0;
    int runHour = -1;
    double run = 0;
    auto book = [&] {
        if (runHour < 0) return;
        a.byWeekday[size_t(weekdayOfDay(runDay))] += run;
        a.byHour[size_t(runHour)] += run;
        total += run;
        if (runDay == today) a.today += run;
    };
    bool counted = false;  // the current session window already reached the limit
    for (size_t i = start; i < list.size(); ++i) {
        const sample& cur = list[i];
        int64_t s = floorDiv(cur.t.us, usPerSec);  // unixSec, inlined for the hot loop
        int64_t day = clock.day(s);
        int hour = clock.hour(s);
        // 2. Observed days.
        if (days.empty() || days.back() != day) days.push_back(day);
        // 3./4. The increment against the predecessor, also one before the range.
        if (i > 0) {
            double v = increment(list[i - 1], cur);
            if (v > 0.05) {
                if (day != runDay || hour != runHour) {
                    book();
                    runDay = day;
                    runHour = hour;
                    run = 0;
                }
                run += v;
            }
        }
        // 6. Peak (first of equal maxima) and limit hits, once per window.
        if (cur.sess > a.peak) {
            a.peak = cur.sess;
            a.peakAt = cur.t;
        }
        if (i > start && !sameWindow(list[i - 1].sReset, cur.sReset)) counted = false;
        if (cur.sess >= limitPct && !counted) {
            ++a.limitHits;
            counted = true;
        }
    }
    book();
    // A day can come back only where the clock is set back across midnight.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    a.days = int(days.size());
    for (int64_t d : days) ++a.weekdayDays[size_t(weekdayOfDay(d))];
    // 5. Averages: per observed weekday, and per observed day for the hours.
    for (size_t w = 0; w < 7; ++w)
        if (a.weekdayDays[w] > 0) a.byWeekday[w] /= a.weekdayDays[w];
    for (double& h : a.byHour) h /= a.days;
    a.perDay = total / a.days;
    return a;
}
