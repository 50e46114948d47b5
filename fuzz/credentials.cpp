// Claude Code's credentials file. The first byte picks the form: the input
// as the whole file, or the input as the expiry of a file that is otherwise
// valid, once as a JSON value and once inside a JSON string. Either a token
// or errNoToken, and a number reads as the same expiry in both forms.
#include "credentials.h"
#include "decimal.h"
#include "fuzzcheck.h"
#include "jsonread.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
