// Fixed-point writing: exact rounding with ties to even, and a decimal
// point under a German C locale too, whose printf writes a comma.
#include "decimal.h"

#include <gtest/gtest.h>

#include "fixedcases.h"
#include "testutil.h"

namespace {

TEST(FixedDecimal, ExactDigitsWithAPoint) {
    for (const fixedCase& c : fixedCases) EXPECT_EQ(fixedDecimal(c.x, c.decimals), c.text) << c.x;
    scopedGermanNumeric de;
    if (!de.active) GTEST_SKIP() << "no German locale on this system";
    for (const fixedCase& c : fixedCases) EXPECT_EQ(fixedDecimal(c.x, c.decimals), c.text) << c.x << " in German";
}

}  // namespace
