// Strict decimal reading and fixed-point writing, independent of the C locale.
#include "decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipDigits(std::string_view s, size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// True when s is [+-] digits [. digits] [e [+-] digits], with at least one
// mantissa digit on either side of the point.
bool decimalShape(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t intStart = i;
    i = skipDigits(s, i);
    size_t mantDigits = i - intStart;
    if (i < s.size() && s[i] == '.') {
        size_t fracStart = ++i;
        i = skipDigits(s, i);
        mantDigits += i - fracStart;
    }
    if (mantDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expStart = i;
        i = skipDigits(s, i);
        if (i == expStart) return false;
    }
    return i == s.size();
}

}  // namespace

std::optional<double> parseDecimal(std::string_view s) {
    if (!decimalShape(s)) return std::nullopt;
    if (s.front() == '+') s.remove_prefix(1);  // from_chars takes no plus sign
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int64_t> parseWhole(std::string_view s) {
    // from_chars takes a "-" but not a "+".
    bool plus = !s.empty() && s[0] == '+';
    if (plus) s.remove_prefix(1);
    if (s.empty() || (plus && s[0] == '-')) return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string fixedDecimal(double x, int decimals) {
    char buf[400];  // enough for any double in fixed notation
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    if (n < 0 || size_t(n) >= sizeof buf) return {};
    std::string s(buf, size_t(n));
    if (decimals <= 0 || !std::isfinite(x)) return s;
    // A locale's decimal mark, which a host might have set, stands between
    // the whole digits and the decimals.
    const size_t mark = skipDigits(s, s[0] == '-' ? 1 : 0);
    size_t after = mark;
    while (after < s.size() && !isDigit(s[after])) ++after;
    return s.replace(mark, after - mark, ".");
}
