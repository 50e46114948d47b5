// The header probe's answer headers, one "name: value" per input line: the
// record has a window exactly where a utilisation header was readable, and
// nothing but the two main windows. And headers written from two windows
// made of the input (a share of the limit, a reset time in Unix seconds or
// RFC 3339, or none; names in any case) read back as those windows.
#include <cinttypes>

#include "anthropic.h"
#include "fuzzcheck.h"
#include "writers.h"

namespace {

std::vector<header> headersOf(std::string_view text) {
    std::vector<header> hs;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        hs.push_back({std::string(line.substr(0, colon)), std::string(trimSpace(line.substr(colon + 1)))});
    }
    return hs;
}

// The name with its letters in upper or lower case as the bits say.
std::string anyCase(std::string name, uint64_t bits) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z' && bits & 1) c = char(c - 'a' + 'A');
        bits = bits >> 1 | bits << 63;
    }
    return name;
}

void checkRoundTrip(const uint8_t* data, size_t size) {
    fuzzReader in{data, size};
    const uint64_t bits = in.u64();
    std::vector<header> hs = {{"request-id", "req_1"}, {"anthropic-ratelimit-unified-status", "allowed"}};
    struct sent {
        const char* tag;
        bool given;
        double share;
        timept reset;
    } windows[2] = {{"5h", false, 0, {}}, {"7d", false, 0, {}}};
    for (sent& w : windows) {
        const uint8_t form = in.u8();
        w.given = form & 1;
        w.share = fuzzPct(in) / 100;
        const std::string prefix = std::string("anthropic-ratelimit-unified-") + w.tag;
        if (w.given) hs.push_back({anyCase(prefix + "-utilization", bits), fuzzNumber(w.share)});
        if (form & 2) {
            const fuzzStamp st = fuzzRfc3339(in);
            hs.push_back({anyCase(prefix + "-reset", ~bits), st.text});
            w.reset = st.at;
        } else if (form & 4) {
            const int64_t sec = 1 + int64_t(in.u64() % uint64_t(1e12));
            char buf[24];
            std::snprintf(buf, sizeof buf, "%" PRId64, sec);
            hs.push_back({anyCase(prefix + "-reset", ~bits), buf});
            w.reset = unixLocal(sec);
        }
    }
    const headerUsage h = parseUsageHeaders(hs, fuzzNow());
    FUZZ_CHECK(h.found == (windows[0].given || windows[1].given));
    const window* got[2] = {&h.u.session, &h.u.week};
    const char* keys[2] = {"five_hour", "seven_day"};
    for (int i = 0; i < 2; ++i) {
        const sent& w = windows[i];
        const window& g = *got[i];
        FUZZ_CHECK(g.hasData == w.given);
        if (!w.given) continue;
        FUZZ_CHECK(g.key == keys[i] && g.pct == clampPct(w.share * 100));
        FUZZ_CHECK(w.reset.zero() ? g.resets.zero() : sameInstant(g.resets, w.reset));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRoundTrip(data, size);
    headerUsage h = parseUsageHeaders(headersOf(fuzzText(data, size)), fuzzNow());
    checkUsage(h.u, "header");
    FUZZ_CHECK(h.found == (h.u.session.hasData || h.u.week.hasData));
    FUZZ_CHECK(h.u.session.hasData == !h.u.session.key.empty());
    FUZZ_CHECK(h.u.week.hasData == !h.u.week.key.empty());
    FUZZ_CHECK(h.u.extra.empty() && !h.u.credits);
    return 0;
}
