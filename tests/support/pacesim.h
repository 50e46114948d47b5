// Seeded simulations of how a usage window fills, for judging the pace
// forecast on the rhythms it meets: steady work, bursts with breaks, a heavy
// start that tapers off, a late speed-up, weeks worked on weekdays only; each
// fetched every 2 or every 10 minutes. Also the two simple rivals the
// forecast has to beat, and the measures a user feels: is there a forecast
// when the limit does come, is there none when it does not, does a shown
// forecast survive a break, how early does it warn, how much does it jump.
// Deterministic: an own generator, no std distributions (their output
// differs between library versions).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "analysis.h"
#include "forecast.h"

namespace pacesim {

// splitmix64: small, fast and the same everywhere.
struct rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double uni(double a, double b) { return a + (b - a) * double(next() >> 11) * 0x1.0p-53; }
};

// ================================================================ windows

struct simWindow {
    limitWindow w = limitWindow::session;
    std::vector<sample> hist;  // fetched until the limit or the reset, after the window before if any
    size_t from = 0;           // the window's first sample in hist
    timept start, reset;
    double limitMin = -1;                            // minute of the window at which 100 % came; -1: never
    std::vector<std::pair<double, double>> breaks;   // idle stretches of 30 minutes and more, in minutes
    double minuteOf(const timept& t) const { return double(t.us - start.us) / usPerSec / 60; }
    bool reaches() const { return limitMin >= 0; }
};

constexpr int sessionMin = 300, weekMin = 7 * 24 * 60;

// Fetches every `step` minutes (from a random phase) of a window whose use
// per minute is perMin (percentage points), the values in whole percent as
// the usage endpoint reports them; a window before the one judged is
// fetched to its reset.
inline simWindow sampled(limitWindow w, const std::vector<double>& perMin, double step, rng& r, timept start,
                         bool toReset = false) {
    simWindow s;
    s.w = w;
    s.start = start;
    s.reset = addSeconds(start, int64_t(perMin.size()) * 60);
    std::vector<double> cum(perMin.size() + 1, 0.0);
    for (size_t m = 0; m < perMin.size(); ++m) cum[m + 1] = cum[m] + perMin[m];
    auto at = [&](double m) {
        const size_t i = std::min(size_t(m), perMin.size() - 1);
        return cum[i] + (m - double(i)) * perMin[i];
    };
    for (size_t m = 0; m < perMin.size() && !s.reaches(); ++m)
        if (cum[m + 1] >= 100) s.limitMin = double(m) + (100 - cum[m]) / perMin[m];
    const double end = s.reaches() && !toReset ? s.limitMin : double(perMin.size());
    for (double m = r.uni(0, step); m < end; m += step) {
        sample x;
        x.t = addSeconds(start, int64_t(std::llround(m * 60)));
        const double v = std::min(99.0, std::floor(at(m)));
        (w == limitWindow::session ? x.sess : x.week) = v;
        (w == limitWindow::session ? x.sReset : x.wReset) = s.reset;
        // The other window is not under test: known, far off and flat.
        (w == limitWindow::session ? x.wReset : x.sReset) = addDays(start, 30);
        s.hist.push_back(x);
    }
    return s;
}

// Points per minute from points per hour over [from, to), with the jitter of
// real work: each minute between half and one and a half times the rate.
inline void work(std::vector<double>& perMin, double from, double to, double perHour, rng& r) {
    for (size_t m = size_t(std::max(0.0, from)); m < perMin.size() && double(m) < to; ++m)
        perMin[m] += perHour / 60 * r.uni(0.5, 1.5);
}

enum class rhythm { steady, bursty, taper, speedUp, weekdays };

