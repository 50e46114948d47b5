// The pace forecast over any history the windows may hold (samples.h), as
// the main window and its tooltips, the notifications and the statistics
// window's title line compute it: pacesOf over the local list, and over the
// Home Assistant list after densify. A forecast is for the window of the
// newest sample at or before now, comes between now and that window's
// reset at a rate above 0, and its texts speak of a moment ahead, also in
// the notification of the fetch that brought the newest sample. The
// session's moment is where its own rate takes the newest sample to 100 %.
// And a session window that rose steadily from its start, fetched a few
// minutes apart up to now, among any samples of other windows, has a
// forecast: its pace reaches the limit well before the reset. The week's
// walk over the user's rhythm keeps its own invariants (checkWeekWalk).
#include <algorithm>
#include <iterator>

#include "analysis.h"
#include "forecast.h"
#include "notify.h"
#include "samples.h"

namespace {

void checkPace(const std::optional<forecast>& f, limitWindow w, std::span<const sample> list, const timept& now) {
    if (!f) return;
    FUZZ_CHECK(f->window == w);
    FUZZ_CHECK(f->rate > 0 && std::isfinite(f->rate));
    FUZZ_CHECK(now <= f->at && f->at < f->resets);
    auto end = std::upper_bound(list.begin(), list.end(), now, [](const timept& t, const sample& s) { return t < s.t; });
    FUZZ_CHECK(end != list.begin());
    const sample& last = *(end - 1);
    FUZZ_CHECK(f->resets == (w == limitWindow::session ? last.sReset : last.wReset));
    if (w == limitWindow::session) {
        // At once when that moment has passed since the newest sample.
        const double leftSec = (100 - last.sess) / f->rate * 3600;
        const double aheadSec = double(f->at.us - last.t.us) / usPerSec;
        FUZZ_CHECK(f->at == now ? leftSec <= aheadSec + 1 : std::abs(aheadSec - leftSec) <= 1 + 1e-9 * leftSec);
    }
    const std::string at = paceLimitText(*f, now), margin = paceMarginText(*f);
    if (w == limitWindow::session)
        FUZZ_CHECK(at.starts_with("Limit um ") || at.starts_with("Limit morgen um ") || at.starts_with("Limit am "));
    else
        FUZZ_CHECK(at.starts_with("Limit voraussichtlich "));
    FUZZ_CHECK(!margin.empty() && margin != "jetzt");
}

usage usageOf(const sample& s) {
    usage u;
    u.session = {"five_hour", windowLabel("five_hour"), clampPct(s.sess), s.sReset, true};
    u.week = {"seven_day", windowLabel("seven_day"), clampPct(s.week), s.wReset, true};
    u.source = "usage";
    u.at = s.t;
    return u;
}

// The fetch that brought the newest sample, announced with the forecast.
void checkNote(std::span<const sample> list, const paces& p, const timept& now) {
    if (list.size() < 2) return;
    const usage cur = usageOf(list.back()), prev = usageOf(list[list.size() - 2]);
    announced st;
    for (const note& n : notifyStep(st, {&cur, {}, &prev, p.session, now, true}))
        FUZZ_CHECK(n.text.starts_with("Session"));
}

void checkPaces(std::span<const sample> list, const timept& now) {
    const paces p = pacesOf(list, now);
    checkPace(p.session, limitWindow::session, list, now);
    checkPace(p.week, limitWindow::week, list, now);
    checkNote(list, p, now);
}

// The week's walk over the user's rhythm: a finite profile and scale, a
// crossing between the sample it was read at and the reset, and a walked
// moment on a local hour boundary between now and the reset; the rhythm
// kept for the list on show is the one read afresh, and pacesOf's week is
// the forecast from it.
void checkWeekWalk(std::span<const sample> list, const timept& now) {
    const weekRhythm r = weekRhythmOf(list, now);
    FUZZ_CHECK(std::isfinite(r.scale) && r.scale > 0);
    for (double p : r.perHour) FUZZ_CHECK(std::isfinite(p) && p >= 0);
    if (r.crossing) FUZZ_CHECK(r.named <= *r.crossing && *r.crossing < r.reset);
    const std::optional<forecast> f = weekForecast(list, now, r);
    if (f && f->walked) {
        FUZZ_CHECK(r.applies() && r.crossing);
        FUZZ_CHECK(now <= f->at && f->at < f->resets);
        FUZZ_CHECK(f->at.us % usPerSec == 0 && localSeconds(unixSec(f->at)) % 3600 == 0);
        FUZZ_CHECK(std::isfinite(f->rate) && f->rate > 0);
    }
    FUZZ_CHECK(!f || !f->toTheHour || f->walked);
    // Read first without the newest sample, as before the fetch that
    // brought it: the profile taken over is the one learnt afresh.
    rhythmCache c;
    if (!list.empty()) rhythmFor(c, list.first(list.size() - 1), now);
    const weekRhythm& kept = rhythmFor(c, list, now);
    FUZZ_CHECK(kept.crossing == r.crossing && kept.steady == r.steady && kept.weeks == r.weeks);
    FUZZ_CHECK(kept.perHour == r.perHour && kept.scale == r.scale);
    const std::optional<forecast> shown = pacesOf(list, now, kept).week;
    FUZZ_CHECK(shown.has_value() == f.has_value() && (!f || (shown->at == f->at && shown->walked == f->walked)));
}

// A session window that began at 0 % and rises by `perHour` points an hour
// (21 to 200: the limit comes before the five hours are out), fetched every
// `stepMin` minutes from its start up to now, below the limit and at least
// 20 minutes long; the input's last two bytes choose. The list's samples of
// other windows before now stay in it.
std::vector<sample> withSteadyWindow(std::span<const sample> list, const timept& now, const uint8_t* data,
                                     size_t size) {
    const uint8_t a = size > 0 ? data[size - 1] : 0, b = size > 1 ? data[size - 2] : 0;
    const int perHour = 21 + a % 180;
    const int maxMin = 99 * 60 / perHour;  // still below 99.5 %
    const int stepMin = 1 + b % std::clamp((maxMin - 20) / 2, 1, 10);
    const int lastMin = stepMin * ((20 + stepMin + (a ^ b) % (maxMin - 20 - stepMin + 1)) / stepMin);
    const timept start = addSeconds(now, -int64_t(lastMin) * 60), reset = addSeconds(start, 5 * 3600);
    std::vector<sample> others, steady, out;
    others.reserve(list.size());
    steady.reserve(size_t(lastMin / stepMin) + 1);
    for (const sample& s : list)
        if (s.t < now && !sameWindow(s.sReset, reset)) others.push_back(s);
    for (int m = 0; m <= lastMin; m += stepMin) {
        sample s;
        s.t = addSeconds(start, int64_t(m) * 60);
        s.sess = perHour * m / 60.0;
        s.sReset = reset;
        steady.push_back(s);
    }
    out.reserve(others.size() + steady.size());
    std::merge(others.begin(), others.end(), steady.begin(), steady.end(), std::back_inserter(out),
               [](const sample& x, const sample& y) { return x.t < y.t; });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzsamples::input in = fuzzsamples::read(data, size);
    checkPaces(in.list, in.now);
    checkWeekWalk(in.list, in.now);
    const std::vector<sample> steady = withSteadyWindow(in.list, in.now, data, size);
    const std::optional<forecast> f = paceForecast(steady, limitWindow::session, in.now);
    FUZZ_CHECK(f);
    checkPace(f, limitWindow::session, steady, in.now);
    return 0;
}
