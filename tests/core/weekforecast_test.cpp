// The week's forecast over the user's own week, on small histories that
// show each rule: the walk lands in the user's hours and leaves out the
// hours never worked, this week's scale, a week unlike the earlier ones and
// too little history fall back to the pace, the hours are local across a
// change to summer time, the moment is on the hour and not before now, a
// thin or unsteady walk is shown to the day; the texts of both precisions;
// the rhythm built once per history change. The evaluation on simulated
// months is tests/eval/weekforecast_eval.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "forecast.h"
#include "testutil.h"

namespace {

// ================================================================ fixtures

constexpr int64_t hour = 3600, week = 7 * 24 * hour;

// Points per hour by week (0 the current one, 1 the one before …), local
// weekday (Monday 0) and hour.
using rates = std::function<double(int week, int wd, int h)>;

// Weekly windows ending at reset, `earlier` of them before the current one,
// fetched every 10 minutes up to `upTo`, each window's percentage summed
// from 0 at its start over the ten minutes before each fetch, and held at
// 100 once there.
std::vector<sample> history(timept reset, int earlier, timept upTo, const rates& r) {
    std::vector<sample> h;
    for (int w = earlier; w >= 0; --w) {
        const timept end = addSeconds(reset, -w * week), begun = addSeconds(end, -week);
        double pct = 0;
        for (timept t = begun; t < end && t <= upTo; t = addSeconds(t, 600)) {
            const std::tm tm = localTm(addSeconds(t, -600));  // the ten minutes up to t
            if (t != begun) pct = std::min(100.0, pct + r(w, weekdayMon0(tm), tm.tm_hour) / 6);
            sample s;
            s.t = t;
            s.week = pct;
            s.wReset = end;
            h.push_back(s);
        }
    }
    return h;
}

// Weekdays from 9 to 17 at perHour points.
rates office(double perHour, double thisWeek) {
    return [=](int w, int wd, int h) { return wd < 5 && h >= 9 && h < 17 ? (w == 0 ? thisWeek : perHour) : 0; };
}

bool onTheHour(const timept& t) { return t.us % usPerSec == 0 && localSeconds(unixSec(t)) % hour == 0; }

std::optional<forecast> weekOf(std::span<const sample> h, const timept& now) {
    return weekForecast(h, now, weekRhythmOf(h, now));
}

// ================================================================ the rhythm

// Four weeks at 2.2 points an hour in office hours; this one at 3 from
// Monday. On Wednesday at noon (57 %) the walk adds this week's scaled
// rate over the rest of Wednesday and Thursday and reaches 100 % at about
// 12:09 on Friday; the straight line since Monday counts the nights too.
TEST(WeekRhythm, WalksOverTheUsersHours) {
    scopedTZ tz("Europe/Berlin");
    const timept monday = localAt(2025, 3, 10), now = localAt(2025, 3, 12, 12, 0);
    const std::vector<sample> h = history(addDays(monday, 7), 4, now, office(2.2, 3));
    ASSERT_NEAR(h.back().week, 57, 0.01);
    const weekRhythm r = weekRhythmOf(h, now);
    EXPECT_EQ(r.weeks, 4);
    EXPECT_TRUE(r.alike);
    EXPECT_NEAR(r.perHour[9], 2.2, 0.01);                  // Monday 9 to 10
    EXPECT_EQ(r.perHour[5 * 24 + 10], 0);                  // Saturday 10 to 11
    EXPECT_NEAR(r.scale, (57 + 30) / (19 * 2.2 + 30), 0.01);  // this week against the same 19 hours, drawn to 1
    const std::optional<forecast> f = weekOf(h, now);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->walked);
    EXPECT_TRUE(f->toTheHour);
    EXPECT_TRUE(onTheHour(f->at));
    EXPECT_EQ(f->at, localAt(2025, 3, 14, 12, 0));
    EXPECT_EQ(paceLimitText(*f, now), "Limit voraussichtlich Fr gegen 12 Uhr");
    const std::optional<forecast> line = paceForecast(h, limitWindow::week, now);
    ASSERT_TRUE(line);
    EXPECT_GT(std::abs(double(line->at.us - f->at.us)) / usPerSec, 2 * hour);
}

// On Friday evening at 95 %, with the reset on Monday: the weekend was
// never worked, so the walk reaches the reset first and shows nothing; the
// straight line runs on over the weekend and warns.
TEST(WeekRhythm, HoursNeverWorkedAddNothing) {
    scopedTZ tz("Europe/Berlin");
    const timept monday = localAt(2025, 3, 10), now = localAt(2025, 3, 14, 18, 0);
    const std::vector<sample> h = history(addDays(monday, 7), 4, now, office(2.2, 2.375));
    ASSERT_NEAR(h.back().week, 95, 0.01);
    EXPECT_TRUE(weekRhythmOf(h, now).applies());
    EXPECT_FALSE(weekOf(h, now));
    EXPECT_TRUE(paceForecast(h, limitWindow::week, now));
}

