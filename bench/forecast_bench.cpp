// The pace forecast over 100 days of samples every 2 minutes (72,000), for
// the session and for the week, the current windows climbing so that a
// forecast comes out. The week is the costly one: its pace walks the whole
// window, 5,040 samples each a rise. Target: at most 0.1 ms each. The
// week's rhythm (the profile of four weeks before the window, 20,160
// samples, and the walks) is read once per history change, its profile
// only when the window changes; the forecast from it at every snapshot.
// Target: at most 0.1 ms for a fetch's rhythm and the forecast together.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "forecast.h"

namespace {

// The bench history with the current session climbing 25 points an hour
// and the current week 0.7 points an hour since their windows began.
const std::vector<sample>& data() {
    static const std::vector<sample> l = [] {
        std::vector<sample> h = benchSamples();
        const sample last = h.back();
        for (sample& s : h) {
            const double sessHours = double(s.t.us - last.sReset.us) / usPerSec / 3600 + 5;
            const double weekHours = double(s.t.us - last.wReset.us) / usPerSec / 3600 + 168;
            if (s.sReset == last.sReset) s.sess = 25 * sessHours;
            if (s.wReset == last.wReset) s.week = 0.7 * weekHours;
        }
        return h;
    }();
    return l;
}

void paceForecast72k(benchmark::State& st) {
    const auto& l = data();
    const limitWindow w = st.range(0) == 0 ? limitWindow::session : limitWindow::week;
    const timept now = benchNow();
    bool found = false;
    for (auto _ : st) {
        auto f = paceForecast(l, w, now);
        found = f.has_value();
        benchmark::DoNotOptimize(f);
    }
    st.counters["forecast"] = found;
    st.SetLabel(st.range(0) == 0 ? "session" : "week");
}
BENCHMARK(paceForecast72k)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Once per history change: the rhythm of the week, walk included.
void weekRhythm72k(benchmark::State& st) {
    const auto& l = data();
    const timept now = benchNow();
    for (auto _ : st) {
        weekRhythm r = weekRhythmOf(l, now);
        benchmark::DoNotOptimize(r);
    }
    const weekRhythm r = weekRhythmOf(l, now);
    st.counters["weeks"] = r.weeks;
    st.counters["crossing"] = r.crossing.has_value();
}
BENCHMARK(weekRhythm72k)->Unit(benchmark::kMicrosecond);

// After a fetch, as the main window reads it: the profile of the earlier
// weeks taken over from the rhythm before it, this week read again.
void weekRhythmAfterFetch72k(benchmark::State& st) {
    const auto& l = data();
    const timept now = benchNow();
    const weekRhythm before = weekRhythmOf(std::span(l).first(l.size() - 1), now);
    for (auto _ : st) {
        weekRhythm r = weekRhythmOf(l, now, &before);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(weekRhythmAfterFetch72k)->Unit(benchmark::kMicrosecond);

// At every snapshot: both windows' forecasts from a rhythm already read.
void pacesFromRhythm72k(benchmark::State& st) {
    const auto& l = data();
    const timept now = benchNow();
    const weekRhythm r = weekRhythmOf(l, now);
    bool walked = false;
    for (auto _ : st) {
        paces p = pacesOf(l, now, r);
        walked = p.week && p.week->walked;
        benchmark::DoNotOptimize(p);
    }
    st.counters["walked"] = walked;
}
BENCHMARK(pacesFromRhythm72k)->Unit(benchmark::kMicrosecond);

}  // namespace

ZW_BENCHMARK_MAIN()
