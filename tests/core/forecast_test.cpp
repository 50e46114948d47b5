// The pace forecast: the chosen method against its two rivals on seeded
// simulations of the rhythms it meets (tests/support/pacesim.h), a forecast
// kept through a break, recorded-looking windows (integer percentages,
// fetches every 2 to 15 minutes, idle stretches, long-task steps, a gap, a
// fresh reset), the cases that give no forecast, the weekly window on its
// own scale, and the texts of a moment: the session's to the minute, the
// week's to the day.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <tuple>
#include <vector>

#include "analysis.h"
#include "forecast.h"
#include "pacesim.h"
#include "testutil.h"

namespace {

// ================================================================ fixtures

using profile = std::function<double(double minute)>;  // the true percentage over the window

// A window of five hours from start; samples at the given minutes with the
// profile's value as the usage endpoint reports it, in whole percent.
struct recording {
    timept start, reset;
    std::vector<sample> hist;

    explicit recording(timept s, int64_t lengthMin = 300) : start(s), reset(addSeconds(s, lengthMin * 60)) {}
    timept at(double minute) const { return addSeconds(start, int64_t(std::llround(minute * 60))); }
    void take(const profile& p, const std::vector<double>& minutes) {
        for (double m : minutes) {
            sample s;
            s.t = at(m);
            s.sess = std::round(p(m));
            s.sReset = reset;
            hist.push_back(s);
        }
    }
    timept last() const { return hist.back().t; }
};

// Minutes from a to b (inclusive) every step.
std::vector<double> every(double step, double a, double b) {
    std::vector<double> m;
    for (double x = a; x <= b + 1e-9; x += step) m.push_back(x);
    return m;
}

// Minutes from a to b at the irregular intervals of a real run: 2 to 15 minutes.
std::vector<double> jittered(double a, double b) {
    static const double steps[] = {5, 7, 2, 15, 4, 10, 3, 9, 6, 13, 2, 8};
    std::vector<double> m;
    for (size_t i = 0; a <= b; ++i, a += steps[i % std::size(steps)]) m.push_back(a);
    return m;
}

// The first minute at which the profile reaches 100, searched to a day.
double truthMinute(const profile& p) {
    for (double m = 0; m < 1440; m += 0.25)
        if (p(m) >= 99.5) return m;
    return 1e9;
}

// Piecewise rates: {until minute, points per hour}, starting at 0 from 0.
profile rates(std::vector<std::pair<double, double>> segs) {
    return [segs](double m) {
        double v = 0, from = 0;
        for (auto [until, r] : segs) {
            v += std::max(0.0, std::min(m, until) - from) * r / 60;
            if (m <= until) return v;
            from = until;
        }
        return v;
    };
}

struct pacedCase {
    const char* name;
    recording rec;
    double truth;  // minute of the window at which 100 % comes
};

std::vector<pacedCase> pacedCases() {
    scopedTZ tz("Europe/Berlin");
    const timept t0 = localAt(2025, 3, 10, 9, 0);
    std::vector<pacedCase> out;
    auto add = [&](const char* name, const profile& p, const std::vector<double>& minutes, timept start) {
        recording r(start);
        r.take(p, minutes);
        out.push_back({name, r, truthMinute(p)});
    };
    // 25 points an hour from the start of the window, fetched irregularly.
    add("steady climb", rates({{1e9, 25}}), jittered(0, 120), t0);
    // Half an hour of work, two hours idle, then a burst at 40 an hour.
    add("idle then burst", rates({{30, 40}, {150, 0}, {1e9, 40}}), every(5, 0, 195), t0);
    // A long task: 6 points an hour of chat plus a step of 10 every 40
    // minutes, fetched every 2 minutes.
    add("long-task steps",
        [](double m) { return 6 * m / 60 + 10 * std::floor((m + 30) / 40); }, every(2, 0, 185), t0);
    // 25 an hour; the program did not run from minute 40 to 160.
    {
        std::vector<double> m = every(5, 0, 40), after = every(5, 160, 190);
        m.insert(m.end(), after.begin(), after.end());
        add("two-hour gap", rates({{1e9, 25}}), m, t0);
    }
    // The last window climbed to 90 %; the new one is half an hour old.
    {
        recording r(t0);
        recording prev(addSeconds(t0, -300 * 60));
        prev.take(rates({{1e9, 18}}), every(2, 0, 298));
        r.hist = prev.hist;
        r.take(rates({{1e9, 30}}), every(2, 0, 30));
        out.push_back({"just reset", r, truthMinute(rates({{1e9, 30}}))});
    }
    return out;
}

double minuteOf(const recording& r, const timept& t) { return double(t.us - r.start.us) / usPerSec / 60; }

// ================================================================ simulations

using pacesim::rhythm;

// Each rhythm's windows, fetched every 2 and every 10 minutes, judged for
// the chosen method and its two rivals; the table goes with every failure.
struct judged {
    pacesim::measures chosen, average, exponential;
    std::string table;
};

judged judgeRhythm(rhythm k, double step, int windows, int every = 1) {
    pacesim::rng r{uint64_t(int(k) * 1000 + int(step))};
    std::vector<pacesim::simWindow> ws;
    for (int i = 0; i < windows; ++i) ws.push_back(pacesim::simulate(k, step, r, unixLocal(1741593600)));
    judged j{pacesim::judge(pacesim::chosen(), ws, every), pacesim::judge(pacesim::rival(pacesim::sinceStart), ws, every),
             pacesim::judge(pacesim::rival(pacesim::exponential), ws, every), ""};
    std::ostringstream t;
    t << "\nevery " << step << " min:";
    for (const auto& [name, m] : {std::pair{"chosen", j.chosen}, {"average", j.average}, {"exponential", j.exponential}})
        t << "\n  " << name << ": shown " << m.shown << " alarms " << m.alarms << " vanished " << m.vanished
          << " survived " << m.survived << " warn " << m.warnMin << " jump " << m.jumpMin << " miss " << m.missMin;
    j.table = t.str();
    return j;
}

double best(double a, double b, bool high) { return high ? std::max(a, b) : std::min(a, b); }

// The usual rhythm with a coding assistant: bursts with breaks of 3 to 90
// minutes. A shown forecast survives a break as often as with the average
// since the window began (the exponential rate keeps it in fewer than a
// third of the breaks), it is there as often when the limit comes, warns
// as early and moves about as little between fetches.
TEST(PaceSimulation, BurstyWork) {
    for (double step : {2.0, 10.0}) {
        const judged j = judgeRhythm(rhythm::bursty, step, 200);
        const auto& c = j.chosen;
        EXPECT_GE(c.shown, best(j.average.shown, j.exponential.shown, true) - 0.01) << j.table;
        EXPECT_LE(c.vanished, best(j.average.vanished, j.exponential.vanished, false) + 0.02) << j.table;
        EXPECT_GE(c.survived, best(j.average.survived, j.exponential.survived, true) - 0.02) << j.table;
        EXPECT_GE(c.warnMin, best(j.average.warnMin, j.exponential.warnMin, true) - 15) << j.table;
        EXPECT_LE(c.jumpMin, best(j.average.jumpMin, j.exponential.jumpMin, false) + 5) << j.table;
        // Measured: shown 0.88 to 0.90, survived 0.61.
        EXPECT_GE(c.shown, 0.84) << j.table;
        EXPECT_GE(c.survived, 0.5) << j.table;
    }
}

// A heavy start that tapers off: the average since the window began keeps
// warning of a limit that does not come; the latest pace does not.
TEST(PaceSimulation, HeavyStartTapersOff) {
    for (double step : {2.0, 10.0}) {
        const judged j = judgeRhythm(rhythm::taper, step, 200);
        EXPECT_LE(j.chosen.alarms, best(j.average.alarms, j.exponential.alarms, false) - 0.05) << j.table;
        EXPECT_LE(j.chosen.alarms, 0.27) << j.table;  // measured 0.16 to 0.23
    }
}

// A late speed-up: the forecast follows it at once, so the 80 % notice
// carries it.
TEST(PaceSimulation, LateSpeedUp) {
    for (double step : {2.0, 10.0}) {
        const judged j = judgeRhythm(rhythm::speedUp, step, 200);
        EXPECT_GE(j.chosen.shown, best(j.average.shown, j.exponential.shown, true) + 0.02) << j.table;
        EXPECT_GE(j.chosen.shown, 0.95) << j.table;  // measured 0.98 to 0.99
        EXPECT_GE(j.chosen.warnMin, best(j.average.warnMin, j.exponential.warnMin, true)) << j.table;
    }
}

// Steady work: every method sees it; the chosen one warns as early and
// rarely falsely.
TEST(PaceSimulation, SteadyWork) {
    for (double step : {2.0, 10.0}) {
        const judged j = judgeRhythm(rhythm::steady, step, 150);
        EXPECT_GE(j.chosen.shown, best(j.average.shown, j.exponential.shown, true) - 0.02) << j.table;
        EXPECT_GE(j.chosen.warnMin, best(j.average.warnMin, j.exponential.warnMin, true) - 10) << j.table;
        EXPECT_LE(j.chosen.alarms, 0.05) << j.table;
    }
}

// Weeks worked on weekdays only: nights and weekends do not take the
// forecast away before an early-week limit, and its moment misses by
// about a day, which is why it is shown as a day.
TEST(PaceSimulation, WeekdayWeeks) {
    // Asked every half hour or hour: a week's forecast changes slowly.
    for (auto [step, windows, every] : {std::tuple{10.0, 50, 3}, {2.0, 40, 30}}) {
        const judged j = judgeRhythm(rhythm::weekdays, step, windows, every);
        EXPECT_GE(j.chosen.shown, best(j.average.shown, j.exponential.shown, true) - 0.01) << j.table;
        // Shown more often, it has more chances to go: within a few windows
        // of the better rival's count.
        EXPECT_LE(j.chosen.vanished, best(j.average.vanished, j.exponential.vanished, false) + 0.12) << j.table;
        EXPECT_GE(j.chosen.shown, 0.72) << j.table;  // measured 0.78 to 0.88
        EXPECT_GT(j.chosen.missMin, 6 * 60) << j.table;
    }
}

// A session that goes on to the limit in three bursts with breaks of 40
// minutes: the forecast shown after the second burst stays through the
// break, where the pace of the last 45 minutes alone dropped it.
TEST(PaceSimulation, ForecastSurvivesABreak) {
    scopedTZ tz("Europe/Berlin");
    recording rec(localAt(2025, 3, 10, 9, 0));
    rec.take(rates({{40, 45}, {80, 0}, {120, 45}, {160, 0}, {1e9, 45}}), every(2, 0, 200));
    for (double m = 120; m <= 200; m += 2) {
        std::vector<sample> upTo(rec.hist.begin(), rec.hist.begin() + std::ptrdiff_t(m / 2) + 1);
        std::optional<forecast> f = paceForecast(upTo, limitWindow::session, upTo.back().t);
        ASSERT_TRUE(f) << "minute " << m;
        EXPECT_LT(minuteOf(rec, f->at), 300) << "minute " << m;
    }
}

// Sessions that go on to the limit after one break: a forecast shown as
// the break begins stays for 90 minutes of it, at the rate the break began
// with, wherever the thinned rate alone would have dropped it; a break
// beyond that is taken as the end of the work (after 30 minutes at 60
// points an hour, the thinned rate no longer reaches 100 % before the reset).
TEST(PaceSimulation, ForecastKeptThroughBreaksUpTo90Minutes) {
    scopedTZ tz("Europe/Berlin");
    struct row {
        double workMin, perHour, breakMin;
    } rows[] = {{30, 40, 30}, {30, 50, 60}, {30, 60, 90}, {45, 40, 90}, {60, 40, 90}, {45, 50, 90}, {30, 60, 120}};
    for (const row& r : rows) {
        recording rec(localAt(2025, 3, 10, 9, 0));
        rec.take(rates({{r.workMin, r.perHour}, {r.workMin + r.breakMin, 0}, {1e9, r.perHour}}),
                 every(2, 0, r.workMin + r.breakMin));
        const std::string name = std::to_string(int(r.workMin)) + " min at " + std::to_string(int(r.perHour)) +
                                 ", break of " + std::to_string(int(r.breakMin));
        for (size_t i = 0; i < rec.hist.size(); ++i) {
            const double m = minuteOf(rec, rec.hist[i].t);
            if (m < r.workMin - 1) continue;
            const std::optional<forecast> f = paceForecast(std::span(rec.hist).first(i + 1), limitWindow::session,
                                                           rec.hist[i].t);
            if (m <= r.workMin + 90) EXPECT_TRUE(f) << name << " at minute " << m;
            else EXPECT_FALSE(f) << name << " at minute " << m;
        }
    }
}

}  // namespace

