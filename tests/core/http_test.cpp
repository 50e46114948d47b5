/*
 * Looks names up with headerGet, which ignores case and returns the earliest duplicate's value.
 */
#include <gtest/gtest.h>

#include "http.h"

TEST(HeaderGet, CaseInsensitiveFirstWins) {
    std::vector<header> hs = {{"X-One", "a"}, {"x-one", "b"}, {"Other", "c"}};
    EXPECT_EQ(headerGet(hs, "X-ONE").value(), "a");
    EXPECT_EQ(headerGet(hs, "other").value(), "c");
    // A mere prefix of a stored name must not match.
    EXPECT_FALSE(headerGet(hs, "x-on").has_value());
    EXPECT_FALSE(headerGet({}, "x").has_value());
}
