// The Windows build's C library writes the same fixed-point digits as the
// native one: the history file and the texts read alike on both.
#include "decimal.h"

#include <gtest/gtest.h>

#include "fixedcases.h"

namespace {

TEST(FixedDecimal, TheWindowsLibraryRoundsExactly) {
    for (const fixedCase& c : fixedCases) EXPECT_EQ(fixedDecimal(c.x, c.decimals), c.text) << c.x;
}

}  // namespace
