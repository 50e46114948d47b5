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
//   off; a week's slow day is part of its rhythm);
// - in a session's break of up to 90 minutes, the rate the break began
//   with, so that the forecast shown before a lunch or a meeting stays.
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
#include <cstdlib>
#include <vector>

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
// A session's break of up to an hour and a half keeps the rate it began
// with: a pause for lunch or a meeting is not the end of the work, and a
// forecast that came and went with it would tell nothing.
struct windowRule {
    int64_t lengthSec;
    timept sample::*reset;
    double sample::*pct;
    bool slowdownCounts;
    int64_t breakKeptSec;
};
constexpr windowRule rules[] = {
    {5 * hourSec, &sample::sReset, &sample::sess, true, 90 * 60},
    {7 * 24 * hourSec, &sample::wReset, &sample::week, false, 0},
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

// How many samples are at or before now.
size_t countUpTo(std::span<const sample> hist, const timept& now) {
    return size_t(std::upper_bound(hist.begin(), hist.end(), now,
                                   [](const timept& t, const sample& s) { return t < s.t; }) -
                  hist.begin());
}

// How many of the first n samples are older than t.
size_t countBefore(std::span<const sample> hist, size_t n, const timept& t) {
    return size_t(std::lower_bound(hist.begin(), hist.begin() + std::ptrdiff_t(n), t,
                                   [](const sample& s, const timept& u) { return s.t < u; }) -
                  hist.begin());
}

// The newest sample at or before now, where it names a window that has a
// known end not yet come, is fresh enough to speak for the present pace and
// leaves room below the limit; else none.
const sample* currentSample(std::span<const sample> hist, const windowRule& r, const timept& now) {
    const size_t upTo = countUpTo(hist, now);
    if (upTo == 0) return nullptr;
    const sample& last = hist[upTo - 1];
    const timept reset = last.*r.reset;
    if (reset.zero() || !(now < reset) || secBetween(last.t, now) > r.lengthSec / 5 || last.*r.pct >= limitPct)
        return nullptr;
    return &last;
}

}  // namespace