// One window of a rhythm; the rates are chosen so that some windows reach
// the limit and some do not.
inline simWindow simulate(rhythm k, double step, rng& r, timept start) {
    if (k == rhythm::weekdays) {
        // Work from about 9 to 17 on weekdays, lunch at 12, an hour now and
        // then left out; the window starts at any hour of any day, and the
        // history holds the week before it, worked alike.
        std::vector<double> perMin(2 * weekMin, 0.0);
        const double weekly = r.uni(70, 170), offset = r.uni(0, weekMin);  // minutes since a Monday 00:00
        for (int day = 0; day < 22; ++day) {
            if (day % 7 >= 5) continue;
            const double from = r.uni(8, 10), to = r.uni(16, 19), busy = r.uni(0.6, 1.4);
            for (double h = from; h < to; h += 1) {
                if (h >= 12 && h < 13) continue;
                if (r.uni(0, 1) < 0.2) continue;
                const double m0 = day * 1440 + h * 60 - offset;
                work(perMin, m0, std::min(m0 + 60, day * 1440 + to * 60 - offset), weekly / 36 * busy, r);
            }
        }
        const std::vector<double> before(perMin.begin(), perMin.begin() + weekMin), now(perMin.begin() + weekMin, perMin.end());
        simWindow prev = sampled(limitWindow::week, before, step, r, addDays(start, -7), true);
        simWindow s = sampled(limitWindow::week, now, step, r, start);
        s.from = prev.hist.size();
        s.hist.insert(s.hist.begin(), prev.hist.begin(), prev.hist.end());
        return s;
    }
    std::vector<double> perMin(sessionMin, 0.0);
    std::vector<std::pair<double, double>> breaks;
    switch (k) {
    case rhythm::steady: work(perMin, 0, sessionMin, r.uni(14, 30), r); break;
    case rhythm::bursty:
        for (double t = 0; t < sessionMin;) {
            const double burst = r.uni(8, 40), pause = r.uni(3, 90);
            work(perMin, t, t + burst, r.uni(35, 75), r);
            if (pause >= 30 && t + burst < sessionMin) breaks.push_back({t + burst, t + burst + pause});
            t += burst + pause;
        }
        break;
    case rhythm::taper: {
        const double heavy = r.uni(30, 80);
        work(perMin, 0, heavy, r.uni(45, 70), r);
        work(perMin, heavy, sessionMin, r.uni(2, 10), r);
        break;
    }
    case rhythm::speedUp: {
        const double slow = r.uni(110, 200);
        work(perMin, 0, slow, r.uni(4, 12), r);
        work(perMin, slow, sessionMin, r.uni(40, 80), r);
        break;
    }
    case rhythm::weekdays: break;
    }
    simWindow s = sampled(limitWindow::session, perMin, step, r, start);
    s.breaks = breaks;
    return s;
}

// ================================================================ methods

// A forecast method: when 100 % comes, or none, from the samples up to a fetch.
using method = std::function<std::optional<timept>(std::span<const sample>, limitWindow, const timept& now)>;

inline method chosen() {
    return [](std::span<const sample> h, limitWindow w, const timept& now) -> std::optional<timept> {
        if (auto f = paceForecast(h, w, now)) return f->at;
        return std::nullopt;
    };
}

inline double hoursBetween(const timept& a, const timept& b) { return double(b.us - a.us) / usPerSec / 3600; }
inline double pctOf(const sample& s, limitWindow w) { return w == limitWindow::session ? s.sess : s.week; }
inline timept resetOf(const sample& s, limitWindow w) { return w == limitWindow::session ? s.sReset : s.wReset; }
inline double lengthHours(limitWindow w) { return w == limitWindow::session ? 5 : 168; }

// A rival from its rate (points per hour) over the window's samples, held
// to the forecast's own conditions: three samples over a fifteenth of the
// window, a known reset not yet come, and the limit before it.
inline method rival(double (*rate)(std::span<const sample>, limitWindow)) {
    return [rate](std::span<const sample> all, limitWindow w, const timept&) -> std::optional<timept> {
        size_t first = all.size() - 1;
        while (first > 0 && resetOf(all[first - 1], w) == resetOf(all.back(), w)) --first;
        const std::span<const sample> h = all.subspan(first);
        if (h.size() < 3 || hoursBetween(h.front().t, h.back().t) < lengthHours(w) / 15) return std::nullopt;
        const sample& last = h.back();
        const double v = rate(h, w);
        if (v <= 0 || pctOf(last, w) >= limitPct) return std::nullopt;
        const timept at = addSeconds(last.t, int64_t((100 - pctOf(last, w)) / v * 3600));
        if (!(at < resetOf(last, w))) return std::nullopt;
        return at;
    };
}

// The average since the window began, when it stood at 0.
inline double sinceStart(std::span<const sample> h, limitWindow w) {
    const timept begun = addSeconds(resetOf(h.back(), w), -int64_t(lengthHours(w) * 3600));
    return pctOf(h.back(), w) / hoursBetween(begun, h.back().t);
}

