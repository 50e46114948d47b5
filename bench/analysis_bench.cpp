// The statistics analysis of the 30-day range over 100 days of samples every
// 2 minutes, beside a plain loop summing sess over the same range's samples.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "analysis.h"
#include "benchdata.h"

namespace {

const std::vector<sample>& data() {
    static const std::vector<sample> l = benchSamples();
    return l;
}

void analyse30Days(benchmark::State& st) {
    const auto& l = data();
    timept now = benchNow();
    timept since = rangeSince(now, 2);
    for (auto _ : st) benchmark::DoNotOptimize(analyse(l, since, now));
}
BENCHMARK(analyse30Days)->Unit(benchmark::kMicrosecond);

void plainSum30Days(benchmark::State& st) {
    const auto& l = data();
    timept now = benchNow();
    timept since = rangeSince(now, 2);
    auto first = std::lower_bound(l.begin(), l.end(), since, [](const sample& s, const timept& t) { return s.t < t; });
    st.counters["samples"] = double(l.end() - first);
    for (auto _ : st) {
        double sum = 0;
        for (auto it = first; it != l.end(); ++it) sum += it->sess;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(plainSum30Days)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchTZ();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
