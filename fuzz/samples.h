// Sample lists for the harnesses that fuzz what the windows compute from a
// history: built from the input's bytes, read from the front, each byte an
// operation relative to the sample before, so that a few bytes make a
// window that climbs, stalls, resets or lies, and the mutations keep it
// one. Missing bytes read as 0.
//
// Input: one byte for "now" and the source (headerOp), then per sample six
// operation bytes, each followed by its payload where it takes one: the
// time (timeOp), the session and weekly percentages (pctOp), the two reset
// times (resetOp) and the extra credits (extraOp). At most maxSamples.
//
// The list is sorted as the program keeps it: every list the windows read
// comes out of historyLoad's stable sort, historyInsert (which gives the
// same order when the clock was set back) or the Home Assistant merge. The
// samples arrive in any order; equal times keep their order of arrival.
// With the header's source bit the list is what the Home Assistant source
// would hand the windows instead: the samples of a day, densified.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "fuzzcheck.h"
#include "hahistory.h"
#include "history.h"
#include "timept.h"

namespace fuzzsamples {

constexpr size_t maxSamples = 128;  // days of fetches; enough for every rule of the windows
constexpr int64_t sessionSec = 5 * 3600, weekSec = 7 * 86400, slackSec = 600;
// The times the history file holds: whole seconds from 1 to below 10^12.
constexpr int64_t firstSec = 1, lastSec = 999999999999;

using reader = fuzzReader;

inline timept fileTime(int64_t sec) { return unixLocal(std::clamp(sec, firstSec, lastSec)); }

// The header byte: bit 7 the source, Home Assistant or the local file;
// the rest "now": the harnesses' fixed moment, a night of each change of
// summer time, and the ends of the clock the history file knows.
struct header {
    timept now;
    bool ha = false;
};
inline header headerOp(reader& in) {
    static const timept nows[] = {fuzzNow(), unixLocal(1743294600), unixLocal(1761438600), unixLocal(86400),
                                  unixLocal(lastSec)};
    const uint8_t k = in.u8();
    return {nows[(k & 0x7f) % std::size(nows)], (k & 0x80) != 0};
}

// 0…127 steps forward by 10 s … 32 h, 128…159 repeats the time, 160…191
// goes back by 1…32 minutes (a clock set back), 192…223 is now ± i16
// minutes, 224…255 one of the times at the ends of the file or of the
// 100-day cut, or any u64.
inline timept timeOp(reader& in, const timept& prev, const timept& now) {
    const uint8_t k = in.u8();
    const int64_t p = unixSec(prev);
    if (k < 128) {
        static const int64_t units[] = {10, 60, 600, 3600};
        return fileTime(p + (k % 32 + 1) * units[k / 32]);
    }
    if (k < 160) return prev;
    if (k < 192) return fileTime(p - (k - 159) * 60);
    if (k < 224) return fileTime(unixSec(now) + int64_t(in.i16()) * 60);
    const int64_t cut = unixSec(addDays(now, -100));
    const int64_t ends[] = {firstSec, lastSec, cut, cut - 1, unixSec(now)};
    const size_t i = size_t(k - 224) % (std::size(ends) + 1);
    return fileTime(i < std::size(ends) ? ends[i] : int64_t(in.u64() % uint64_t(lastSec)));
}

// 0…95 rises or falls by quarter points (-8 … +15.75), 96…175 repeats the
// value (a run), 176…239 one of the values at the rules' edges or the ends
// of a double, 240…255 any finite double (what the file may hold).
inline double pctFrom(uint8_t k, reader& in, double prev) {
    static const double edges[] = {0,      0.004, 0.05,   0.06,    0.5,     1,       12.5,    40,
                                   79.99,  80,    95,     99.49,   99.5,    100,     100.01,  150,
                                   1e6,    -0.01, -0.5,   -1,      -100,    -1e6,    1e300,   -1e300,
                                   std::numeric_limits<double>::max(),     -std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::min(),     std::numeric_limits<double>::denorm_min()};
    double v = prev;
    if (k < 96) v = prev + (int(k) - 32) * 0.25;
    else if (k >= 176 && k < 240) v = edges[(k - 176) % std::size(edges)];
    else if (k >= 240) v = in.f64();
    return std::isfinite(v) ? v : 0;  // neither the file nor a source gives anything else
}
inline double pctOp(reader& in, double prev) { return pctFrom(in.u8(), in, prev); }

// 0…127: none (-1); else as pctOp with twice the byte's excess over 128.
inline double extraOp(reader& in, double prev) {
    const uint8_t k = in.u8();
    return k < 128 ? -1 : pctFrom(uint8_t((k - 128) * 2), in, prev < 0 ? 0 : prev);
}

// 0…127 keeps the reset time, 128…191 puts it 0 … 4 window lengths after
// the sample (in the window, at its end, beyond it), 192…223 i16 minutes
// from the sample, 224…255 one of: none, just passed, the sample's own
// time, at and around the length and its slack, 5 h 30 min or 7 days and
// 2 hours ahead, and the ends of what the file and the time parser give.
inline timept resetOp(reader& in, const timept& prev, const timept& t, int64_t lengthSec) {
    const uint8_t k = in.u8();
    if (k < 128) return prev;
    if (k < 192) return addSeconds(t, (k - 128) * lengthSec / 16);
    if (k < 224) return addSeconds(t, int64_t(in.i16()) * 60);
    // Parsed once: the parser would otherwise set the harnesses' pace.
    static const timept parsed[] = {parseTime("9000000000000000"),  // milliseconds, the largest it takes
                                    parseTime("0000-01-01T00:00:00+23:59"), parseTime("9999-12-31T23:59:59-23:59")};
    const int64_t beyond = lengthSec == sessionSec ? 30 * 60 : 2 * 3600;
    const timept ends[] = {zeroTime(),
                           addSeconds(t, -1),
                           t,
                           addSeconds(t, lengthSec),
                           addSeconds(t, lengthSec + slackSec),
                           addSeconds(t, lengthSec + slackSec + 1),
                           addSeconds(t, lengthSec + beyond),
                           unixLocal(firstSec),
                           unixLocal(lastSec),
                           parsed[0],
                           parsed[1],
                           parsed[2]};
    return ends[(k - 224) % std::size(ends)];
}

// The list as the Home Assistant source hands it to densify: the source's
// percentages (clamped), one sample per instant (the last), and only what
// lies in the range asked for: here the day before now, where the program
// asks for 31, so that the densified list is about as long as the others.
inline std::vector<sample> haShaped(const std::vector<sample>& list, const timept& now) {
    std::vector<sample> out;
    const timept start = addSeconds(now, -86400);
    for (const sample& s : list) {
        if (s.t < start || s.t > now) continue;
        sample h = s;
        h.sess = clampPct(s.sess);
        h.week = clampPct(s.week);
        h.extra = s.extra < 0 ? -1 : clampPct(s.extra);
        if (!out.empty() && out.back().t == h.t)
            out.back() = h;
        else
            out.push_back(h);
    }
    return out;
}

struct input {
    timept now;
    std::vector<sample> list;  // of the source, as the windows read it: sorted by t
};

inline input read(const uint8_t* data, size_t size) {
    reader in{data, size};
    const header h = headerOp(in);
    input out{h.now, {}};
    out.list.reserve(maxSamples);
    sample s;
    s.t = out.now;
    while (!in.empty() && out.list.size() < maxSamples) {
        s.t = timeOp(in, s.t, out.now);
        s.sess = pctOp(in, s.sess);
        s.week = pctOp(in, s.week);
        s.sReset = resetOp(in, s.sReset, s.t, sessionSec);
        s.wReset = resetOp(in, s.wReset, s.t, weekSec);
        s.extra = extraOp(in, s.extra);
        out.list.push_back(s);
    }
    // As historyLoad sorts; historyInsert's one-by-one result is the same
    // list and would set the harnesses' pace.
    auto byTime = [](const sample& a, const sample& b) { return a.t < b.t; };
    if (!std::is_sorted(out.list.begin(), out.list.end(), byTime))
        std::stable_sort(out.list.begin(), out.list.end(), byTime);
    // The Home Assistant history is filled in ten-minute steps up to now.
    if (h.ha) out.list = densify(haShaped(out.list, out.now), 600, out.now);
    return out;
}

}  // namespace fuzzsamples
