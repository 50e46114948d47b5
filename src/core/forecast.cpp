// The pace forecast over the samples of one usage window.
//
// The method: the rise over the last 15 % of the window's length (45 minutes
// of a session, 25.2 hours of a week) divided by that time, the value at the
// start of the span read between the two samples around it. Irregular fetch
// intervals and a gap while the program was not running thus count as the
// time they stand for, and usage during a gap is spread over it.
//
// Compared on recorded-looking fixtures (tests/core/forecast_test.cpp), asked
// after every fetch of the fixture's last 40 minutes: the average rate since
// the window's first sample, an exponentially weighted rate, an
// exponentially weighted line fit and slopes weighted by a linear fade all
// follow a steady climb and bridge a gap, but after an idle stretch and a
// burst the idle time dilutes the burst for most of an hour; the shorter the
// span, the faster a burst shows, and the more a single step of a long task
// decides the rate when it enters or leaves the span. 45 minutes was the
// best of both over bursts, steps every 30 to 60 minutes and fetches every 2
// to 15 minutes, and a user reads it plainly as "the pace of the last
// three quarters of an hour".
#include "forecast.h"

#include <algorithm>
#include <cstdio>

#include "analysis.h"
#include "texts.h"

namespace {

constexpr int64_t hourSec = 3600;
constexpr int64_t slackSec = 10 * 60;  // reset times this close denote one window (sameWindow)
constexpr int minSamples = 3;

// Each window's length; the other spans follow from it, so the week obeys
// the same rules on its own scale.
struct windowRule {
    int64_t lengthSec;
    timept sample::*reset;
    double sample::*pct;
};
constexpr windowRule rules[] = {
    {5 * hourSec, &sample::sReset, &sample::sess},
    {7 * 24 * hourSec, &sample::wReset, &sample::week},
};

int64_t secBetween(const timept& a, const timept& b) { return (b.us - a.us) / usPerSec; }

// The rise per hour over the span before the window's newest sample,
// walking back no further than the span and three samples need. Nothing
// when the window holds too few samples or too short a record.
std::optional<double> recentRate(std::span<const sample> win, const windowRule& r) {
    const sample& last = win.back();
    const timept from = addSeconds(last.t, -r.lengthSec * 15 / 100);
    int n = 1;
    const sample* newer = &last;     // the oldest sample of the window after from
    const sample* before = nullptr;  // the newest one at or before from
    for (size_t i = win.size() - 1; i-- > 0 && !(before && n >= minSamples);) {
        const sample& s = win[i];
        if (!sameWindow(s.*r.reset, last.*r.reset)) continue;
        ++n;
        if (!before && !(from < s.t)) before = &s;
        if (!before) newer = &s;
    }
    const sample& oldest = before ? *before : *newer;
    if (n < minSamples || secBetween(oldest.t, last.t) < r.lengthSec / 15) return std::nullopt;
    // The value at from, between the samples around it; a younger record
    // starts at its oldest sample.
    timept t0 = oldest.t;
    double v0 = oldest.*r.pct;
    if (before && before->t < from) {
        const double f = double(secBetween(before->t, from)) / double(secBetween(before->t, newer->t));
        v0 += f * (newer->*r.pct - v0);
        t0 = from;
    }
    return (last.*r.pct - v0) / double(secBetween(t0, last.t)) * hourSec;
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
    // 3. The window's samples: by bisection from its start, not a walk
    //    over the whole history.
    auto begin = std::lower_bound(hist.begin(), end, addSeconds(reset, -r.lengthSec - slackSec), byTime);
    // 4. The rate, from enough samples over a long enough stretch; flat or
    //    falling usage reaches no limit.
    std::optional<double> rate = recentRate({begin, end}, r);
    if (!rate || *rate <= 0) return std::nullopt;
    // 5. When 100 % comes at this pace; at once if that moment has passed
    //    since the newest sample.
    const double leftSec = (100 - last.*r.pct) / *rate * hourSec;
    const double untilReset = double(secBetween(last.t, reset));
    if (leftSec >= untilReset) return std::nullopt;
    forecast f{*rate, addSeconds(last.t, int64_t(leftSec)), reset};
    if (f.at < now) f.at = now;
    return f;
}

paces pacesOf(std::span<const sample> hist, const timept& now) {
    return {paceForecast(hist, limitWindow::session, now), paceForecast(hist, limitWindow::week, now)};
}

std::string atText(const timept& t, const timept& now) {
    const int64_t day = dayNumber(localTm(t)), today = dayNumber(localTm(now));
    if (day == today) return "um " + clockText(t);
    if (day == today + 1) return "morgen um " + clockText(t);
    const std::tm tm = localTm(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "am %s %02d.%02d. um ", weekdayShort(weekdayMon0(tm)).data(), tm.tm_mday,
                  tm.tm_mon + 1);
    return buf + clockText(t);
}
