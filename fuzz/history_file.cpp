// The local history file: historyLoad over any file image, at a fixed "now"
// and again 30 days later. The list comes out sorted and within 100 days;
// the file is left alone unless something was cut, and then holds exactly
// the lines of the list, which read back as the same list.
#include "fileio.h"
#include "fuzzcheck.h"
#include "history.h"

namespace {

std::string readAll(const std::string& path) {
    std::string out;
    if (!fileRead(path, out)) fuzzFail("fileRead", __FILE__, __LINE__);
    return out;
}

std::string lines(const std::vector<sample>& list) {
    std::string out;
    for (const sample& s : list) out += line(s);
    return out;
}

// The valid lines of an image, counted with the line reader alone.
size_t validLines(std::string_view image) {
    size_t n = 0;
    while (!image.empty()) {
        size_t nl = image.find('\n');
        std::string_view l = image.substr(0, nl);
        if (l.size() <= 64 * 1024 && parseSample(l)) ++n;
        image = nl == std::string_view::npos ? std::string_view() : image.substr(nl + 1);
    }
    return n;
}

void checkLoaded(const std::vector<sample>& list, const timept& now) {
    timept cutoff = addDays(now, -100);
    for (size_t i = 0; i < list.size(); ++i) {
        FUZZ_CHECK(!list[i].t.zero() && list[i].t >= cutoff);
        FUZZ_CHECK(i == 0 || list[i - 1].t <= list[i].t);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzzTempPath("verlauf.csv");
    std::string_view image = fuzzText(data, size);
    fuzzWriteFile(path, image);

    // 1. First load: untouched file unless samples were cut.
    const timept now = fuzzNow();
    std::vector<sample> first = historyLoad(path, now);
    checkLoaded(first, now);
    std::string after = readAll(path);
    if (first.size() == validLines(image))
        FUZZ_CHECK(after == image);
    else
        FUZZ_CHECK(after == lines(first));

    // 2. Reading the result again gives the same list and leaves it alone.
    std::vector<sample> again = historyLoad(path, now);
    FUZZ_CHECK(lines(again) == lines(first));
    FUZZ_CHECK(readAll(path) == after);

    // 3. Later, a trim keeps the tail of the list.
    const timept later = addDays(now, 30);
    std::vector<sample> trimmed = historyLoad(path, later);
    checkLoaded(trimmed, later);
    std::string all = lines(first), tail = lines(trimmed);
    FUZZ_CHECK(all.ends_with(tail));
    return 0;
}