std::optional<forecast> paceForecast(std::span<const sample> hist, limitWindow w, const timept& now) {
    const windowRule& r = rules[int(w)];
    auto byTime = [](const sample& s, const timept& t) { return s.t < t; };
    // 1. The newest sample at or before now names the window; 2. it is
    //    fresh, its window has not reset and has room below the limit.
    const sample* cur = currentSample(hist, r, now);
    if (!cur) return std::nullopt;
    const sample& last = *cur;
    const timept reset = last.*r.reset;
    auto end = hist.begin() + (cur - hist.data()) + 1;
    // 3. The window's samples: by bisection, not a walk over the whole
    //    history, from a window's length before the newest sample. From a
    //    length before the reset, a reset further ahead than the window
    //    lasts (a clock running slow, a server rounding its resets up)
    //    would leave none, not even the newest.
    auto begin = std::lower_bound(hist.begin(), end, addSeconds(last.t, -r.lengthSec - slackSec), byTime);
    // 4. The rate, from enough samples over a long enough stretch; flat or
    //    falling usage reaches no limit, and percentages far beyond any
    //    window's give no finite one.
    //    In a break of up to breakKeptSec, the rate as the break began: at
    //    its first sample, the newest of the last rise.
    auto rateEnd = end;
    while (rateEnd - 1 > begin && (*(rateEnd - 2)).*r.pct == last.*r.pct) --rateEnd;
    const int64_t breakSec = secBetween((rateEnd - 1)->t, last.t);
    if (breakSec < r.lengthSec / 20 || breakSec > r.breakKeptSec) rateEnd = end;
    std::optional<double> rate = windowRate({begin, rateEnd}, r);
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

// ================================================================ the week's rhythm
//
// The week's forecast over the user's own week, in four steps:
// 1. an hour grid over the four earlier weeks, the current one and on to
//    its reset: each real hour's cell of the local week;
// 2. every rise of the week's percentage between two samples spread evenly
//    over the time between them, into the hours of the grid (a rise across
//    a night the program was off is not known to an hour);
// 3. the profile: the earlier weeks' points per cell, the latest week
//    weighing most, a week at its limit counted by the hours before it
//    (learnt from the samples before the window, so kept through it); this
//    week's points against the same hours of the profile so far give the
//    scale, drawn towards 1 while little is known;
// 4. the walk from the newest sample, hour by hour, adding the scaled
//    profile's points until 100 % or the reset.
// Hours the user never worked in add nothing, so the moment falls where
// the user works. Chosen on seeded simulations of five kinds of user
// (tests/support/weeksim.h); the README lists the figures.

namespace {

constexpr int64_t weekSec = 7 * 24 * hourSec;
constexpr int learnWeeks = 4;
constexpr double priorPts = 30;        // points of evidence the scale starts from, at 1
constexpr double judgeAfterPts = 10;   // this week's use from which its hours are compared
constexpr double alikeShare = 0.5;     // of it, in hours the earlier weeks used
constexpr double usedCellShare = 0.1;  // a cell is used above this share of the profile's mean
constexpr int64_t steadySec = 3 * hourSec;

int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// A percentage as the rhythm counts it: the file keeps what it was given.
double pctIn(double p) { return p > 0 ? std::min(p, 100.0) : 0; }

int cellAt(int64_t sec, int64_t offset) {
    const int64_t local = sec + offset, day = floorDiv(local, 24 * hourSec);
    return int(floorMod(day + 3, 7)) * 24 + int(floorMod(local, 24 * hourSec) / hourSec);  // 1970-01-01: a Thursday
}

// Real hours from a local hour boundary on, each with its cell. The UTC
// offset is asked once a day, and where it changed, the hour of the change
// is found by halving the day: a few zone calls for weeks of hours.
struct hourGrid {
    int64_t first = 0;  // Unix seconds
    std::vector<uint8_t> cell;
    int64_t startOf(size_t i) const { return first + int64_t(i) * hourSec; }
    size_t indexOf(int64_t sec) const { return size_t(std::max<int64_t>(0, (sec - first) / hourSec)); }
};

hourGrid gridOver(int64_t from, int64_t to) {
    auto offsetAt = [](int64_t sec) { return localSeconds(sec) - sec; };
    hourGrid g;
    int64_t off = offsetAt(from);
    g.first = from - floorMod(from + off, hourSec);
    g.cell.resize(size_t((to - g.first) / hourSec + 1));
    const size_t n = g.cell.size();
    for (size_t d = 0; d < n; d += 24) {
        const size_t e = std::min(n, d + 24);
        const int64_t offEnd = offsetAt(g.startOf(e));
        size_t change = e;  // the first hour on the day's new offset
        if (offEnd != off) {
            size_t lo = d;
            for (size_t hi = e; hi - lo > 1;) {
                const size_t mid = (lo + hi) / 2;
                (offsetAt(g.startOf(mid)) == off ? lo : hi) = mid;
            }
            change = lo + 1;
        }
        for (size_t i = d; i < e; ++i) g.cell[i] = uint8_t(cellAt(g.startOf(i), i < change ? off : offEnd));
        off = offEnd;
    }
    return g;
}

// v points used evenly over [a, b), added to the grid's hours.
void spread(std::vector<double>& acc, const hourGrid& g, int64_t a, int64_t b, double v) {
    const size_t i = g.indexOf(a), j = std::min(g.indexOf(std::max(a, b - 1)), acc.size() - 1);
    if (i >= j) {
        if (i < acc.size()) acc[i] += v;
        return;
    }
    const double perSec = v / double(b - a);
    for (size_t k = i; k <= j; ++k)
        acc[k] += perSec * double(std::min(b, g.startOf(k + 1)) - std::max(a, g.startOf(k)));
}

// Where the walk from t with `left` points to go reaches them, at the
// profile's points per hour times scale; none before the reset.
std::optional<int64_t> walk(const hourGrid& g, const std::array<double, weekCells>& perHour, double scale, int64_t t,
                            double left, int64_t reset) {
    double sum = 0;
    for (size_t i = g.indexOf(t); i < g.cell.size() && g.startOf(i) < reset; ++i) {
        const double rate = perHour[g.cell[i]] * scale;  // points per hour
        const int64_t from = std::max(t, g.startOf(i)), to = std::min(g.startOf(i + 1), reset);
        const double add = rate * double(to - from) / hourSec;
        if (rate > 0 && sum + add >= left) {
            const int64_t at = from + int64_t((left - sum) / rate * hourSec);
            return at < reset ? std::optional(at) : std::nullopt;
        }
        sum += add;
    }
    return std::nullopt;
}

bool near(const std::optional<int64_t>& a, const std::optional<int64_t>& b) {
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) <= steadySec);
}