// Where the rhythm has nothing to say, the week keeps today's pace and its
// day: less than a week of history, a week lived at night after weeks in
// the office, and a reset further ahead than a week.
TEST(WeekRhythm, FallsBackToThePace) {
    scopedTZ tz("Europe/Berlin");
    const timept monday = localAt(2025, 3, 10), now = localAt(2025, 3, 13, 12, 0);
    const rates nights = [](int w, int wd, int h) {
        return w == 0 ? (h >= 22 || h < 6 ? 3.0 : 0) : office(2.2, 0)(w, wd, h);
    };
    struct row {
        const char* name;
        std::vector<sample> hist;
        int weeks;
        bool alike;
    } rows[] = {
        {"this week only", history(addDays(monday, 7), 0, now, office(2.2, 3)), 0, false},
        {"six days of the week before", [&] {
             std::vector<sample> h = history(addDays(monday, 7), 1, now, office(2.2, 3));
             h.erase(h.begin(), h.begin() + 36 * 6);  // from Tuesday noon
             return h;
         }(), 0, false},
        {"nights after office weeks", history(addDays(monday, 7), 4, now, nights), 4, false},
    };
    for (const row& r : rows) {
        const weekRhythm rh = weekRhythmOf(r.hist, now);
        EXPECT_EQ(rh.weeks, r.weeks) << r.name;
        EXPECT_EQ(rh.alike, r.alike) << r.name;
        const std::optional<forecast> f = weekOf(r.hist, now), pace = paceForecast(r.hist, limitWindow::week, now);
        ASSERT_TRUE(pace) << r.name;
        ASSERT_TRUE(f) << r.name;
        EXPECT_FALSE(f->walked) << r.name;
        EXPECT_EQ(f->at, pace->at) << r.name;
        EXPECT_EQ(paceLimitText(*f, now), paceLimitText(*pace, now)) << r.name;
    }
}

// A sample taken a few minutes before its own window begins (a clock
// running slow), in a window that begins on the half hour: nothing of the
// window has passed, so nothing is expected of it yet, and the scale is
// this week's point against none.
TEST(WeekRhythm, SampleBeforeItsWindowBegan) {
    scopedTZ tz("Europe/Berlin");
    const timept begun = localAt(2025, 3, 12, 12, 30);  // a Wednesday, in office hours
    std::vector<sample> h = history(begun, 3, addSeconds(begun, -600), office(2.2, 2.2));
    sample s = h.back();
    s.t = addSeconds(begun, -300);
    s.week = 1;
    s.wReset = addDays(begun, 7);
    h.push_back(s);
    const weekRhythm r = weekRhythmOf(h, s.t);
    EXPECT_EQ(r.weeks, 4);
    EXPECT_GT(r.perHour[2 * 24 + 12], 1);  // the hour it was taken in is worked
    EXPECT_DOUBLE_EQ(r.scale, (1 + 30) / 30.0);
}

// Earlier weeks on both sides of the change to summer time (30 March):
// the profile is of local hours, so office hours stay 9 to 17 in it and
// the walk lands in them.
TEST(WeekRhythm, LocalHoursAcrossSummerTime) {
    scopedTZ tz("Europe/Berlin");
    const timept monday = localAt(2025, 4, 7), now = localAt(2025, 4, 9, 12, 0);
    const std::vector<sample> h = history(addDays(monday, 7), 4, now, office(2.2, 3));
    const weekRhythm r = weekRhythmOf(h, now);
    EXPECT_EQ(r.perHour[8], 0);   // Monday 8 to 9
    EXPECT_NEAR(r.perHour[16], 2.2, 0.01);  // Monday 16 to 17
    EXPECT_EQ(r.perHour[17], 0);
    const std::optional<forecast> f = weekOf(h, now);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->at, localAt(2025, 4, 11, 12, 0));
}

// The moment on the hour: the nearest full hour to the walk's, but never
// before now, so a moment due since the last fetch is the next full hour.
TEST(WeekRhythm, MomentOnTheHourNotBeforeNow) {
    scopedTZ tz("Europe/Berlin");
    const timept monday = localAt(2025, 3, 10), last = localAt(2025, 3, 14, 16, 0);
    // 99.2 % on Friday at 16:00, the rest due at about 16:20.
    const std::vector<sample> h = history(addDays(monday, 7), 4, last, office(2.4, 2.5427));
    const weekRhythm r = weekRhythmOf(h, last);
    ASSERT_TRUE(r.crossing);
    for (auto [now, at] : {std::pair{last, localAt(2025, 3, 14, 16, 0)},
                           {localAt(2025, 3, 14, 16, 10), localAt(2025, 3, 14, 17, 0)},
                           {localAt(2025, 3, 14, 17, 0), localAt(2025, 3, 14, 17, 0)}}) {
        const std::optional<forecast> f = weekForecast(h, now, r);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->at, at);
        EXPECT_TRUE(f->rate > 0 && std::isfinite(f->rate));
    }
}

