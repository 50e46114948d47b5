// The usage analysis: the window rule, increments, the range, and every
// figure of a range, with local days and hours checked across Berlin's
// clock changes and against a per-sample reference in odd time zones.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "analysis.h"
#include "testutil.h"

namespace {

// A sample with a session percentage and reset time.
sample at(timept t, double sess, timept reset = zeroTime()) {
    sample s;
    s.t = t;
    s.sess = sess;
    s.sReset = reset;
    return s;
}

// Two reset times belong to one window when they lie less than 600 seconds apart in either
// direction. A missing reset time matches only another missing one.
TEST(SameWindow, Rule) {
    timept r = unixLocal(1700000000);
    struct {
        timept a, b;
        bool want;
    } cases[] = {
        {zeroTime(), zeroTime(), true},
        {zeroTime(), r, false},
        {r, zeroTime(), false},
        {r, addSeconds(r, 599), true},
        {r, addSeconds(r, -599), true},
        {r, addSeconds(r, 600), false},
        {r, addSeconds(r, -600), false},
    };
    // The label on a failure is the gap from a to b in whole seconds.
    for (const auto& c : cases) EXPECT_EQ(sameWindow(c.a, c.b), c.want) << (c.b.us - c.a.us) / 1000000;
}

// Samples are two minutes apart. r2 lies two hours after r, far beyond the ten-minute tolerance,
// so it always means a new window.
TEST(Usages, Increments) {
    timept t0 = unixLocal(1700000000);
    timept r = addSeconds(t0, 3 * 3600);
    timept r2 = addSeconds(r, 2 * 3600);
    auto T = [&](int i) { return addSeconds(t0, i * 120); };
    // Within a window the increment is the rise since the previous sample; after a reset it is the
    // whole new percentage, so 90 then 5 gives 5. A fall from 40 to 39 counts as a reset, one to
    // 39.7 as nothing. A dropped rise is not carried over: after 40 and 40.05, the sample at 40.15
    // yields 0.1, not 0.15.
    struct {
        const char* name;
        std::vector<sample> list;
        std::vector<std::pair<int, double>> want;  // (sample index, v)
    } cases[] = {
        {"rises", {at(T(0), 10, r), at(T(1), 20, r), at(T(2), 35, r)}, {{1, 10}, {2, 15}}},
        {"new window", {at(T(0), 90, r), at(T(1), 5, r2)}, {{1, 5}}},
        {"no reset time, 5", {at(T(0), 90, r), at(T(1), 5)}, {{1, 5}}},
        {"no reset time, 0.3", {at(T(0), 90, r), at(T(1), 0.3)}, {}},
        {"small fall", {at(T(0), 40, r), at(T(1), 39.7, r)}, {}},
        {"fall by a point", {at(T(0), 40, r), at(T(1), 39, r)}, {{1, 39}}},
        {"9:59 apart is one window", {at(T(0), 40, r), at(T(1), 41, addSeconds(r, 599))}, {{1, 1}}},
        {"10:00 apart are two", {at(T(0), 40, r), at(T(1), 41, addSeconds(r, 600))}, {{1, 41}}},
        {"0.05 is dropped", {at(T(0), 40, r), at(T(1), 40.05, r), at(T(2), 40.15, r)}, {{2, 0.1}}},
        // 0.05 - 0 and 0.1 - 0.05 are exactly 0.05 in binary, unlike 40.05 - 40.
        {"exactly 0.05 is dropped", {at(T(0), 0, r), at(T(1), 0.05, r), at(T(2), 0.1, r)}, {}},
        {"just above 0.05 counts", {at(T(0), 0, r), at(T(1), 0.051, r)}, {{1, 0.051}}},
        {"one sample", {at(T(0), 40, r)}, {}},
    };
    for (const auto& c : cases) {
        auto got = usages(c.list);
        // A wrong count must end the test here, since the loop below indexes the expected list by
        // the position in the result.
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            // An increment carries the time of the later of its two samples, the one at the
            // expected index.
            EXPECT_EQ(got[i].t, c.list[size_t(c.want[i].first)].t) << c.name;
            EXPECT_NEAR(got[i].v, c.want[i].second, 1e-9) << c.name;
        }
    }
}