// The local hour boundary nearest to t, not before now (then the next one
// after now) and before the reset; none where no boundary lies between.
std::optional<timept> onTheHour(int64_t t, const timept& now, const timept& reset) {
    const int64_t n = unixSec(now);
    auto boundary = [](int64_t s) { return s - floorMod(localSeconds(s), hourSec); };  // at or before s
    int64_t at = boundary(t + hourSec / 2);
    if (at < n) at = boundary(n) == n ? n : boundary(n + hourSec);
    if (!(unixLocal(at) < reset)) return std::nullopt;
    return unixLocal(at);
}

// The rises of the samples [i, end) against each one's predecessor, spread
// over the hours of the grid from `clip` on. After an earlier week reached
// its limit, its hours to its reset tell nothing of the user's demand:
// marked in capped (where given), they are left out, not taken as idle.
void addRises(std::span<const sample> hist, size_t i, size_t end, const hourGrid& g, int64_t clip,
              std::vector<double>& acc, std::vector<bool>* capped) {
    int64_t cappedTo = INT64_MIN;  // the capped hours marked so far end here
    i = std::max<size_t>(i, 1);
    for (int64_t prevSec = i < end ? unixSec(hist[i - 1].t) : 0; i < end; ++i) {
        const sample &p = hist[i - 1], &c = hist[i];
        const int64_t to = unixSec(c.t);
        int64_t from = std::max(prevSec, clip);
        prevSec = to;
        const double pct = pctIn(c.week);
        double v = pct - pctIn(p.week);
        if (p.wReset != c.wReset && !sameWindow(p.wReset, c.wReset)) {  // a new window, begun at 0
            v = pct;
            if (!c.wReset.zero()) from = std::max(from, unixSec(c.wReset) - weekSec);
        }
        if (v > 0 && to >= from) spread(acc, g, from, to, v);
        if (capped && pct >= limitPct && to >= cappedTo) {
            cappedTo = unixSec(c.wReset);
            for (size_t h = g.indexOf(to); h < capped->size() && g.startOf(h) < cappedTo; ++h) (*capped)[h] = true;
        }
    }
}

