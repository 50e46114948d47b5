// The pace forecast: the chosen method against four rivals on recorded-looking
// windows (integer percentages, fetches every 2 to 15 minutes, idle
// stretches, long-task steps, a gap, a fresh reset), the cases that give no
// forecast, the weekly window on its own scale, and the texts of a moment.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <sstream>
#include <vector>

#include "analysis.h"
#include "forecast.h"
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

// ================================================================ rival methods

// The current window's samples of a recording, as every method sees them.
std::vector<sample> windowOf(const recording& r) {
    std::vector<sample> w;
    for (const sample& s : r.hist)
        if (sameWindow(s.sReset, r.reset)) w.push_back(s);
    return w;
}

double hours(const timept& a, const timept& b) { return double(b.us - a.us) / usPerSec / 3600; }

// Points per hour since the window's first sample.
double sinceFirst(const std::vector<sample>& w) { return (w.back().sess - w.front().sess) / hours(w.front().t, w.back().t); }

// Points per hour over the last 20 minutes, the value at their start
// interpolated between the samples around it.
double lastMinutes(const std::vector<sample>& w) {
    const timept from = addSeconds(w.back().t, -20 * 60);
    if (!(w.front().t < from)) return sinceFirst(w);
    for (size_t i = 1; i < w.size(); ++i)
        if (!(w[i].t < from)) {
            const double f = hours(w[i - 1].t, from) / hours(w[i - 1].t, w[i].t);
            const double v = w[i - 1].sess + f * (w[i].sess - w[i - 1].sess);
            return (w.back().sess - v) / hours(from, w.back().t);
        }
    return 0;
}

// The slopes between samples, each moment of the last hour weighted by a
// linear fade from 1 at the newest sample to 0 an hour before it.
double linearFade(const std::vector<sample>& w) {
    auto faded = [](double x) {
        const double m = std::min(x, 1.0);
        return m - m * m / 2;
    };
    double num = 0, den = 0;
    for (size_t i = 1; i < w.size(); ++i) {
        const double a = hours(w[i - 1].t, w.back().t), b = hours(w[i].t, w.back().t);
        const double wt = faded(a) - faded(b), dt = a - b;
        if (dt > 0 && wt > 0) num += wt * (w[i].sess - w[i - 1].sess) / dt, den += wt;
    }
    return den > 0 ? num / den : 0;
}

// Slopes weighted by exponential decay with a half-life of 30 minutes.
double expRate(const std::vector<sample>& w) {
    const double k = std::log(2) / 0.5;
    double num = 0, den = 0;
    for (size_t i = 1; i < w.size(); ++i) {
        const double a = hours(w[i - 1].t, w.back().t), b = hours(w[i].t, w.back().t);
        const double wt = std::exp(-k * b) - std::exp(-k * a), dt = a - b;
        if (dt > 0) num += wt * (w[i].sess - w[i - 1].sess) / dt, den += wt;
    }
    return den > 0 ? num / den : 0;
}

// A least-squares line through the samples, weighted by exponential decay
// with a half-life of an hour.
double expFit(const std::vector<sample>& w) {
    const double k = std::log(2);
    double W = 0, X = 0, Y = 0, XX = 0, XY = 0;
    for (const sample& s : w) {
        const double x = -hours(s.t, w.back().t), wt = std::exp(k * x);
        W += wt, X += wt * x, Y += wt * s.sess, XX += wt * x * x, XY += wt * x * s.sess;
    }
    const double d = W * XX - X * X;
    return d != 0 ? (W * XY - X * Y) / d : 0;
}

struct method {
    const char* name;
    std::function<double(const recording&)> limitMinute;  // 1e9: none before the reset
};

double minuteOf(const recording& r, const timept& t) { return hours(r.start, t) * 60; }

method rival(const char* name, double (*rate)(const std::vector<sample>&)) {
    return {name, [rate](const recording& r) {
                std::vector<sample> w = windowOf(r);
                const double v = rate(w);
                if (v <= 0) return 1e9;
                const double m = minuteOf(r, w.back().t) + (100 - w.back().sess) / v * 60;
                return m < 300 ? m : 1e9;
            }};
}

const method chosen{"last 45 minutes (chosen)", [](const recording& r) {
                        std::optional<forecast> f = paceForecast(r.hist, limitWindow::session, r.last());
                        return f ? minuteOf(r, f->at) : 1e9;
                    }};

// ================================================================ comparison

TEST(PaceMethods, ChosenSpanMissesLeastOverall) {
    scopedTZ tz("Europe/Berlin");
    const std::vector<method> methods = {chosen, rival("since first sample", sinceFirst),
                                         rival("last 20 minutes", lastMinutes), rival("exponential rate", expRate),
                                         rival("exponential fit", expFit), rival("linear fade", linearFade)};
    const std::vector<pacedCase> cases = pacedCases();
    // Minutes by which each method misses the true moment of the limit.
    std::vector<std::vector<double>> err(methods.size());
    std::ostringstream table;
    for (size_t i = 0; i < methods.size(); ++i) {
        table << "\n" << methods[i].name << ":";
        for (const pacedCase& c : cases) {
            // Asked after every fetch of the last 40 minutes, as the window shows it.
            double sum = 0;
            int n = 0;
            const double from = std::max(minuteOf(c.rec, c.rec.last()) - 40, 20.0);
            for (recording r = c.rec; minuteOf(r, r.last()) >= from; r.hist.pop_back()) {
                // No forecast counts as "not before the reset".
                sum += std::abs(std::min(methods[i].limitMinute(r), 300.0) - c.truth);
                ++n;
            }
            err[i].push_back(sum / n);
            table << " " << c.name << " " << std::lround(err[i].back());
        }
    }
    // The chosen method misses least over all fixtures, and on none by more
    // than a quarter of an hour beyond the best of the five: a 20-minute span
    // sees the burst sooner but pays for it on the steps.
    auto total = [](const std::vector<double>& e) { return std::accumulate(e.begin(), e.end(), 0.0); };
    for (size_t i = 1; i < methods.size(); ++i) EXPECT_LT(total(err[0]), total(err[i])) << methods[i].name << table.str();
    for (size_t k = 0; k < cases.size(); ++k) {
        double best = err[0][k];
        for (const auto& e : err) best = std::min(best, e[k]);
        EXPECT_LE(err[0][k], best + 15) << cases[k].name << table.str();
    }
}

}  // namespace

// ================================================================ the forecast

namespace {

// At the end of each fixture the forecast is near the true moment and
// names the window's reset.
TEST(PaceForecast, FixturesAtTheirLastFetch) {
    scopedTZ tz("Europe/Berlin");
    for (const pacedCase& c : pacedCases()) {
        std::optional<forecast> f = paceForecast(c.rec.hist, limitWindow::session, c.rec.last());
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

TEST(AtText, TodayTomorrowAndLater) {
    scopedTZ tz("Europe/Berlin");
    const timept now = localAt(2025, 3, 10, 14, 0);  // a Monday
    EXPECT_EQ(atText(localAt(2025, 3, 10, 15, 40), now), "um 15:40");
    EXPECT_EQ(atText(localAt(2025, 3, 11, 0, 40), now), "morgen um 00:40");
    EXPECT_EQ(atText(localAt(2025, 3, 13, 9, 5), now), "am Do 13.03. um 09:05");
}

}  // namespace