// ================================================================ the forecast

namespace {

// At the end of each fixture the forecast is near the true moment and
// names the window's reset. Half an hour of work and two hours idle before
// the burst are taken as this window's rhythm, as bursty work goes on: at
// that share of breaks the limit would only come after the reset.
TEST(PaceForecast, FixturesAtTheirLastFetch) {
    scopedTZ tz("Europe/Berlin");
    for (const pacedCase& c : pacedCases()) {
        std::optional<forecast> f = paceForecast(c.rec.hist, limitWindow::session, c.rec.last());
        if (std::string_view(c.name) == "idle then burst") {
            EXPECT_FALSE(f);
            continue;
        }
        ASSERT_TRUE(f) << c.name;
        EXPECT_NEAR(minuteOf(c.rec, f->at), c.truth, 10) << c.name;
        EXPECT_EQ(f->resets, c.rec.reset) << c.name;
        EXPECT_GT(f->rate, 0) << c.name;
    }
}

// The new window's own pace, untouched by the 90 % of the one before.
TEST(PaceForecast, JustResetWindowHasItsOwnRate) {
    scopedTZ tz("Europe/Berlin");
    const pacedCase c = pacedCases().back();
    ASSERT_STREQ(c.name, "just reset");
    std::optional<forecast> f = paceForecast(c.rec.hist, limitWindow::session, c.rec.last());
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->rate, 30, 2);
}

