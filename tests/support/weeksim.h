// Seeded months of a simulated user, for judging the week's forecast: four
// earlier weeks of the same user fetched to their resets, then the week
// judged, fetched to its limit or its reset. Five kinds of user: weekday
// office hours, evenings and weekends only, round the clock, office hours
// on a PC that is off at nights and weekends (no fetches then), and office
// hours with a judged week heavier than the ones before. Each day varies
// (start, end, how busy, hours left out), and so does each week's demand,
// so that some weeks reach the limit and some do not. The measures: recall,
// false alarms, the error of the shown moment and the share of moments
// inside the user's hours, for any forecast method.
#pragma once
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pacesim.h"

namespace weeksim {

using pacesim::rng;

enum class user { office, evenings, roundTheClock, pcOff, heavierWeek };

struct kindRow {
    user kind;
    const char* name;
    bool regular;  // a rhythm the earlier weeks show; the heavier week breaks it
};
inline constexpr kindRow kinds[] = {
    {user::office, "office hours", true},         {user::evenings, "evenings + weekends", true},
    {user::roundTheClock, "round the clock", true}, {user::pcOff, "PC off at weekends", true},
    {user::heavierWeek, "heavier week", false},
};

// The hours the kind ever works in, Monday = 0.
inline bool works(user u, int wd, int h) {
    switch (u) {
    case user::evenings: return wd >= 5 ? h >= 9 : h >= 18;
    case user::roundTheClock: return true;
    default: return wd < 5 && h >= 8 && h < 19;
    }
}

// Whether the kind's PC runs at a local time: the program fetches only then.
inline bool pcOn(user u, const std::tm& tm) {
    if (u != user::pcOff) return true;
    const double h = tm.tm_hour + tm.tm_min / 60.0;
    return weekdayMon0(tm) < 5 && h >= 7.5 && h < 19.5;
}

// One day's plan: worked hours [from, to) with a lunch hour left out, and
// how busy the day is.
struct dayPlan {
    double from = 0, to = 0, busy = 1;
};

inline dayPlan planOf(user u, int wd, rng& r) {
    dayPlan d{0, 0, r.uni(0.7, 1.3)};
    switch (u) {
    case user::evenings:
        if (wd >= 5) d.from = r.uni(9, 11), d.to = r.uni(17, 23.5);
        else d.from = r.uni(18, 19.5), d.to = r.uni(21.5, 23.9);
        break;
    case user::roundTheClock: d.from = 0, d.to = 24, d.busy = r.uni(0.85, 1.15); break;
    default:
        if (wd < 5) d.from = r.uni(8, 9.5), d.to = r.uni(16.5, 18.9);
    }
    return d;
}

struct month {
    user kind = user::office;
    std::vector<sample> hist;  // the earlier weeks, then the judged one
    size_t from = 0;           // its first sample
    timept start, reset;       // of the judged week
    double limitMin = -1;      // minute of it at which 100 % came; -1: never
    bool reaches() const { return limitMin >= 0; }
};

constexpr int weekMin = pacesim::weekMin;

// A month whose judged week starts at start (a whole hour): the use per
// minute of five weeks, each week scaled to its demand, then each window
// fetched every step minutes while the PC runs.
inline month simulate(user u, double step, rng& r, timept start) {
    const timept first = addDays(start, -28);
    std::vector<double> perMin(5 * weekMin, 0.0);
    int64_t planDay = -1;
    dayPlan plan;
    for (int hour = 0; hour < 5 * 7 * 24; ++hour) {
        const std::tm tm = localTm(addSeconds(first, int64_t(hour) * 3600));
        if (dayNumber(tm) != planDay) planDay = dayNumber(tm), plan = planOf(u, weekdayMon0(tm), r);
        const double h = tm.tm_hour;
        if (h + 1 <= plan.from || h >= plan.to || !works(u, weekdayMon0(tm), tm.tm_hour)) continue;
        if (u != user::roundTheClock && ((h >= 12 && h < 13) || r.uni(0, 1) < 0.15)) continue;
        // Round the clock: more by day than by night, never none.
        const double shape = u == user::roundTheClock ? 0.7 + 0.3 * std::sin((h - 8) / 24 * 2 * M_PI) : 1;
        const double m0 = hour * 60.0;
        pacesim::work(perMin, std::max(m0, m0 + (plan.from - h) * 60), std::min(m0 + 60, m0 + (plan.to - h) * 60),
                      plan.busy * shape, r);
    }
    // Each week's demand in points; the heavier week asks 1.5 to 2.2 times
    // that of the weeks before.
    const double usual = u == user::heavierWeek ? r.uni(50, 80) : r.uni(70, 150);
    month m;
    m.kind = u;
    for (int w = 0; w < 5; ++w) {
        std::vector<double> week(perMin.begin() + w * weekMin, perMin.begin() + (w + 1) * weekMin);
        double sum = 0;
        for (double x : week) sum += x;
        const double demand = usual * (w == 4 && u == user::heavierWeek ? r.uni(1.5, 2.2) : r.uni(0.85, 1.15));
        for (double& x : week) x *= demand / sum;
        pacesim::simWindow s = pacesim::sampled(limitWindow::week, week, step, r, addDays(first, 7 * w), w < 4);
        if (w == 4) m.from = m.hist.size(), m.start = s.start, m.reset = s.reset, m.limitMin = s.limitMin;
        for (sample x : s.hist) {
            // A week at its limit reads 100 % until its reset.
            if (s.reaches() && s.minuteOf(x.t) >= s.limitMin) x.week = 100;
            if (pcOn(u, localTm(x.t))) m.hist.push_back(x);
        }
    }
    return m;
}

// A week forecast method: its moment, or none, from the samples up to a fetch.
using method = pacesim::method;

struct measures {
    double recall = 0;       // fetches from 50 % on with a forecast, in weeks that reach the limit
    double alarms = 0;       // the same in weeks that do not
    double errMedian = 0;    // hours by which a shown moment misses the limit, in weeks that reach it
    double errP90 = 0;
    double inHours = 1;      // shown moments within half an hour of an hour the user works
    int shown = 0;           // moments shown
};

inline bool insideHours(user u, const timept& t) {
    for (int d : {-1800, 0, 1800}) {
        const std::tm tm = localTm(addSeconds(t, d));
        if (works(u, weekdayMon0(tm), tm.tm_hour)) return true;
    }
    return false;
}

// Each month's judged week asked every `every` minutes of fetching (at the
// first fetch after each step), from 50 % on, as the tooltip would be read.
inline measures judge(const method& fc, const std::vector<month>& ms, double every) {
    int recallN = 0, recallD = 0, alarmN = 0, alarmD = 0, inside = 0;
    std::vector<double> errs;
    for (const month& m : ms) {
        double next = 0;
        for (size_t i = m.from; i < m.hist.size(); ++i) {
            const double min = double(m.hist[i].t.us - m.start.us) / usPerSec / 60;
            if (min < next || m.hist[i].week < 50) continue;
            next = min + every;
            const std::optional<timept> at = fc(std::span(m.hist).first(i + 1), limitWindow::week, m.hist[i].t);
            (m.reaches() ? recallD : alarmD)++;
            if (!at) continue;
            (m.reaches() ? recallN : alarmN)++;
            inside += insideHours(m.kind, *at);
            if (m.reaches()) errs.push_back(std::abs(double(at->us - m.start.us) / usPerSec / 60 - m.limitMin) / 60);
        }
    }
    auto share = [](int n, int d, double none) { return d ? double(n) / d : none; };
    const int shown = recallN + alarmN;
    return {share(recallN, recallD, 1), share(alarmN, alarmD, 0), pacesim::quantile(errs, 0.5),
            pacesim::quantile(errs, 0.9), share(inside, shown, 1), shown};
}

inline std::string row(const char* name, const measures& x) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "  %-9s recall %.2f  false alarms %.2f  error median %5.1f h  p90 %5.1f h  in hours %.2f",
                  name, x.recall, x.alarms, x.errMedian, x.errP90, x.inHours);
    return buf;
}

}  // namespace weeksim