// Shown to the day where the hour is not known: a profile of one week, and
// a walk that one point more moves from Friday afternoon to Monday.
TEST(WeekRhythm, DayOnlyWhereUncertain) {
    scopedTZ tz("Europe/Berlin");
    const timept wednesday = localAt(2025, 3, 12);
    {
        const timept now = localAt(2025, 3, 17, 12, 0);  // Monday
        const std::vector<sample> h = history(addDays(wednesday, 7), 1, now, office(2.5, 3));
        const std::optional<forecast> f = weekOf(h, now);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->walked);
        EXPECT_FALSE(f->toTheHour);
        EXPECT_EQ(paceLimitText(*f, now), "Limit voraussichtlich morgen");
    }
    {
        // 3 points an hour; at 16:00 on Friday 2.9 are left, due at 16:58.
        const timept now = localAt(2025, 3, 14, 16, 0);
        const std::vector<sample> h = history(addDays(wednesday, 7), 4, now, office(3, 97.1 / 23));
        ASSERT_NEAR(h.back().week, 97.1, 0.01);
        const std::optional<forecast> f = weekOf(h, now);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->walked);
        EXPECT_FALSE(f->toTheHour);
        EXPECT_EQ(paceLimitText(*f, now), "Limit voraussichtlich heute");
    }
}

// Built once per change of the list or of its sample at or before now,
// however often a window asks; a fetch of this week keeps the profile.
TEST(WeekRhythm, BuiltOncePerHistoryChange) {
    scopedTZ tz("Europe/Berlin");
    const timept monday = localAt(2025, 3, 10), now = localAt(2025, 3, 12, 12, 0);
    std::vector<sample> h = history(addDays(monday, 7), 4, now, office(2.2, 3));
    h.reserve(h.size() + 1);
    rhythmCache c;
    for (int paint = 0; paint < 5; ++paint) rhythmFor(c, h, addSeconds(now, paint * 60));
    EXPECT_EQ(c.builds, 1);
    sample next = h.back();
    next.t = addSeconds(now, 600);
    next.week += 0.5;
    h.push_back(next);
    rhythmFor(c, h, now);  // the new sample is not yet at or before now
    EXPECT_EQ(c.builds, 2);
    const weekRhythm& r = rhythmFor(c, h, next.t);
    EXPECT_EQ(c.builds, 3);
    EXPECT_EQ(r.named, next.t);
    // The earlier weeks' profile taken over, this week read again: as
    // read afresh.
    const weekRhythm fresh = weekRhythmOf(h, next.t);
    EXPECT_EQ(r.perHour, fresh.perHour);
    EXPECT_EQ(r.scale, fresh.scale);
    EXPECT_EQ(r.crossing, fresh.crossing);
    rhythmFor(c, h, addSeconds(next.t, 60));
    EXPECT_EQ(c.builds, 3);
}

// ================================================================ texts

TEST(WeekRhythmText, ToTheHour) {
    scopedTZ tz("Europe/Berlin");
    const timept now = localAt(2025, 3, 10, 14, 0);  // a Monday
    const struct {
        timept at;
        const char* de;
        usGB en;
        const char* deSaid;  // the weekday in full; the English said with a 12-hour clock
        const char* enSaid;
    } rows[] = {
        {localAt(2025, 3, 10, 16, 0), "Limit voraussichtlich heute gegen 16 Uhr",
         {"the limit is expected today around 4 PM", "the limit is expected today around 16:00"},
         "Limit voraussichtlich heute gegen 16 Uhr", "the limit is expected today around 4 PM"},
        {localAt(2025, 3, 11, 9, 0), "Limit voraussichtlich morgen gegen 9 Uhr",
         {"the limit is expected tomorrow around 9 AM", "the limit is expected tomorrow around 09:00"},
         "Limit voraussichtlich morgen gegen 9 Uhr", "the limit is expected tomorrow around 9 AM"},
        {localAt(2025, 3, 12, 0, 0), "Limit voraussichtlich Mi gegen 0 Uhr",
         {"the limit is expected Wed around 12 AM", "the limit is expected Wed around 00:00"},
         "Limit voraussichtlich Mittwoch gegen 0 Uhr", "the limit is expected Wednesday around 12 AM"},
        {localAt(2025, 3, 16, 14, 0), "Limit voraussichtlich So gegen 14 Uhr",
         {"the limit is expected Sun around 2 PM", "the limit is expected Sun around 14:00"},
         "Limit voraussichtlich Sonntag gegen 14 Uhr", "the limit is expected Sunday around 2 PM"},
    };
    for (const auto& r : rows) {
        forecast f{1, r.at, localAt(2025, 3, 17, 0, 0), limitWindow::week};
        f.walked = f.toTheHour = true;
        EXPECT_EQ(paceLimitText(f, now), r.de);
        EXPECT_EQ(inEnglish([&] { return paceLimitText(f, now); }), r.en);
        EXPECT_EQ(said([&] { return paceLimitText(f, now); }), r.deSaid);
        {
            scopedStyle en(enUS);
            EXPECT_EQ(said([&] { return paceLimitText(f, now); }), r.enSaid);
        }
        const forecast toTheDay{1, r.at, f.resets, limitWindow::week};
        EXPECT_EQ(paceMarginText(f), paceMarginText(toTheDay)) << "the margin as before";
    }
}
}  // namespace