TEST(PaceForecast, NoForecast) {
    scopedTZ tz("Europe/Berlin");
    const timept t0 = localAt(2025, 3, 10, 9, 0);
    const profile climb = rates({{1e9, 25}});
    struct row {
        const char* name;
        profile p;
        std::vector<double> minutes;
        double nowMinute;   // when asked; -1: at the last sample
        bool noReset = false;
        int64_t resetMinute = 300;
    } rows[] = {
        {"two samples", climb, {0, 30}, -1},
        {"eight minutes of record", climb, every(2, 0, 8), -1},
        {"flat", [](double) { return 40.0; }, every(5, 0, 120), -1},
        {"falling", [](double m) { return 60 - m / 12; }, every(5, 0, 120), -1},
        {"limit after the reset", rates({{1e9, 12}}), every(5, 0, 240), -1},
        {"last fetch 70 minutes old", climb, every(5, 0, 120), 190},
        {"no reset time", climb, every(5, 0, 120), -1, true},
        {"at the limit", rates({{1e9, 50}}), every(5, 0, 120), -1},
        // 98 % at minute 140, due at 143, asked after the reset at 150.
        {"the window has reset", rates({{1e9, 42}}), every(5, 0, 140), 155, false, 150},
        {"nothing recorded", climb, {}, 60},
        {"only samples after now", climb, every(5, 60, 120), 30},
        // A file holding the lowest double before 99 %: a rise no finite
        // rate measures, which would put the limit at the newest sample.
        {"a rise beyond any finite rate", [](double m) { return m < 10 ? -std::numeric_limits<double>::max() : 99.0; },
         every(5, 0, 25), -1},
    };
    for (const row& r : rows) {
        recording rec(t0, r.resetMinute);
        rec.take(r.p, r.minutes);
        if (r.noReset)
            for (sample& s : rec.hist) s.sReset = zeroTime();
        const timept now = r.nowMinute < 0 ? rec.last() : rec.at(r.nowMinute);
        EXPECT_FALSE(paceForecast(rec.hist, limitWindow::session, now)) << r.name;
    }
}

