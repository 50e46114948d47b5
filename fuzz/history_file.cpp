// The local history file: historyLoad over any file image, at a fixed "now"
// and again 30 days later. The list comes out sorted and within 100 days;
// the file is left alone unless something was cut, and then holds exactly
// the lines of the list, which read back as the same list. A machine that
// stops at any step of that rewrite finds the old file or the new one.
#include "fuzzcheck.h"
#include "history.h"
#include "memfs.h"

namespace {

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
    static const std::string path = "/daten/verlauf.csv";
    const memfs::emptyAfter disk;
    std::string_view image = fuzzText(data, size);
    memfs::put(path, image);

    // 1. First load: untouched file unless samples were cut.
    const timept now = fuzzNow();
    std::vector<sample> first = historyLoad(path, now);
    checkLoaded(first, now);
    const std::string after = memfs::contents(path), all = lines(first);
    FUZZ_CHECK(after == (first.size() == validLines(image) ? image : all));

    // 2. Reading the rewritten file again gives the same list and leaves it
    //    alone (an untouched file would only repeat step 1).
    if (after != image) {
        FUZZ_CHECK(lines(historyLoad(path, now)) == all);
        FUZZ_CHECK(memfs::contents(path) == after);
    }

    // 3. Later, a trim keeps the tail of the list.
    const timept later = addDays(now, 30);
    std::vector<sample> trimmed = historyLoad(path, later);
    checkLoaded(trimmed, later);
    FUZZ_CHECK(all.ends_with(lines(trimmed)));

    // 4. A stop at one of the first rewrite's steps (making the new file,
    //    writing, flushing it to the disk, replacing), then a restart: the
    //    old file or the new one, whole.
    if (after != image) {
        memfs::put(path, image);
        memfs::stopAt(1 + long(size % 4));
        historyLoad(path, now);
        memfs::restart();
        const std::string& found = memfs::contents(path);
        FUZZ_CHECK(found == image || found == after);
    }
    return 0;
}
