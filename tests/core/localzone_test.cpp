// Local time comes from the zone record, not from TZ: with TZ on UTC and a
// fake zone of its own (UTC+5:30, in summer +6:30), the calendar helpers and
// the texts, analysis and forecast that use them all follow the fake zone,
// across its changes, with the gap and the repeated hour placed as the zone
// places them.
#include <gtest/gtest.h>

#include "analysis.h"
#include "forecast.h"
#include "texts.h"
#include "testutil.h"
#include "timept.h"

namespace {

constexpr int64_t standard = 5 * 3600 + 1800, summer = standard + 3600;
constexpr int64_t summerFrom = 1743296400;  // 2025-03-30T01:00:00Z
constexpr int64_t summerTo = 1761440400;    // 2025-10-26T01:00:00Z

bool inSummer(int64_t u) { return u >= summerFrom && u < summerTo; }
int64_t fakeToLocal(int64_t u) { return u + (inSummer(u) ? summer : standard); }
// A skipped clock time moves forward by the hour; a repeated one is summer's.
int64_t fakeFromLocal(int64_t l) { return inSummer(l - summer) ? l - summer : l - standard; }

// UTC as TZ and the fake zone for the test's lifetime.
struct FakeZone : ::testing::Test {
    scopedTZ tz{"UTC"};
    localZone before = setLocalZone({fakeToLocal, fakeFromLocal});
    ~FakeZone() override { setLocalZone(before); }
};

timept utc(int64_t sec) { return unixLocal(sec); }
std::string civil(const std::tm& tm) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d wd%d yd%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_wday, tm.tm_yday);
    return buf;
}

}  // namespace

TEST_F(FakeZone, CalendarFollowsTheZone) {
    const struct {
        int64_t unix;
        const char* local;
    } rows[] = {
        {1736539200, "2025-01-11 01:30 wd6 yd10"},  // 2025-01-10T20:00Z, a Friday in UTC
        {summerFrom - 60, "2025-03-30 06:29 wd0 yd88"},
        {summerFrom, "2025-03-30 07:30 wd0 yd88"},
        {summerTo - 60, "2025-10-26 07:29 wd0 yd298"},
        {summerTo, "2025-10-26 06:30 wd0 yd298"},
        {1767225600, "2026-01-01 05:30 wd4 yd0"},  // New Year in UTC
        {-86400, "1969-12-31 05:30 wd3 yd364"},
    };
    for (const auto& r : rows) EXPECT_EQ(civil(localTm(utc(r.unix))), r.local) << r.unix;

    // A day later at the same clock time is 23 hours over the change into
    // summer and 25 hours out of it; midnight is the zone's.
    const timept beforeSpring = localAt(2025, 3, 29, 12, 0), beforeAutumn = localAt(2025, 10, 25, 12, 0);
    EXPECT_EQ(unixSec(beforeSpring), 1743229800);  // 2025-03-29T06:30:00Z
    EXPECT_EQ(unixSec(addDays(beforeSpring, 1)) - unixSec(beforeSpring), 23 * 3600);
    EXPECT_EQ(unixSec(addDays(beforeAutumn, 1)) - unixSec(beforeAutumn), 25 * 3600);
    EXPECT_EQ(unixSec(addDays(addDays(beforeSpring, 1), -1)), unixSec(beforeSpring));
    EXPECT_EQ(unixSec(localMidnight(utc(1750000000))), 1749922200);  // 2025-06-15 00:00 at +6:30
    EXPECT_EQ(unixSec(localMidnight(utc(1736539200))), 1736533800);  // 2025-01-11 00:00 at +5:30

    // The skipped half hour comes out an hour on; fields may run over.
    EXPECT_EQ(civil(localTm(localAt(2025, 3, 30, 6, 45))), "2025-03-30 07:45 wd0 yd88");
    EXPECT_EQ(civil(localTm(localAt(2025, 13, 0, 24, 0))), "2026-01-01 00:00 wd4 yd0");
}

TEST_F(FakeZone, TextsAnalysisAndForecastFollowTheZone) {
    const timept now = utc(1750017600);  // 2025-06-15T20:00Z: Monday 16 June, 02:30 local
    EXPECT_EQ(clockText(now), "02:30");
    EXPECT_EQ(whenText(utc(1750093200), now), "23:30");  // 2025-06-16T17:00Z
    EXPECT_EQ(whenText(utc(1750100400), now), "morgen 01:30");
    EXPECT_EQ(whenText(utc(1750186800), now), "Mi 18.06. 01:30");
    EXPECT_EQ(atText(utc(1750021200), now), "um 03:30");
    EXPECT_EQ(dayKey(now), "2025-06-16");

    usage u;
    u.at = now;
    u.source = "oauth";
    const statusLine s = statusText({false, &u, {}, ""});
    EXPECT_EQ(s.text.substr(0, 11), "Stand 02:30");

    // Sunday 15:00Z and 19:00Z are Sunday 21:30 and Monday 01:30 local: the
    // use counts for hour 1 of a Monday, and the range holds two local days.
    const std::vector<sample> hist = {{utc(1749999600), 10, 0, utc(1750030000), {}, -1},
                                      {utc(1750014000), 30, 0, utc(1750030000), {}, -1}};
    const analysis a = analyse(hist, utc(1749990000), now);
    EXPECT_GT(a.byHour[1], 0);
    EXPECT_EQ(a.byHour[19], 0);
    EXPECT_GT(a.byWeekday[0], 0);
    EXPECT_EQ(a.byWeekday[6], 0);
    EXPECT_EQ(a.days, 2);
}