TEST(DayKeyAndRange, LocalCalendar) {
    scopedTZ tz("Europe/Berlin");
    EXPECT_EQ(dayKey(localAt(2025, 3, 9, 0, 0, 0)), "2025-03-09");
    EXPECT_EQ(dayKey(localAt(2024, 12, 31, 23, 59, 59)), "2024-12-31");
    // The week back from 2 April crosses the change to summer time: 7
    // calendar days are an hour less than 7 × 24 hours.
    timept now = localAt(2025, 4, 2, 12, 0, 0);
    // Range 0 is 24 elapsed hours, whatever the clocks do; the other ranges step back by calendar
    // days and keep the time of day.
    EXPECT_EQ(rangeSince(now, 0).us, now.us - 86400 * usPerSec);
    EXPECT_EQ(rangeSince(now, 1), localAt(2025, 3, 26, 12, 0, 0));
    EXPECT_EQ(rangeSince(now, 1).us, now.us - (7 * 86400 - 3600) * usPerSec);
    // Range 2 goes back 30 calendar days.
    EXPECT_EQ(rangeSince(now, 2), localAt(2025, 3, 3, 12, 0, 0));
    // An index outside the known ranges falls back to the week.
    EXPECT_EQ(rangeSince(now, 7), rangeSince(now, 1));
    EXPECT_EQ(rangeSince(now, -1), rangeSince(now, 1));
}

TEST(Analyse, Figures) {
    scopedTZ tz("Europe/Berlin");
    timept now = localAt(2025, 6, 11, 18, 0, 0);  // a Wednesday
    timept since = rangeSince(now, 1);
    timept r = localAt(2025, 6, 11, 20, 0, 0);

    {  // 10, 20, 35 today
        std::vector<sample> l{at(localAt(2025, 6, 11, 9), 10, r), at(localAt(2025, 6, 11, 10), 20, r),
                              at(localAt(2025, 6, 11, 11), 35, r)};
        analysis a = analyse(l, since, now);
        EXPECT_EQ(a.count, 3);
        EXPECT_EQ(a.days, 1);
        // The first sample has nothing before it and adds no consumption: 10 + 15 = 25, not 35.
        EXPECT_DOUBLE_EQ(a.today, 25);
        EXPECT_DOUBLE_EQ(a.perDay, 25);
        EXPECT_DOUBLE_EQ(a.byHour[10], 10);
        EXPECT_DOUBLE_EQ(a.byHour[11], 15);
        // Weekdays are indexed from Monday as 0, so Wednesday is 2.
        EXPECT_DOUBLE_EQ(a.byWeekday[2], 25);
        EXPECT_EQ(a.weekdayDays[2], 1);
        EXPECT_DOUBLE_EQ(a.peak, 35);
        EXPECT_EQ(a.peakAt, l[2].t);
    }
    {  // one sample in the range: its increment comes from the one before
        std::vector<sample> l{at(addSeconds(since, -60), 10, r), at(localAt(2025, 6, 11, 9), 30, r)};
        analysis a = analyse(l, since, now);
        // The sample a minute before the range serves only as the base for 30 - 10 = 20; it is not
        // counted and its day is not observed.
        EXPECT_EQ(a.count, 1);
        EXPECT_EQ(a.days, 1);
        EXPECT_DOUBLE_EQ(a.today, 20);
        // Without that earlier sample the same reading has no base and yields nothing.
        EXPECT_DOUBLE_EQ(analyse(std::span(l).subspan(1), since, now).today, 0);
    }
    {  // rises of exactly 0.05 are no consumption, one just above is
        std::vector<sample> l{at(localAt(2025, 6, 11, 9), 0, r), at(localAt(2025, 6, 11, 10), 0.05, r),
                              at(localAt(2025, 6, 11, 11), 0.1, r), at(localAt(2025, 6, 11, 12), 0.151, r)};
        analysis a = analyse(l, since, now);
        EXPECT_NEAR(a.today, 0.051, 1e-9);
        EXPECT_EQ(a.byHour[10], 0);
        EXPECT_EQ(a.byHour[11], 0);
        EXPECT_NEAR(a.byHour[12], 0.051, 1e-9);
    }
    {  // nothing in the range
        std::vector<sample> l{at(addSeconds(since, -60), 10, r)};
        analysis a = analyse(l, since, now);
        EXPECT_EQ(a.count, 0);
        // No observed day means a divisor of zero, so the averages must come out as 0 rather than
        // as a division result.
        EXPECT_EQ(a.days, 0);
        EXPECT_EQ(a.perDay, 0);
        EXPECT_TRUE(a.peakAt.zero());
    }
    {  // all zero: no peak
        std::vector<sample> l{at(localAt(2025, 6, 10, 9), 0, r), at(localAt(2025, 6, 11, 9), 0, r)};
        analysis a = analyse(l, since, now);
        EXPECT_EQ(a.peak, 0);
        EXPECT_TRUE(a.peakAt.zero());
        // A day counts as observed because it has a sample, even without consumption.
        EXPECT_EQ(a.days, 2);
    }
    {  // 99.6, 100, 100 in one window, 99.5 after a reset; equal maxima: the first wins
        timept r2 = addSeconds(r, 5 * 3600);
        std::vector<sample> l{at(localAt(2025, 6, 10, 9), 99.6, r), at(localAt(2025, 6, 10, 10), 100, r),
                              at(localAt(2025, 6, 10, 11), 100, r), at(localAt(2025, 6, 10, 12), 99.5, r2),
                              at(localAt(2025, 6, 10, 13), 99.4, r2)};
        analysis a = analyse(l, since, now);
        // A window counts once however many of its samples are at the limit: 99.6, 100 and 100
        // make one hit, 99.5 in the next window the second.
        EXPECT_EQ(a.limitHits, 2);
        EXPECT_EQ(a.peakAt, l[1].t);
    }
}

