// The week's forecast judged on seeded months of five kinds of user
// (tests/support/weeksim.h) against today's pace and the plain average
// since the window began; the table is printed with every run, and the
// README quotes it. Built optimised, as sixty months of each kind at two
// fetch rates take a while; nothing here is timed.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "forecast.h"
#include "testutil.h"
#include "weeksim.h"

namespace {

using weeksim::measures;
using weeksim::user;

// The program's week forecast; counts how many of its moments are shown to
// the hour.
pacesim::method program(int& shown, int& toTheHour) {
    return [&](std::span<const sample> h, limitWindow, const timept& now) -> std::optional<timept> {
        const std::optional<forecast> f = weekForecast(h, now, weekRhythmOf(h, now));
        if (!f) return std::nullopt;
        ++shown;
        toTheHour += f->toTheHour;
        return f->at;
    };
}

pacesim::method todays() {
    return [](std::span<const sample> h, limitWindow, const timept& now) -> std::optional<timept> {
        if (auto f = paceForecast(h, limitWindow::week, now)) return f->at;
        return std::nullopt;
    };
}

struct evaluated {
    measures prog, today, average;
    double toTheHour;  // of the program's moments
};

// Months of one kind fetched every `step` minutes, the judged week starting
// at any hour of two weeks of March (some across the change to summer time),
// asked every hour.
evaluated evaluate(user k, double step, int months) {
    pacesim::rng r{uint64_t(int(k) * 7919 + int(step))};
    const timept base = localAt(2025, 3, 17, 0, 0);
    std::vector<weeksim::month> ms;
    for (int i = 0; i < months; ++i)
        ms.push_back(weeksim::simulate(k, step, r, addSeconds(base, int64_t(r.uni(0, 14 * 24)) * 3600)));
    int shown = 0, toTheHour = 0;
    const measures prog = weeksim::judge(program(shown, toTheHour), ms, 60);
    return {prog, weeksim::judge(todays(), ms, 60), weeksim::judge(pacesim::rival(pacesim::sinceStart), ms, 60),
            shown ? double(toTheHour) / shown : 0};
}

// Targets: within 8 hours (median) and 24 hours (90th percentile) for
// every regular rhythm, and for the heavier week no worse than today's
// pace; nine in ten moments inside the user's hours; as often shown
// before a limit and as rarely without one as the average.
TEST(WeekForecastEvaluation, FiveKindsOfUser) {
    scopedTZ tz("Europe/Berlin");
    std::ostringstream table;
    for (const weeksim::kindRow& kind : weeksim::kinds) {
        for (double step : {2.0, 10.0}) {
            const evaluated e = evaluate(kind.kind, step, 60);
            table << kind.name << ", every " << step << " min\n"
                  << weeksim::row("program", e.prog) << "  to the hour " << int(std::lround(e.toTheHour * 100)) << " %\n"
                  << weeksim::row("today", e.today) << "\n"
                  << weeksim::row("average", e.average) << "\n";
            const std::string where = std::string(kind.name) + " every " + std::to_string(int(step)) + " min";
            const measures &p = e.prog, &a = e.average;
            if (kind.regular) {
                EXPECT_LE(p.errMedian, 8) << where;
                EXPECT_LE(p.errP90, 24) << where;
            } else {
                EXPECT_LE(p.errMedian, e.today.errMedian) << where;
                EXPECT_LE(p.errP90, e.today.errP90) << where;
            }
            EXPECT_GE(p.inHours, 0.9) << where;
            // Where the user's week is flat (round the clock) the walk and
            // the average are the same estimate: level within the two
            // points by which sixty months vary.
            EXPECT_GE(p.recall, a.recall - 0.02) << where;
            EXPECT_LE(p.alarms, a.alarms + 0.02) << where;
            EXPECT_GT(p.shown, 100) << where;  // enough moments to judge by
        }
    }
    std::cout << table.str();
}

}  // namespace
