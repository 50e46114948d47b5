// The pace forecast over 100 days of samples every 2 minutes (72,000), for
// the session and for the week, the current windows climbing so that a
// forecast comes out. The week is the costly one: its pace walks the whole
// window, 5,040 samples each a rise. Target: at most 0.1 ms each.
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

}  // namespace

ZW_BENCHMARK_MAIN()
