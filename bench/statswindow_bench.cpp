// One scene and one paint of the statistics window per tab, analysis and
// downsampling included, over 100 days of samples every 2 minutes (72,000)
// with the 30-day range and the mouse over the chart: what every move of the
// mouse over the chart costs.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "statswindow.h"

namespace {

void paintStatsTab(benchmark::State& st) {
    static const std::vector<sample> l = benchSamples();
    statsView v;
    v.hist = l;
    v.now = benchNow();
    v.st.tab = int(st.range(0));
    v.st.range = 2;
    v.hoverX = 400, v.hoverY = 300;
    size_t cmds = 0;
    for (auto _ : st) {
        canvas c;
        paintScene(c, statsScene(v));
        cmds = c.cmds.size();
        benchmark::DoNotOptimize(c.cmds.data());
    }
    st.counters["commands"] = double(cmds);
}
BENCHMARK(paintStatsTab)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

ZW_BENCHMARK_MAIN()
