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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzsamples::input in = fuzzsamples::read(data, size);
    checkPaces(in.list, in.now);
    return 0;
}
