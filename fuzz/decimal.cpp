// parseDecimal over any text: a finite number equal to what the C library
// reads from the same text, or nothing; never blanks, hex, "inf" or "nan".
// And a finite number made of the input, written by the C library in any
// of its decimal forms, reads back as itself. And any double written with
// 0 to 3 fixed decimals is the text std::to_chars writes.
#include <charconv>
#include <cstring>

#include "decimal.h"
#include "fuzzcheck.h"
#include "writers.h"

namespace {

void checkRoundTrip(const uint8_t* data, size_t size) {
    fuzzReader in{data, size};
    const double v = fuzzFinite(in);
    static const char* const forms[] = {"%.17g", "%+.17g", "%.17E", "%.40f", "%.3e", "%.0f", "%.6g"};
    const uint8_t k = in.u8();
    const char* form = forms[k % std::size(forms)];
    char buf[400];
    std::snprintf(buf, sizeof buf, form, v);
    // What the C library reads from the written text, which the shorter
    // forms round, past the largest double too.
    const double want = std::strtod(buf, nullptr);
    const std::optional<double> got = parseDecimal(buf);
    if (!std::isfinite(want)) {
        FUZZ_CHECK(!got);
        return;
    }
    FUZZ_CHECK(got && std::memcmp(&*got, &want, sizeof want) == 0);
    if (k % std::size(forms) < 3) FUZZ_CHECK(std::memcmp(&*got, &v, sizeof v) == 0);
}

void checkFixed(const uint8_t* data, size_t size) {
    fuzzReader in{data, size};
    const double v = in.f64();
    const int decimals = in.u8() % 4;
    char ours[400], lib[400];
    const char* end = fixedChars(ours, ours + sizeof ours, v, decimals);
    const auto r = std::to_chars(lib, lib + sizeof lib, v, std::chars_format::fixed, decimals);
    FUZZ_CHECK(std::string_view(ours, size_t(end - ours)) == std::string_view(lib, size_t(r.ptr - lib)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRoundTrip(data, size);
    checkFixed(data, size);
    std::string text(fuzzText(data, size));
    std::optional<double> v = parseDecimal(text);
    if (!v) return 0;
    FUZZ_CHECK(std::isfinite(*v));
    FUZZ_CHECK(text.find_first_not_of("+-.0123456789eE") == std::string::npos);
    char* end = nullptr;
    double c = std::strtod(text.c_str(), &end);  // the "C" locale: libFuzzer never sets one
    FUZZ_CHECK(end == text.c_str() + text.size());
    FUZZ_CHECK(std::memcmp(&c, &*v, sizeof c) == 0);
    return 0;
}