// The profile of the four weeks before begun, from the samples before it,
// into out's perHour and weeks. Each earlier week weighs its number, the
// oldest 1, the latest 4. A week is its level times the user's shape of a
// week; a capped week's level comes from the hours it has, so that the
// late hours are not learnt from the light weeks alone.
void learnProfile(std::span<const sample> hist, size_t before, int64_t begun, weekRhythm& out) {
    const int64_t learnFrom = begun - learnWeeks * weekSec, firstSec = unixSec(hist.front().t);
    // The weeks the history reaches back to: from a day into a week on,
    // the rest of it counts.
    int firstWeek = 0;
    while (firstWeek < learnWeeks && firstSec > learnFrom + int64_t(firstWeek) * weekSec + 24 * hourSec) ++firstWeek;
    out.weeks = learnWeeks - firstWeek;
    if (out.weeks == 0) return;
    const hourGrid g = gridOver(learnFrom, begun - 1);
    std::vector<double> acc(g.cell.size(), 0.0);
    std::vector<bool> capped(g.cell.size(), false);
    const size_t from = countBefore(hist, before, unixLocal(learnFrom));
    addRises(hist, from, before, g, g.first, acc, &capped);
    using cells = std::array<double, weekCells>;
    std::array<cells, learnWeeks> pts{}, hours{};  // per earlier week: points, and hours not capped
    for (size_t h = 0; h < acc.size(); ++h) {
        const int64_t w = floorDiv(g.startOf(h) + hourSec / 2 - learnFrom, weekSec);
        const size_t wk = size_t(std::clamp<int64_t>(w, 0, learnWeeks - 1));
        if (!capped[h]) pts[wk][g.cell[h]] += acc[h], hours[wk][g.cell[h]] += 1;
    }
    std::array<double, learnWeeks> level{1, 1, 1, 1};
    cells shape{};
    for (int round = 0; round < 3; ++round) {
        for (size_t c = 0; c < weekCells; ++c) {
            double p = 0, n = 0;
            for (int w = firstWeek; w < learnWeeks; ++w) {
                const size_t wk = size_t(w);
                p += (w + 1) * pts[wk][c], n += (w + 1) * level[wk] * hours[wk][c];
            }
            shape[c] = n > 0 ? p / n : 0;
        }
        for (int w = firstWeek; w < learnWeeks; ++w) {
            const size_t wk = size_t(w);
            double p = 0, e = 0;
            for (size_t c = 0; c < weekCells; ++c) p += pts[wk][c], e += shape[c] * hours[wk][c];
            level[wk] = e > 0 ? p / e : 1;
        }
    }
    double meanLevel = 0, weights = 0;
    for (int w = firstWeek; w < learnWeeks; ++w) meanLevel += (w + 1) * level[size_t(w)], weights += w + 1;
    // An hour every earlier week spent at its limit is not known to be
    // idle: it gets the mean of the same hour on the days that know it,
    // weekdays from weekdays, the weekend from the weekend.
    auto group = [](size_t c) { return c % 24 + (c >= 5 * 24 ? 24 : 0); };
    std::array<double, 48> byHour{}, daysKnown{};
    std::array<bool, weekCells> known{};
    for (size_t c = 0; c < weekCells; ++c) {
        for (int w = firstWeek; w < learnWeeks; ++w) known[c] = known[c] || hours[size_t(w)][c] > 0;
        out.perHour[c] = shape[c] * meanLevel / weights;
        if (known[c]) byHour[group(c)] += out.perHour[c], daysKnown[group(c)] += 1;
    }
    for (size_t c = 0; c < weekCells; ++c)
        if (!known[c] && daysKnown[group(c)] > 0) out.perHour[c] = byHour[group(c)] / daysKnown[group(c)];
}

}  // namespace

