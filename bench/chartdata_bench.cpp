// Downsampling 100 days of samples every 2 minutes (72,000) to the line
// chart's 272 points.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "chartdata.h"

namespace {

void downsample72kTo272(benchmark::State& st) {
    const std::vector<sample> l = benchSamples();
    timept from = l.front().t, to = l.back().t;
    size_t n = 0;
    for (auto _ : st) {
        auto pts = downsample(l, from, to, 272, 40 * 60);
        n = pts.size();
        benchmark::DoNotOptimize(pts.data());
    }
    st.counters["points"] = double(n);
}
BENCHMARK(downsample72kTo272)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchTZ();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