TEST(Analyse, WeekdaysAndHoursAreAveragedOverObservedDays) {
    scopedTZ tz("Europe/Berlin");
    timept now = localAt(2025, 6, 17, 12, 0, 0);  // Tuesday
    // The reset times are a week apart, so the 0 that opens the second Monday starts a new window
    // and adds nothing.
    timept r1 = localAt(2025, 6, 2, 12), r2 = localAt(2025, 6, 9, 12);
    // Two Mondays, three samples each, all increments at 9 o'clock: 10 + 20.
    std::vector<sample> l{at(localAt(2025, 6, 2, 8, 50), 0, r1), at(localAt(2025, 6, 2, 9, 10), 5, r1),
                          at(localAt(2025, 6, 2, 9, 20), 10, r1), at(localAt(2025, 6, 9, 8, 50), 0, r2),
                          at(localAt(2025, 6, 9, 9, 10), 15, r2), at(localAt(2025, 6, 9, 9, 50), 20, r2)};
    analysis a = analyse(l, rangeSince(now, 2), now);
    EXPECT_EQ(a.days, 2);
    EXPECT_EQ(a.weekdayDays[0], 2);
    // The Mondays bring 5 + 5 and 15 + 5, together 30; over two observed days that is 15. The
    // weekday, the hour and the daily average agree because every sample falls on a Monday and
    // every rise in the same hour.
    EXPECT_DOUBLE_EQ(a.byWeekday[0], 15);
    EXPECT_DOUBLE_EQ(a.byHour[9], 15);
    EXPECT_DOUBLE_EQ(a.perDay, 15);
    EXPECT_EQ(a.today, 0);
    // 24 hours: last evening and this morning are two days.
    std::vector<sample> e{at(localAt(2025, 6, 16, 20), 10), at(localAt(2025, 6, 17, 8), 20)};
    EXPECT_EQ(analyse(e, rangeSince(now, 0), now).days, 2);
}

// The plain rule, one local-time conversion per sample.
analysis reference(const std::vector<sample>& l, timept since, timept now) {
    // Only the day counts, the averages and today's sum are filled in; count, peak and limit hits
    // keep their defaults, so they cannot be compared against this result.
    analysis a;
    std::vector<sample> range;
    // The list's size stands for "no sample in the range yet".
    size_t first = l.size();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].t >= since && first == l.size()) first = i;
    // Leaving here also guarantees at least one observed day for the divisions below.
    if (first == l.size()) return a;
    std::set<std::string> days;
    for (size_t i = first; i < l.size(); ++i) {
        std::string k = dayKey(l[i].t);
        // The insertion succeeds only for a day's first sample, so each local day raises its
        // weekday's count once.
        if (days.insert(k).second) ++a.weekdayDays[size_t(weekdayMon0(localTm(localMidnight(l[i].t))))];
    }
    a.days = int(days.size());
    double total = 0;
    // Starting one sample early gives the first sample in the range its base. The increment is
    // dated by the later sample, so nothing from before the range slips in.
    for (const use& u : usages(std::span(l).subspan(first > 0 ? first - 1 : 0))) {
        std::tm tm = localTm(u.t);
        a.byWeekday[size_t(weekdayMon0(tm))] += u.v;
        a.byHour[size_t(tm.tm_hour)] += u.v;
        total += u.v;
        if (dayKey(u.t) == dayKey(now)) a.today += u.v;
    }
    // Each weekday is averaged over its own observed days; one without any stays 0 instead of
    // being divided by zero.
    for (size_t w = 0; w < 7; ++w)
        if (a.weekdayDays[w]) a.byWeekday[w] /= a.weekdayDays[w];
    // Hours are averaged over all observed days, including those with no consumption in that hour.
    for (double& h : a.byHour) h /= a.days;
    a.perDay = total / a.days;
    return a;
}