// Reset times further ahead than the window lasts (a clock running slow at
// the start of a window, a server rounding its resets up, a reset years
// away): the window is its samples of that reset, none of which may lie
// within a window's length of the reset, not even the newest. Its pace and
// moment come out as for any window; its start is taken as no later than
// its oldest sample.
TEST(PaceForecast, ResetBeyondTheWindowsLength) {
    scopedTZ tz("Europe/Berlin");
    const timept t0 = localAt(2025, 3, 10, 9, 0);
    constexpr int64_t hour = 60, day = 24 * hour, week = 7 * day;
    struct row {
        const char* name;
        limitWindow w;
        int64_t resetMin;  // after the first sample; -1: the last second the history file holds
        double perHour;    // the rise, in whole percent as reported
        double step, until;
        double rate;       // 0: no forecast
        double atMin;      // the moment, for a forecast
    } rows[] = {
        {"session: the first fetch, 5 h 30 min before its reset", limitWindow::session, 330, 25, 1, 0, 0, 0},
        {"session: 18 minutes of record, reset 5 h 30 min ahead", limitWindow::session, 330, 25, 2, 18, 0, 0},
        {"session: reset an hour beyond", limitWindow::session, 360, 25, 2, 40, 25, 240},
        {"session: reset a day beyond", limitWindow::session, 300 + day, 25, 2, 60, 25, 240},
        {"session: reset at the end of what the file holds", limitWindow::session, -1, 25, 2, 60, 25, 240},
        {"week: the first fetch, 7 days and 2 hours before its reset", limitWindow::week, week + 2 * hour, 1, 1, 0, 0,
         0},
        {"week: reset a day beyond", limitWindow::week, week + day, 1, 15, 20 * hour, 1, 100 * hour},
    };
    for (const row& r : rows) {
        const timept reset = r.resetMin < 0 ? unixLocal(int64_t(1e12) - 1) : addSeconds(t0, r.resetMin * 60);
        std::vector<sample> h;
        for (double m : every(r.step, 0, r.until)) {
            sample s;
            s.t = addSeconds(t0, int64_t(m * 60));
            const double pct = std::round(r.perHour * m / 60);
            (r.w == limitWindow::session ? s.sess : s.week) = pct;
            (r.w == limitWindow::session ? s.sReset : s.wReset) = reset;
            h.push_back(s);
        }
        std::optional<forecast> f = paceForecast(h, r.w, h.back().t);
        if (r.rate == 0) {
            EXPECT_FALSE(f) << r.name;
            continue;
        }
        ASSERT_TRUE(f) << r.name;
        EXPECT_NEAR(f->rate, r.rate, r.rate * 0.05) << r.name;
        EXPECT_NEAR(double(f->at.us - t0.us) / usPerSec / 60, r.atMin, r.atMin * 0.05) << r.name;
        EXPECT_EQ(f->resets, reset) << r.name;
    }
}

