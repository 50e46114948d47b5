// UTF-8 <-> UTF-16 at the Windows boundary: round trip, and invalid UTF-8 gives no text.
#include <gtest/gtest.h>

#include "winstr.h"

TEST(WinStr, RoundTripAndInvalid) {
    std::string s = "Café € 80% 😀 Woche · Opus";
    EXPECT_EQ(u8(u16(s)), s);
    EXPECT_EQ(u16("\xC3\x28"), L"");
    EXPECT_EQ(u16(""), L"");
}
