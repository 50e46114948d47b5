// parseTime over any text: the zero time, or a point in time with a sane
// offset that reads back the same from its UTC form; blanks around the text
// change nothing.
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