// A forecast already due when asked is due now; a fetch older than the
// span no longer speaks for the pace.
TEST(PaceForecast, DueForecastIsNowNotThePast) {
    scopedTZ tz("Europe/Berlin");
    recording rec(localAt(2025, 3, 10, 9, 0));
    rec.take(rates({{1e9, 40}}), every(5, 0, 140));  // 93 % at minute 140, 100 % at 150
    std::optional<forecast> f = paceForecast(rec.hist, limitWindow::session, rec.at(160));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->at, rec.at(160));
}

// The week: its own fields and reset time, and spans scaled to its length,
// so six hours of record are too short for it while enough for a session.
TEST(PaceForecast, WeekOnItsOwnScale) {
    scopedTZ tz("Europe/Berlin");
    const timept t0 = localAt(2025, 3, 10, 0, 0);
    const timept wReset = addDays(t0, 7), sReset = addSeconds(t0, 50 * 3600);
    auto record = [&](double hoursLong) {
        std::vector<sample> h;
        for (double m = 0; m <= hoursLong * 60; m += 15) {
            sample s;
            s.t = addSeconds(t0, int64_t(m * 60));
            s.week = std::round(m / 60);      // 1 point an hour
            s.sess = 10;
            s.sReset = sReset;
            s.wReset = wReset;
            h.push_back(s);
        }
        return h;
    };
    const std::vector<sample> twoDays = record(48);
    std::optional<forecast> w = paceForecast(twoDays, limitWindow::week, twoDays.back().t);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->resets, wReset);
    EXPECT_NEAR(w->rate, 1, 0.05);
    EXPECT_NEAR(double(w->at.us - t0.us) / usPerSec / 3600, 100, 2);
    // The session of the same samples stands still.
    EXPECT_FALSE(paceForecast(twoDays, limitWindow::session, twoDays.back().t));

    const std::vector<sample> sixHours = record(6);
    EXPECT_FALSE(paceForecast(sixHours, limitWindow::week, sixHours.back().t));
}

