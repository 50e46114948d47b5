// The pace forecast over the samples of one usage window.
//
// The method, in three parts, each scaled to the window's length so that the
// week obeys the same rules as the session on its own scale:
// - the pace of the latest work: the rise over the newest 15 % of the
//   window's length of active time (45 minutes of a session), where a
//   stretch without any rise of 5 % of the length or more (15 minutes of a
//   session, 8.4 hours of a week: a break, a night, a weekend) is idle
//   time and left out;
// - thinned by the share of the window's record spent active, so that the
//   breaks to come are counted as the breaks so far were, and a break in
//   progress lowers the rate bit by bit instead of zeroing it;
// - never below the average since the window began, unless the latest work
//   of a session is itself slower than that average (a session tapering
//   off; a week's slow day is part of its rhythm).
//
// Chosen on seeded simulations (tests/support/pacesim.h): the pace of the
// last 45 minutes alone lost a shown forecast in most breaks of bursty
// work and, for the week, over every weekend; the average since the window
// began keeps it but misses a late speed-up and raises false alarms when a
// heavy start tapers off; an exponentially weighted rate sits between the
// two. This method matches the better of the two in each of those rhythms;
// the README lists the figures.
#include "forecast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis.h"
#include "lang.h"
#include "texts.h"

namespace {

constexpr int64_t hourSec = 3600;
constexpr int64_t slackSec = 10 * 60;  // reset times this close denote one window (sameWindow)
constexpr int minSamples = 3;

// Each window's length; the other spans follow from it. A session that
// slows down has usually finished its task, so its latest pace may undercut
// the average; a slow day of a week is one day of its rhythm, and the week
// never goes below its average.
struct windowRule {
    int64_t lengthSec;
    timept sample::*reset;
    double sample::*pct;
    bool slowdownCounts;
};
constexpr windowRule rules[] = {
    {5 * hourSec, &sample::sReset, &sample::sess, true},
    {7 * 24 * hourSec, &sample::wReset, &sample::week, false},
};

int64_t secBetween(const timept& a, const timept& b) { return (b.us - a.us) / usPerSec; }

// What a walk back over the window's samples finds.
struct activity {
    int n = 0;              // samples of the window
    int64_t recordSec = 0;  // from its oldest sample to its newest
    int64_t activeSec = 0;  // of that, outside idle stretches
    int64_t paceSec = 0;    // the newest active time the pace is read over
    double paceRise = 0;    // the rise within it
    bool paceFull = false;  // paceSec has reached its span at a rise
};

// Walks back from the newest sample by runs of equal values: a run that
// lasts the idle span or longer is idle, anything else active, and the
// step between two runs is active by definition. The pace takes whole
// steps until its span is full, so a rise is never cut from the run of
// work it ended. Samples of another window (a lagging history) are skipped.
// The span ends with the window's newest sample and is never empty.
activity walkBack(std::span<const sample> win, const windowRule& r) {
    const sample& last = win.back();
    const int64_t idleSec = r.lengthSec / 20, spanSec = r.lengthSec * 15 / 100;
    activity a;
    const sample* runEnd = &last;    // the newest sample of the current run
    const sample* runStart = &last;  // its oldest so far
    auto closeRun = [&] {
        const int64_t d = secBetween(runStart->t, runEnd->t);
        if (d >= idleSec) return;
        a.activeSec += d;
        if (!a.paceFull) a.paceSec += d;
    };
    a.n = 1;
    for (size_t i = win.size() - 1; i-- > 0;) {
        const sample& s = win[i];
        if (!sameWindow(s.*r.reset, last.*r.reset)) continue;
        ++a.n;
        if (s.*r.pct == runStart->*r.pct) {
            runStart = &s;
            continue;
        }
        closeRun();
        const int64_t d = secBetween(s.t, runStart->t);
        a.activeSec += d;
        if (!a.paceFull) {
            a.paceSec += d;
            a.paceRise += runStart->*r.pct - s.*r.pct;
            a.paceFull = a.paceSec >= spanSec;
        }
        runEnd = runStart = &s;
    }
    closeRun();
    a.recordSec = secBetween(runStart->t, last.t);
    return a;
}

// Points per hour, or nothing when the window holds too few samples or too
// short a record.
std::optional<double> windowRate(std::span<const sample> win, const windowRule& r) {
    if (win.size() < size_t(minSamples)) return std::nullopt;
    const activity a = walkBack(win, r);
    if (a.n < minSamples || a.recordSec < r.lengthSec / 15) return std::nullopt;
    // A record that is one idle stretch has no pace of its own.
    const double pace = a.paceSec > 0 ? a.paceRise / double(a.paceSec) * hourSec : 0;
    const double thinned = pace * double(a.activeSec) / double(a.recordSec);
    // The average since the window began at 0: a window's length before its
    // reset, but never later than its oldest sample, where a reset lies
    // further ahead than the window lasts.
    const sample& last = win.back();
    const int64_t sinceBegun = std::max(r.lengthSec - secBetween(last.t, last.*r.reset), a.recordSec);
    const double sinceStart = last.*r.pct / double(sinceBegun) * hourSec;
    return std::max(thinned, r.slowdownCounts ? std::min(sinceStart, pace) : sinceStart);
}

}  // namespace

