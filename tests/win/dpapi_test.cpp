// Windows data protection as the stored tokens use it.
#include "dpapi.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(DPAPI, RoundTrip) {
    for (const std::string& plain : {"sk-ant-oat01-Zeichen"s, "Grüße € 😀"s, "a\0b\xff"s, std::string(5000, 'k')}) {
        std::string sealed = dpapi(plain, true);
        ASSERT_FALSE(sealed.empty());
        EXPECT_EQ(sealed.find(plain), std::string::npos) << "plain text visible in the protected blob";
        EXPECT_EQ(dpapi(sealed, false), plain);
    }
}

TEST(DPAPI, BadInputGivesEmpty) {
    std::string sealed = dpapi("geheim", true);
    ASSERT_GT(sealed.size(), 40u);
    std::string tampered = sealed;
    tampered[tampered.size() - 10] ^= 0x01;
    EXPECT_EQ(dpapi(tampered, false), "");
    EXPECT_EQ(dpapi(sealed.substr(0, sealed.size() / 2), false), "");
    EXPECT_EQ(dpapi("kein geschützter Blob", false), "");
    EXPECT_EQ(dpapi("", true), "");
    EXPECT_EQ(dpapi("", false), "");
}