// Work from Tuesday to Friday, then a weekend without any: on Sunday
// evening the pace of the last day alone would be flat, the week's average
// still reaches the limit on Monday.
TEST(PaceForecast, WeekKeepsItsForecastOverTheWeekend) {
    scopedTZ tz("Europe/Berlin");
    const timept begun = localAt(2025, 3, 11, 0, 0);  // a Tuesday
    const timept reset = addDays(begun, 7);
    std::vector<sample> h;
    for (timept t = addSeconds(begun, 8 * 3600); t < localAt(2025, 3, 16, 20, 0); t = addSeconds(t, 600)) {
        const std::tm tm = localTm(t);
        const double workday = std::min(dayNumber(tm) - dayNumber(localTm(begun)), int64_t(4));
        sample s;
        s.t = t;
        // 22 points per working day, from 9 to 17.
        s.week = std::floor(22 * (workday + (workday < 4 ? std::clamp((tm.tm_hour - 9) / 8.0, 0.0, 1.0) : 0)));
        s.wReset = reset;
        s.sReset = addDays(reset, 1);
        h.push_back(s);
    }
    ASSERT_EQ(h.back().week, 88);
    std::optional<forecast> f = paceForecast(h, limitWindow::week, h.back().t);
    ASSERT_TRUE(f);
    EXPECT_EQ(paceLimitText(*f, h.back().t), "Limit voraussichtlich morgen");
    EXPECT_GE(f->rate, 88 / pacesim::hoursBetween(begun, h.back().t) - 1e-9);  // at least the average
}

// A heavy Monday and Tuesday, then slow work at half a point an hour from
// Tuesday evening through Wednesday: the latest pace falls to half the
// week's average, and the week keeps its average, where a session that
// slows down would follow its latest pace. At the average the limit comes
// on Thursday, at the latest pace only on Saturday.
TEST(PaceForecast, WeekKeepsItsAverageOnASlowDay) {
    scopedTZ tz("Europe/Berlin");
    const timept monday = localAt(2025, 3, 10, 0, 0);
    auto pctAt = [](double h) {  // hours since Monday 00:00
        const double heavy = 30 * (std::clamp((h - 9) / 8, 0.0, 1.0) + std::clamp((h - 33) / 8, 0.0, 1.0));
        return std::floor(heavy + std::max(0.0, h - 41) / 2);
    };
    std::vector<sample> h;
    for (int m = 0; m <= 68 * 60; m += 10) {  // to Wednesday 20:00
        sample s;
        s.t = addSeconds(monday, int64_t(m) * 60);
        s.week = pctAt(m / 60.0);
        s.wReset = addDays(monday, 7);
        h.push_back(s);
    }
    ASSERT_EQ(h.back().week, 73);
    std::optional<forecast> f = paceForecast(h, limitWindow::week, h.back().t);
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->rate, 73.0 / 68, 1e-9);
    EXPECT_EQ(paceLimitText(*f, h.back().t), "Limit voraussichtlich morgen");
}

TEST(AtText, TodayTomorrowAndLater) {
    scopedTZ tz("Europe/Berlin");
    const timept now = localAt(2025, 3, 10, 14, 0);  // a Monday
    EXPECT_EQ(atText(localAt(2025, 3, 10, 15, 40), now), "um 15:40");
    EXPECT_EQ(atText(localAt(2025, 3, 11, 0, 40), now), "morgen um 00:40");
    EXPECT_EQ(atText(localAt(2025, 3, 13, 9, 5), now), "am Do 13.03. um 09:05");
}

