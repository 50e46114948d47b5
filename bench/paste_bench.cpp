// The paste rule over a clipboard's worth of text, and over 256 KB: a token
// broken across lines, and blanks nested in blanks as deep as the text
// allows (each layer the two halves of a no-break space around the layer
// inside), which a rule of one layer per pass took minutes over. Both grow
// in proportion to the length.
#include <benchmark/benchmark.h>

#include <string>

#include "optionsedit.h"

namespace {

std::string brokenToken(size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += "sk-ant-oat01-QmVpc3BpZWxUb2tlbg\r\n\u00a0";
    return s;
}

std::string nestedBlanks(size_t bytes) {
    return std::string(bytes / 2, '\xc2') + " " + std::string(bytes / 2, '\xa0');
}

void BM_PasteBrokenToken(benchmark::State& st) {
    const std::string clip = brokenToken(size_t(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(pastedText(clip));
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(clip.size()));
}
BENCHMARK(BM_PasteBrokenToken)->Arg(int(pasteMax))->Arg(256 << 10);

void BM_PasteNestedBlanks(benchmark::State& st) {
    const std::string clip = nestedBlanks(size_t(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(pastedText(clip));
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(clip.size()));
}
BENCHMARK(BM_PasteNestedBlanks)->Arg(int(pasteMax))->Arg(256 << 10);

}  // namespace

BENCHMARK_MAIN();
