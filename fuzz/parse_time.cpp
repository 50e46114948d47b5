// parseTime over any text: the zero time, or a point in time with a sane
// offset that reads back the same from its UTC form; blanks around the text
// change nothing. And a moment made of the input, written as RFC 3339 with
// any offset and fraction, or as Unix seconds or milliseconds, reads back
// as that moment.
#include <cinttypes>

#include "fuzzcheck.h"
#include "writers.h"

namespace {

void checkRoundTrip(const uint8_t* data, size_t size) {
    fuzzReader in{data, size};
    const fuzzStamp st = fuzzRfc3339(in);
    FUZZ_CHECK(sameInstant(parseTime(st.text), st.at));
    // Seconds up to 10^12, milliseconds above, up to 9 * 10^15.
    const int64_t n = 1 + int64_t(in.u64() % uint64_t(9e15));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRId64, n);
    FUZZ_CHECK(sameInstant(parseTime(buf), n > int64_t(1e12) ? microsLocal(n * 1000) : unixLocal(n)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRoundTrip(data, size);
    std::string_view text = fuzzText(data, size);
    timept t = parseTime(text);
    timept padded = parseTime(" \t" + std::string(text) + "\r\n");
    FUZZ_CHECK(padded.us == t.us && padded.kind == t.kind && padded.offSec == t.offSec);
    if (t.zero()) return 0;
    FUZZ_CHECK(t.kind == timept::localKind || t.kind == timept::offsetKind);
    FUZZ_CHECK(t.offSec > -86400 && t.offSec < 86400);
    FUZZ_CHECK(t.kind == timept::offsetKind || t.us >= 0);  // a number above 0, whole seconds kept
    // The UTC form of years 0000 to 9999 is itself a readable time stamp.
    const int64_t y0 = daysFromCivil(0, 1, 1) * 86400, y10000 = daysFromCivil(10000, 1, 1) * 86400;
    int64_t s = unixSec(t);
    if (s >= y0 && s < y10000) FUZZ_CHECK(unixSec(parseTime(rfc3339Utc(t))) == s);
    localTm(t);  // any instant has a local calendar date
    return 0;
}
