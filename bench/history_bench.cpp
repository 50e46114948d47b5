// Loading a history file of 72,000 lines (100 days every 2 minutes) that
// needs no cut, so every round reads, parses and sorts only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "benchdata.h"
#include "fileio.h"

namespace {

void historyLoad72k(benchmark::State& st) {
    std::string path = (std::filesystem::temp_directory_path() / "zw-bench-verlauf.csv").string();
    // 1 March 2025: no clock change in the 100 days before, so all 72,000
    // samples stay and nothing is rewritten.
    timept now = unixLocal(1740826800);
    std::string text;
    for (const sample& s : benchSamples(72000, now)) text += line(s);
    fileWriteAtomic(path, text);
    size_t n = 0;
    for (auto _ : st) {
        auto l = historyLoad(path, now);
        n = l.size();
        benchmark::DoNotOptimize(l.data());
    }
    st.counters["lines"] = double(n);
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
    std::remove(path.c_str());
}
BENCHMARK(historyLoad72k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchTZ();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