// The session's moment to the minute, the week's to the day, whatever the
// clock time; the margin before the reset likewise.
TEST(PaceText, SessionToTheMinuteWeekToTheDay) {
    scopedTZ tz("Europe/Berlin");
    const timept now = localAt(2025, 3, 10, 14, 0);  // a Monday
    const struct {
        limitWindow w;
        timept at, resets;
        const char* when;
        const char* margin;
    } rows[] = {
        {limitWindow::session, localAt(2025, 3, 10, 15, 40), localAt(2025, 3, 10, 16, 23), "Limit um 15:40", "43 Min."},
        {limitWindow::week, now, localAt(2025, 3, 10, 20, 0), "Limit voraussichtlich heute", "weniger als einen Tag"},
        {limitWindow::week, localAt(2025, 3, 10, 23, 59), localAt(2025, 3, 12, 9, 0), "Limit voraussichtlich heute",
         "etwa einen Tag"},
        {limitWindow::week, localAt(2025, 3, 11, 0, 10), localAt(2025, 3, 14, 9, 0), "Limit voraussichtlich morgen",
         "etwa 3 Tage"},
        {limitWindow::week, localAt(2025, 3, 13, 9, 5), localAt(2025, 3, 14, 9, 0), "Limit voraussichtlich am Donnerstag",
         "etwa einen Tag"},
        {limitWindow::week, localAt(2025, 3, 16, 11, 0), localAt(2025, 3, 17, 9, 0), "Limit voraussichtlich am Sonntag",
         "etwa einen Tag"},
    };
    for (const auto& r : rows) {
        const forecast f{1, r.at, r.resets, r.w};
        EXPECT_EQ(paceLimitText(f, now), r.when) << r.when;
        EXPECT_EQ(paceMarginText(f), r.margin) << r.when;
    }
}

TEST(AtText, EnglishWithEitherClock) {
    scopedTZ tz("Europe/Berlin");
    const timept now = localAt(2025, 3, 10, 14, 0);  // a Monday
    const struct {
        timept t;
        usGB text;
    } rows[] = {
        {localAt(2025, 3, 10, 15, 40), {"at 3:40 PM", "at 15:40"}},
        {localAt(2025, 3, 11, 0, 40), {"tomorrow at 12:40 AM", "tomorrow at 00:40"}},
        {localAt(2025, 3, 13, 9, 5), {"on Thu 3/13 at 9:05 AM", "on Thu 13/03 at 09:05"}},
    };
    for (const auto& r : rows) EXPECT_EQ(inEnglish([&] { return atText(r.t, now); }), r.text);
}

TEST(PaceText, English) {
    scopedTZ tz("Europe/Berlin");
    scopedStyle en(enUS);
    const timept now = localAt(2025, 3, 10, 14, 0);  // a Monday
    const struct {
        limitWindow w;
        timept at, resets;
        const char* when;
        const char* margin;
    } rows[] = {
        {limitWindow::session, localAt(2025, 3, 10, 15, 40), localAt(2025, 3, 10, 16, 23), "the limit is reached at 3:40 PM", "43 min"},
        {limitWindow::week, now, localAt(2025, 3, 10, 20, 0), "the limit is expected today", "less than a day"},
        {limitWindow::week, localAt(2025, 3, 11, 0, 10), localAt(2025, 3, 14, 9, 0), "the limit is expected tomorrow",
         "about 3 days"},
        {limitWindow::week, localAt(2025, 3, 13, 9, 5), localAt(2025, 3, 14, 9, 0), "the limit is expected on Thursday",
         "about a day"},
    };
    for (const auto& r : rows) {
        const forecast f{1, r.at, r.resets, r.w};
        EXPECT_EQ(paceLimitText(f, now), r.when) << r.when;
        EXPECT_EQ(paceMarginText(f), r.margin) << r.when;
    }
}

}  // namespace
