// Strict decimal reading and fixed-point writing, independent of the C locale.
#include "decimal.h"

#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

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

// ================================================================ writing

namespace {

// The decimal digits of n, least significant first.
std::string digitsOf(uint64_t n) {
    std::string d;
    do d.push_back(char('0' + n % 10)); while (n /= 10);
    return d;
}

// round(m * 2^e * 10^decimals) in decimal digits, least significant first.
std::string scaledDigits(uint64_t m, int e, int decimals) {
    if (e >= 0) {  // a whole number: m times 2^e in limbs of nine digits, then the zeros of its decimals
        std::vector<uint32_t> limbs{uint32_t(m % 1000000000), uint32_t(m / 1000000000 % 1000000000),
                                    uint32_t(m / 1000000000000000000)};
        for (int left = e; left > 0; left -= 30) {
            const int k = left < 30 ? left : 30;
            uint64_t carry = 0;
            for (uint32_t& l : limbs) {
                const uint64_t x = (uint64_t(l) << k) + carry;  // below 10^9 * 2^30 + 2^34
                l = uint32_t(x % 1000000000), carry = x / 1000000000;
            }
            for (; carry; carry /= 1000000000) limbs.push_back(uint32_t(carry % 1000000000));
        }
        std::string d(size_t(decimals), '0');
        for (uint32_t l : limbs)
            for (int i = 0; i < 9; ++i, l /= 10) d.push_back(char('0' + l % 10));
        while (d.size() > size_t(decimals) + 1 && d.back() == '0') d.pop_back();
        return d;
    }
    uint64_t n = m;  // below 2^53, times at most 1000: below 2^63
    for (int i = 0; i < decimals; ++i) n *= 10;
    const int s = -e;
    if (s >= 64) return "0";  // n < 2^63 <= half of 2^s: it rounds to 0
    const uint64_t q = n >> s, rest = n & ((uint64_t(1) << s) - 1), half = uint64_t(1) << (s - 1);
    return digitsOf(q + (rest > half || (rest == half && (q & 1))));
}

}  // namespace

char* fixedChars(char* p, char* end, double v, int decimals) {
    assert(decimals >= 0 && decimals <= 3);
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const int biased = int(bits >> 52 & 0x7ff);
    const uint64_t frac = bits & ((uint64_t(1) << 52) - 1);
    std::string out = bits >> 63 ? "-" : "";
    if (biased == 0x7ff) {
        out += frac ? "nan" : "inf";
    } else {
        std::string d = biased ? scaledDigits(frac | uint64_t(1) << 52, biased - 1075, decimals)
                               : scaledDigits(frac, -1074, decimals);
        if (d.size() <= size_t(decimals)) d.resize(size_t(decimals) + 1, '0');
        for (size_t i = d.size(); i-- > 0;) {
            out.push_back(d[i]);
            if (i == size_t(decimals) && decimals > 0) out.push_back('.');
        }
    }
    if (out.size() > size_t(end - p)) return p;
    std::memcpy(p, out.data(), out.size());
    return p + out.size();
}