std::optional<forecast> paceForecast(std::span<const sample> hist, limitWindow w, const timept& now) {
    const windowRule& r = rules[int(w)];
    auto byTime = [](const sample& s, const timept& t) { return s.t < t; };
    // 1. The newest sample at or before now names the window.
    auto end = std::upper_bound(hist.begin(), hist.end(), now, [](const timept& t, const sample& s) { return t < s.t; });
    if (end == hist.begin()) return std::nullopt;
    const sample& last = *(end - 1);
    const timept reset = last.*r.reset;
    // 2. A window with a known end that has not come, a sample fresh enough
    //    to speak for the present pace, and room left below the limit.
    if (reset.zero() || !(now < reset) || secBetween(last.t, now) > r.lengthSec / 5 || last.*r.pct >= limitPct)
        return std::nullopt;
    // 3. The window's samples: by bisection, not a walk over the whole
    //    history, from a window's length before the newest sample. From a
    //    length before the reset, a reset further ahead than the window
    //    lasts (a clock running slow, a server rounding its resets up)
    //    would leave none, not even the newest.
    auto begin = std::lower_bound(hist.begin(), end, addSeconds(last.t, -r.lengthSec - slackSec), byTime);
    // 4. The rate, from enough samples over a long enough stretch; flat or
    //    falling usage reaches no limit, and percentages far beyond any
    //    window's give no finite one.
    std::optional<double> rate = windowRate({begin, end}, r);
    if (!rate || !(*rate > 0) || !std::isfinite(*rate)) return std::nullopt;
    // 5. When 100 % comes at this pace; at once if that moment has passed
    //    since the newest sample.
    const double leftSec = (100 - last.*r.pct) / *rate * hourSec;
    const double untilReset = double(secBetween(last.t, reset));
    if (!(leftSec < untilReset)) return std::nullopt;
    forecast f{*rate, addSeconds(last.t, int64_t(leftSec)), reset, w};
    if (f.at < now) f.at = now;
    return f;
}

paces pacesOf(std::span<const sample> hist, const timept& now) {
    return {paceForecast(hist, limitWindow::session, now), paceForecast(hist, limitWindow::week, now)};
}

std::string atText(const timept& t, const timept& now) {
    const int64_t day = dayNumber(localTm(t)), today = dayNumber(localTm(now));
    if (day == today) return tr("um {1}", clockText(t));
    if (day == today + 1) return tr("morgen um {1}", clockText(t));
    return tr("am {1} um {2}", weekdayDate(t), clockText(t));
}

std::string paceLimitText(const forecast& f, const timept& now) {
    if (f.window == limitWindow::session) return tr("Limit {1}", atText(f.at, now));
    const std::tm tm = localTm(f.at);
    const int64_t ahead = dayNumber(tm) - dayNumber(localTm(now));
    if (ahead <= 0) return std::string(tr("Limit voraussichtlich heute"));
    if (ahead == 1) return std::string(tr("Limit voraussichtlich morgen"));
    return tr("Limit voraussichtlich am {1}", longWeekday(weekdayMon0(tm)));
}

std::string paceMarginText(const forecast& f) {
    if (f.window == limitWindow::session) return untilText(f.resets, f.at);
    const int64_t days = (secBetween(f.at, f.resets) + 12 * hourSec) / (24 * hourSec);
    if (days == 0) return std::string(tr("weniger als einen Tag"));
    if (days == 1) return std::string(tr("etwa einen Tag"));
    return tr("etwa {1} Tage", std::to_string(days));
}