weekRhythm weekRhythmOf(std::span<const sample> hist, const timept& now, const weekRhythm* kept) {
    weekRhythm out;
    const windowRule& r = rules[int(limitWindow::week)];
    const sample* cur = currentSample(hist, r, now);
    if (!cur) return out;
    const sample& last = *cur;
    out.named = last.t;
    out.reset = last.wReset;
    const int64_t lastSec = unixSec(last.t), resetSec = unixSec(last.wReset), begun = resetSec - weekSec;
    // A reset further ahead than a week has no week of its own to compare.
    if (resetSec - lastSec > weekSec + slackSec) return out;
    // 1. The profile of the earlier weeks: what it was learnt from is kept
    //    with it, so that a history grown by this week's fetches alone
    //    keeps it too.
    const size_t lastIdx = size_t(cur - hist.data());
    const size_t before = countBefore(hist, lastIdx, unixLocal(begun));
    out.learnt = {begun, before, before ? hist[before - 1].t : zeroTime(), hist.front().t};
    if (kept && kept->learnt == out.learnt) {
        out.perHour = kept->perHour;
        out.weeks = kept->weeks;
    } else {
        learnProfile(hist, before, begun, out);
    }
    if (out.weeks == 0) return out;
    // 2. This week's use so far, by hour, and the scale: this week against
    //    the same hours of the profile, drawn towards 1 while little is known.
    const hourGrid g = gridOver(begun, resetSec);
    std::vector<double> acc(g.cell.size(), 0.0);
    addRises(hist, before, lastIdx + 1, g, std::max(begun, g.first), acc, nullptr);
    std::array<double, weekCells> thisWeek{};
    for (size_t h = 0; h < acc.size(); ++h) thisWeek[g.cell[h]] += acc[h];
    auto expectedUpTo = [&](int64_t t) {  // the profile's points from the window's start to t, if after it
        double e = 0;
        for (size_t h = g.indexOf(begun); h < g.cell.size() && g.startOf(h) < t; ++h) {
            const int64_t in = std::min(t, g.startOf(h + 1)) - std::max(begun, g.startOf(h));
            e += out.perHour[g.cell[h]] * double(std::max<int64_t>(in, 0)) / hourSec;
        }
        return e;
    };
    auto scaleAt = [&](double pct, int64_t t) { return (pctIn(pct) + priorPts) / (expectedUpTo(t) + priorPts); };
    out.scale = scaleAt(last.week, lastSec);
    // 3. This week's hours against the profile's: a week lived at other
    //    hours than the earlier ones has no rhythm to walk.
    double total = 0, sofar = 0, inUsed = 0;
    for (double p : out.perHour) total += p;
    for (int c = 0; c < weekCells; ++c) {
        sofar += thisWeek[size_t(c)];
        if (out.perHour[size_t(c)] > total / weekCells * usedCellShare) inUsed += thisWeek[size_t(c)];
    }
    out.alike = sofar < judgeAfterPts || inUsed >= sofar * alikeShare;
    if (!out.alike) return out;
    // 4. The walk, and how much a point either way or the fetch before
    //    moves it.
    const double left = 100 - pctIn(last.week);
    const std::optional<int64_t> at = walk(g, out.perHour, out.scale, lastSec, left, resetSec);
    if (at) out.crossing = std::max(last.t, unixLocal(*at));  // the sample's own fraction of a second
    out.steady = near(at, walk(g, out.perHour, out.scale, lastSec, left + 1, resetSec)) &&
                 (left <= 1 || near(at, walk(g, out.perHour, out.scale, lastSec, left - 1, resetSec)));
    if (lastIdx > 0 && sameWindow(hist[lastIdx - 1].wReset, last.wReset)) {
        const sample& prev = hist[lastIdx - 1];
        const int64_t prevSec = std::max(unixSec(prev.t), g.first);
        out.steady = out.steady && near(at, walk(g, out.perHour, scaleAt(prev.week, prevSec), prevSec,
                                                 100 - pctIn(prev.week), resetSec));
    }
    return out;
}

std::optional<forecast> weekForecast(std::span<const sample> hist, const timept& now, const weekRhythm& rh) {
    const windowRule& r = rules[int(limitWindow::week)];
    const sample* cur = currentSample(hist, r, now);
    if (!cur) return std::nullopt;
    if (!rh.applies() || rh.named != cur->t || rh.reset != cur->wReset) return paceForecast(hist, limitWindow::week, now);
    if (!rh.crossing) return std::nullopt;
    const std::optional<timept> at = onTheHour(unixSec(*rh.crossing), now, cur->wReset);
    if (!at) return paceForecast(hist, limitWindow::week, now);
    const double hours = std::max(1.0, double(secBetween(cur->t, *rh.crossing))) / hourSec;
    forecast f{(100 - pctIn(cur->week)) / hours, *at, cur->wReset, limitWindow::week};
    f.walked = true;
    f.toTheHour = rh.steady && rh.weeks >= 2;
    return f;
}

const weekRhythm& rhythmFor(rhythmCache& c, std::span<const sample> hist, const timept& now) {
    const size_t named = countUpTo(hist, now);
    const timept back = hist.empty() ? zeroTime() : hist.back().t;
    if (c.builds == 0 || c.data != hist.data() || c.size != hist.size() || c.named != named || c.back != back) {
        c = {hist.data(), hist.size(), named, back, weekRhythmOf(hist, now, c.builds ? &c.r : nullptr), c.builds + 1};
    }
    return c.r;
}

paces pacesOf(std::span<const sample> hist, const timept& now, const weekRhythm& r) {
    return {paceForecast(hist, limitWindow::session, now), weekForecast(hist, now, r)};
}

paces pacesOf(std::span<const sample> hist, const timept& now) { return pacesOf(hist, now, weekRhythmOf(hist, now)); }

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
    if (f.toTheHour) {
        const std::string day(ahead <= 0 ? tr("heute") : ahead == 1 ? tr("morgen") : weekdayShort(weekdayMon0(tm)));
        return tr("Limit voraussichtlich {1} gegen {2}", day, fullHourText(f.at));
    }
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
