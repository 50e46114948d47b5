// The pace forecast over any history the windows may hold (samples.h), as
// the main window and its tooltips, the notifications and the statistics
// window's title line compute it: pacesOf over the local list, and over the
// Home Assistant list after densify. A forecast is for the window of the
// newest sample at or before now, comes between now and that window's
// reset at a rate above 0, and its texts speak of a moment ahead, also in
// the notification of the fetch that brought the newest sample.
#include <algorithm>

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
    const std::string at = paceAtText(*f, now), margin = paceMarginText(*f);
    if (w == limitWindow::session)
        FUZZ_CHECK(at.starts_with("um ") || at.starts_with("morgen um ") || at.starts_with("am "));
    else
        FUZZ_CHECK(at.starts_with("voraussichtlich "));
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzsamples::input in = fuzzsamples::read(data, size);
    checkPaces(in.list, in.now);
    checkWeekWalk(in.list, in.now);
    return 0;
}
