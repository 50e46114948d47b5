// parseDecimal over any text: a finite number equal to what the C library
// reads from the same text, or nothing; never blanks, hex, "inf" or "nan".
#include <cstring>

#include "decimal.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
