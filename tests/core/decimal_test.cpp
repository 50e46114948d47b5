// Fixed-point writing: the program's own formatter gives the very text of
// the C++ library's std::to_chars in chars_format::fixed, which natively is
// at hand to compare with.
#include "decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string ours(double v, int decimals) {
    char buf[400];
    return std::string(buf, fixedChars(buf, buf + sizeof buf, v, decimals));
}

std::string library(double v, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// Values where rounding and the edges of the format go wrong: exact ties
// (2.5, 0.125), values just beside a tie as binary holds them (0.015 is
// below it, 0.025 above), negative zero and negatives that round to zero,
// the smallest subnormal, the largest double with its 309 digits, the
// first doubles without fractions (2^52, 2^53), and what is not a number.
TEST(FixedChars, AgreesWithTheLibraryAtTheEdges) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double rows[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.005, 0.015, 0.025, -0.001, -0.0049,
                           9.995, 99.995, 37.5, 100, 0.1, 1e-5, 4.9e-324, -4.9e-324, 2.2250738585072014e-308,
                           4503599627370496.5, 9007199254740992.0, 9007199254740993.0, 1e22, 1e300,
                           std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), inf, -inf,
                           nan, -nan};
    for (double v : rows)
        for (int d = 0; d <= 3; ++d) EXPECT_EQ(ours(v, d), library(v, d)) << v << " with " << d << " decimals";
    EXPECT_EQ(ours(-0.0, 2), "-0.00");
    EXPECT_EQ(ours(2.5, 0), "2") << "a tie goes to the even neighbour";
    EXPECT_EQ(ours(0.025, 2), "0.03") << "0.025 lies above the tie as a double";
}

// Any bit pattern, and values near the hundredths and thousandths the
// history and the screen write: the same text as the library's.
TEST(FixedChars, AgreesWithTheLibraryOverManyValues) {
    std::mt19937_64 rng(20270104);
    for (int i = 0; i < 50000; ++i) {
        const double any = std::bit_cast<double>(rng());
        const double cents = double(int64_t(rng() % 2000001) - 1000000) / (i % 2 ? 100 : 1000);
        const double beside = std::nextafter(cents, i % 3 ? 1e9 : -1e9);
        const int d = int(i % 4);
        for (double v : {any, cents, beside}) ASSERT_EQ(ours(v, d), library(v, d)) << std::bit_cast<uint64_t>(v);
    }
}

TEST(FixedChars, WritesNothingWhereItDoesNotFit) {
    char buf[8] = "xxxxxxx";
    EXPECT_EQ(fixedChars(buf, buf + 4, 12.345, 2), buf) << "12.35 needs five";
    EXPECT_EQ(std::string(buf), "xxxxxxx");
    EXPECT_EQ(fixedChars(buf, buf + 5, 12.345, 2), buf + 5);
    EXPECT_EQ(std::string(buf, 5), "12.35");
}

}  // namespace
