// The Home Assistant history, as the history task and its apply step use it:
// the answer read and kept to the range asked for (fetchHAHistory over a
// sender that returns the input), then densify up to the moment of applying.
//
// Input: a first line "start end applied" in Unix seconds (brought into the
// shape the program asks with: at most 40 days, applied at most a day after
// the end), then the answer's body.
#include <algorithm>
#include <charconv>

#include "fuzzcheck.h"
#include "hahistory.h"

namespace {

constexpr int64_t stepSec = 600;
constexpr int64_t day = 86400;

haEntities sensors() {
    haEntities e;
    e.sess = "sensor.s";
    e.week = "sensor.w";
    e.sReset = "sensor.sr";
    e.wReset = "sensor.wr";
    e.exPct = "sensor.x";
    return e;
}

struct range {
    timept start, end, applied;
};

// The header line's three numbers; missing or odd ones fall back to a range
// around the fixed "now".
range rangeOf(std::string_view& text) {
    size_t nl = text.find('\n');
    std::string_view head = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    int64_t v[3] = {unixSec(fuzzNow()) - 31 * day, unixSec(fuzzNow()), unixSec(fuzzNow())};
    for (int64_t& x : v) {
        head = trimSpace(head);
        auto [p, ec] = std::from_chars(head.data(), head.data() + head.size(), x);
        head.remove_prefix(size_t(p - head.data()));
    }
    int64_t start = std::clamp<int64_t>(v[0], 1, int64_t(4e11));
    int64_t end = start + std::clamp<int64_t>(v[1] - start, 0, 40 * day);
    int64_t applied = end + std::clamp<int64_t>(v[2] - end, 0, day);
    return {unixLocal(start), unixLocal(end), unixLocal(applied)};
}

void checkDensified(const std::vector<sample>& list, const std::vector<sample>& dense, const timept& applied) {
    if (list.empty()) {
        FUZZ_CHECK(dense.empty());
        return;
    }
    size_t bound = list.size() + size_t((applied.us - list.front().t.us) / (stepSec * usPerSec)) + 1;
    FUZZ_CHECK(dense.size() <= bound);
    size_t k = 0;  // the next recorded sample to meet
    const sample* last = nullptr;
    for (size_t i = 0; i < dense.size(); ++i) {
        const sample& d = dense[i];
        FUZZ_CHECK(i == 0 || dense[i - 1].t < d.t);
        if (k < list.size() && d.t.us == list[k].t.us) {  // a recorded sample, unchanged
            FUZZ_CHECK(d.sess == list[k].sess && d.week == list[k].week && d.extra == list[k].extra);
            last = &list[k++];
            continue;
        }
        // A copy of the last recorded sample, one step after the one before.
        FUZZ_CHECK(last && d.t.us - dense[i - 1].t.us == stepSec * usPerSec);
        FUZZ_CHECK(d.t < (k < list.size() ? list[k].t : applied));
        FUZZ_CHECK(d.week == last->week && d.extra == last->extra && d.wReset == last->wReset);
        bool reset = !last->sReset.zero() && d.t > last->sReset;
        FUZZ_CHECK(reset ? d.sess == 0 && d.sReset.zero() : d.sess == last->sess && d.sReset == last->sReset);
    }
    FUZZ_CHECK(k == list.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzzText(data, size);
    range r = rangeOf(text);
    sendFn send = [&](const httpReq&, std::chrono::milliseconds, size_t) -> std::optional<httpResp> {
        httpResp a;
        a.status = 200;
        a.body = std::string(text);
        return a;
    };
    haHistory h = fetchHAHistory(haClient(send), "http://127.0.0.1:8123", "tok", r.start, sensors(), r.end);
    FUZZ_CHECK(!h.err || (h.err == errFormat && h.list.empty()));
    for (size_t i = 0; i < h.list.size(); ++i) {
        const sample& s = h.list[i];
        checkSourceSample(s);
        FUZZ_CHECK(r.start <= s.t && s.t <= r.end);
        FUZZ_CHECK(i == 0 || h.list[i - 1].t < s.t);
    }
    checkDensified(h.list, densify(h.list, stepSec, r.applied), r.applied);
    return 0;
}
