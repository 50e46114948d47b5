// Claude Code's credentials file. The first byte picks the form: the input
// as the whole file, or the input as the expiry of a file that is otherwise
// valid, once as a JSON value and once inside a JSON string. Either a token
// or errNoToken, and a number reads as the same expiry in both forms. And
// a file written from a token, a plan and an expiry made of the input reads
// back as them.
#include <cinttypes>

#include "credentials.h"
#include "decimal.h"
#include "fuzzcheck.h"
#include "jsonread.h"
#include "writers.h"

namespace {

void checkToken(const tokenResult& r) {
    checkOneOf(!r.token.empty(), r.err, {&errNoToken});
    if (r.err) {
        FUZZ_CHECK(r.token.empty() && r.expiry.zero() && r.plan.empty());
        return;
    }
    FUZZ_CHECK(r.expiry.zero() || (r.expiry.kind == timept::localKind && r.expiry.us >= 0));
}

std::string withExpiry(std::string_view expiresAt) {
    return R"({"claudeAiOauth":{"accessToken":"sk-ant-oat01-t","expiresAt":)" + std::string(expiresAt) +
           R"(,"subscriptionType":"pro"}})";
}

// What the reader strips from an expiry given as a string.
std::string_view quotesAndSpacesOff(std::string_view s) {
    while (!s.empty() && (s.front() == '"' || s.front() == ' ')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == '"' || s.back() == ' ')) s.remove_suffix(1);
    return s;
}

// The file as Claude Code writes it, with members it may add around the
// three that are read: no expiry, or seconds, or milliseconds (above 10^12),
// as a number or as a string.
void checkRoundTrip(const uint8_t* data, size_t size) {
    fuzzReader in{data, size};
    std::string token = fuzzUnicode(in, 64), plan = fuzzUnicode(in, 16);
    if (token.empty()) token = "t";
    const uint8_t form = in.u8();
    const int64_t n = 1 + int64_t(in.u64() % uint64_t(9e15));
    char num[32];
    std::snprintf(num, sizeof num, "%" PRId64, n);
    const std::string expiry = form % 3 == 0 ? "null" : form % 3 == 1 ? std::string(num) : jsonQuote(num);
    const timept want = form % 3 == 0 ? zeroTime() : n > int64_t(1e12) ? microsLocal(n * 1000) : unixLocal(n);
    const std::string file = R"({"claudeAiOauth":{"accessToken":)" + jsonQuote(token) + R"(,"refreshToken":"r","expiresAt":)" +
                             expiry + R"(,"scopes":["user:inference"],"subscriptionType":)" + jsonQuote(plan) +
                             R"(},"mcpOAuth":{}})";
    const tokenResult r = parseCredentials(file);
    FUZZ_CHECK(!r.err && r.token == token && r.plan == plan && sameInstant(r.expiry, want));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRoundTrip(data, size);
    if (size == 0) return 0;
    std::string_view in = fuzzText(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        checkToken(parseCredentials(in));
        return 0;
    }
    tokenResult asValue = parseCredentials(withExpiry(in));
    tokenResult asString = parseCredentials(withExpiry(jsonQuote(in)));
    checkToken(asValue);
    checkToken(asString);
    if (!asValue.err && parseDecimal(quotesAndSpacesOff(in))) FUZZ_CHECK(asValue.expiry == asString.expiry);
    return 0;
}