// Samples every 13 minutes (fractions of seconds too) from a day before the
// spring change to a day after the autumn change, rising and resetting.
TEST(Analyse, LocalDaysAndHoursAcrossClockChanges) {
    // The zones mix whole-hour offsets with half-hour ones, where local hours do not start on UTC
    // hours; Lord Howe even shifts its clocks by only 30 minutes.
    const char* zones[] = {"Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe",
                           "America/St_Johns", "UTC"};
    for (const char* zone : zones) {
        scopedTZ tz(zone);
        std::vector<sample> l;
        int64_t t0 = 1711670400, t1 = 1730160000;  // 2024-03-29 … 2024-10-29 UTC
        double s = 0;
        for (int64_t us = t0 * usPerSec; us < t1 * usPerSec; us += 13 * 60 * usPerSec + 1234) {
            // The percentage climbs by 0.7 up to 95.2, then drops to 0. With no reset times all
            // samples share one window, so only the fall itself marks the reset.
            s = s >= 95 ? 0 : s + 0.7;
            l.push_back(at(microsLocal(us), s, zeroTime()));
        }
        timept now = microsLocal(t1 * usPerSec);
        // Starting three days into the samples leaves earlier ones outside the range, so the base
        // just before its start is exercised too.
        timept since = microsLocal((t0 + 3 * 86400) * usPerSec);
        analysis got = analyse(l, since, now), want = reference(l, since, now);
        EXPECT_EQ(got.days, want.days) << zone;
        EXPECT_EQ(got.weekdayDays, want.weekdayDays) << zone;
        // Sums of many fractions are compared with a tolerance, the day counts above exactly.
        for (size_t h = 0; h < 24; ++h) EXPECT_NEAR(got.byHour[h], want.byHour[h], 1e-9) << zone << " hour " << h;
        for (size_t w = 0; w < 7; ++w) EXPECT_NEAR(got.byWeekday[w], want.byWeekday[w], 1e-9) << zone << " day " << w;
        EXPECT_NEAR(got.perDay, want.perDay, 1e-9) << zone;
        EXPECT_NEAR(got.today, want.today, 1e-9) << zone;
    }
}

TEST(Analyse, BerlinClockChangeDays) {
    scopedTZ tz("Europe/Berlin");
    timept now = localAt(2025, 10, 27, 12);
    // 26 October 2025 has 25 hours: 02:30 comes twice, 23:30 is still that day.
    timept first = localAt(2025, 10, 26, 1, 30);  // CEST
    // Elapsed seconds reach both 02:30s, which a wall-clock time alone could not tell apart.
    std::vector<sample> l{at(addSeconds(first, -3600), 0), at(addSeconds(first, 3600), 10),     // 02:30 CEST
                          at(addSeconds(first, 2 * 3600), 20),                                // 02:30 CET
                          at(localAt(2025, 10, 26, 23, 30), 30), at(localAt(2025, 10, 27, 0, 30), 40)};
    analysis a = analyse(l, rangeSince(now, 1), now);
    // Multiplying by the days undoes the averaging: both passes through the hour from 2 to 3 add
    // 10 each, so the sum is 20.
    EXPECT_DOUBLE_EQ(a.byHour[2] * a.days, 20);
    EXPECT_DOUBLE_EQ(a.byHour[23] * a.days, 10);
    EXPECT_DOUBLE_EQ(a.byHour[0] * a.days, 10);
    // A day taken as 24 hours from midnight would end at 23:00 here and push the 23:30 sample into
    // Monday.
    EXPECT_EQ(a.days, 2);
    EXPECT_EQ(a.weekdayDays[6], 1);  // Sunday
    EXPECT_EQ(a.weekdayDays[0], 1);  // Monday
    EXPECT_DOUBLE_EQ(a.today, 10);
    // 30 March 2025 has 23 hours: 01:30 CET is followed by 03:30 CEST.
    timept spring = localAt(2025, 3, 30, 1, 30);
    std::vector<sample> m{at(spring, 0), at(addSeconds(spring, 3600), 10), at(localAt(2025, 3, 30, 23, 50), 15)};
    // 24 hours before 00:10 is 23:10 two calendar days earlier, as the day between has only 23
    // hours; all three samples are therefore in the range.
    analysis b = analyse(m, rangeSince(localAt(2025, 3, 31, 0, 10), 0), localAt(2025, 3, 31, 0, 10));
    EXPECT_EQ(b.days, 1);
    // The hour from 2 to 3 does not exist that day, so the rise an hour after 01:30 belongs to
    // hour 3.
    EXPECT_DOUBLE_EQ(b.byHour[3], 10);
    EXPECT_DOUBLE_EQ(b.byHour[23], 5);
}

}  // namespace
