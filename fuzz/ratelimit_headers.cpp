// The header probe's answer headers, one "name: value" per input line: the
// record has a window exactly where a utilisation header was readable, and
// nothing but the two main windows.
#include "anthropic.h"
#include "fuzzcheck.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    headerUsage h = parseUsageHeaders(headersOf(fuzzText(data, size)), fuzzNow());
    checkUsage(h.u, "header");
    FUZZ_CHECK(h.found == (h.u.session.hasData || h.u.week.hasData));
    FUZZ_CHECK(h.u.session.hasData == !h.u.session.key.empty());
    FUZZ_CHECK(h.u.week.hasData == !h.u.week.key.empty());
    FUZZ_CHECK(h.u.extra.empty() && !h.u.credits);
    return 0;
}