// The slopes between samples weighted by exponential decay, the half-life a
// tenth of the window (30 minutes of a session, 16.8 hours of a week).
inline double exponential(std::span<const sample> h, limitWindow w) {
    const double k = std::log(2) / (lengthHours(w) / 10);
    double num = 0, den = 0;
    for (size_t i = h.size() - 1; i > 0; --i) {
        const double a = hoursBetween(h[i - 1].t, h.back().t), b = hoursBetween(h[i].t, h.back().t);
        if (k * b > 12) break;  // the rest weighs nothing
        const double wt = std::exp(-k * b) - std::exp(-k * a), dt = a - b;
        if (dt > 0) num += wt * (pctOf(h[i], w) - pctOf(h[i - 1], w)) / dt, den += wt;
    }
    return den > 0 ? num / den : 0;
}

// ================================================================ measures

struct measures {
    double shown = 0;     // fetches from 50 % on with a forecast, in windows that reach the limit
    double alarms = 0;    // fetches from 50 % on with a forecast, in windows that do not
    double vanished = 0;  // windows reaching the limit in whose last 15 % before it a shown forecast went away
    double survived = 1;  // breaks of 30 minutes and more, begun with a forecast shown, that kept it throughout
    double warnMin = 0;   // median minutes between the start of the unbroken forecast and the limit
    double jumpMin = 0;   // 90th percentile of the change of the moment between fetches, minutes
    double missMin = 0;   // median minutes by which a shown moment misses the limit, in windows that reach it
};

inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1))];
}

// Each window asked at every `every`-th fetch, as the tooltip and the
// notifications would ask.
inline measures judge(const method& m, const std::vector<simWindow>& ws, int every = 1) {
    int shownN = 0, shownD = 0, alarmN = 0, alarmD = 0, vanishN = 0, vanishD = 0, surviveN = 0, surviveD = 0;
    std::vector<double> warns, jumps, misses;
    for (const simWindow& s : ws) {
        const double lateMin = lengthHours(s.w) * 60 * 0.15;
        std::vector<std::pair<double, std::optional<double>>> asked;  // minute, forecast minute
        for (size_t i = s.from; i < s.hist.size(); i += size_t(every)) {
            const std::optional<timept> at = m(std::span(s.hist).first(i + 1), s.w, s.hist[i].t);
            asked.push_back({s.minuteOf(s.hist[i].t), at ? std::optional(s.minuteOf(*at)) : std::nullopt});
            if (pctOf(s.hist[i], s.w) < 50) continue;
            (s.reaches() ? shownD : alarmD)++;
            if (at) (s.reaches() ? shownN : alarmN)++;
        }
        for (size_t i = 1; i < asked.size(); ++i)
            if (asked[i].second && asked[i - 1].second) jumps.push_back(std::abs(*asked[i].second - *asked[i - 1].second));
        if (!s.reaches()) continue;
        for (const auto& [min, at] : asked)
            if (at) misses.push_back(std::abs(*at - s.limitMin));
        bool seen = false, gone = false;
        double runFrom = s.limitMin;
        for (const auto& [min, at] : asked) {
            if (min >= s.limitMin - lateMin) seen = seen || at, gone = gone || (seen && !at);
            runFrom = at ? std::min(runFrom, min) : s.limitMin;
        }
        ++vanishD;
        vanishN += gone;
        warns.push_back(s.limitMin - runFrom);
        for (const auto& [from, to] : s.breaks) {
            if (to >= s.limitMin) continue;
            bool began = false, kept = true;
            for (const auto& [min, at] : asked) {
                if (min < from || min > to) continue;
                if (!began && !at) break;
                began = true;
                kept = kept && at;
            }
            if (!began) continue;
            ++surviveD;
            surviveN += kept;
        }
    }
    auto share = [](int n, int d, double none) { return d ? double(n) / d : none; };
    return {share(shownN, shownD, 1), share(alarmN, alarmD, 0), share(vanishN, vanishD, 0),
            share(surviveN, surviveD, 1), quantile(warns, 0.5), quantile(jumps, 0.9), quantile(misses, 0.5)};
}

}  // namespace pacesim
