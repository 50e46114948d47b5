// Claude Code's credentials file, token choice, Base64 and the stored token
// form (with the native stand-in for data protection).
#include <gtest/gtest.h>

#include <filesystem>

#include "credentials.h"
#include "dpapi.h"
#include "extremenumbers.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

std::string oauth(const std::string& members) { return R"({"claudeAiOauth":{)" + members + "}}"; }

constexpr int64_t msExpiry = 1700000000000;  // 1.7 × 10^12 ms

}  // namespace

// ---------------------------------------------------------------- path

TEST(CredentialsPath, Locations) {
    struct {
        const char* configDir;
        const char* userProfile;
        const char* home;
        const char* want;
    } cases[] = {
        {"/cfg/claude", "/users/u", "/home/h", "/cfg/claude/.credentials.json"},
        {"/cfg//claude/./", nullptr, nullptr, "/cfg/claude/.credentials.json"},
        {"relative/./dir", nullptr, nullptr, "relative/dir/.credentials.json"},
        {"", "/users/u", "/home/h", "/users/u/.claude/.credentials.json"},  // empty counts as unset
        {nullptr, "/users//u/", "/home/h", "/users/u/.claude/.credentials.json"},
        {nullptr, "", "/home/h", "/home/h/.claude/.credentials.json"},
        {nullptr, nullptr, "/home/h", "/home/h/.claude/.credentials.json"},
    };
    for (const auto& c : cases) {
        scopedEnv a("CLAUDE_CONFIG_DIR", c.configDir), b("USERPROFILE", c.userProfile), h("HOME", c.home);
        EXPECT_EQ(credentialsPath(), c.want) << (c.configDir ? c.configDir : "(unset)");
    }
}

// A profile's own folder ("ClaudeConfigDir") comes before the environment's
// and the home folder; one of only blanks counts as none.
TEST(CredentialsPath, AProfilesOwnFolderFirst) {
    scopedEnv a("CLAUDE_CONFIG_DIR", "/cfg/env"), b("USERPROFILE", "/users/u");
    EXPECT_EQ(credentialsPath("/konten/arbeit"), "/konten/arbeit/.credentials.json");
    EXPECT_EQ(credentialsPath(" /konten//b\u00fcro/ "), "/konten/b\u00fcro/.credentials.json");
    EXPECT_EQ(credentialsPath("  "), "/cfg/env/.credentials.json");
    EXPECT_EQ(credentialsPath(""), "/cfg/env/.credentials.json");
}

// ---------------------------------------------------------------- file content

TEST(ParseCredentials, ExpiryForms) {
    struct {
        std::string expires;  // raw JSON text of "expiresAt", empty: member missing
        int64_t wantUs;       // 0: zero time
    } cases[] = {
        {"1700000000000", msExpiry * 1000},
        {"1.7e12", msExpiry * 1000},
        {R"("1700000000000")", msExpiry * 1000},
        {R"("  1700000000000 ")", msExpiry * 1000},  // blanks inside the quotes
        {"1700000000", int64_t(1700000000) * 1000000},
        {R"("1700000000.9")", int64_t(1700000000) * 1000000},  // fraction dropped
        {"1000000000000", int64_t(1000000000000) * 1000000},  // exactly 10^12: seconds
        // Found by fuzzing: more digits than a double holds must still round
        // to the nearest double, as in the string form, not 1 ms below it.
        {"500000000000001.000", int64_t(500000000000001) * 1000},
        {R"("500000000000001.000")", int64_t(500000000000001) * 1000},
        {"0e-110", 0},
        {"", 0},
        {"null", 0},
        {R"("null")", 0},
        {R"("")", 0},
        {"0", 0},
        {"-5", 0},
        {R"("-1700000000000")", 0},
        {R"("soon")", 0},
        {R"("2025-06-01T00:00:00Z")", 0},  // a time stamp is not a number
        {R"("0x10")", 0},
        {R"("inf")", 0},
        {"true", 0},
        {"{}", 0},
        {"[1700000000]", 0},
        {"1e400", 0},  // beyond a double: no expiry, the file stays readable
    };
    for (const auto& c : cases) {
        std::string members = R"("accessToken":"tok","subscriptionType":"max")";
        if (!c.expires.empty()) members += R"(,"expiresAt":)" + c.expires;
        tokenResult r = parseCredentials(oauth(members));
        ASSERT_FALSE(r.err) << c.expires;
        EXPECT_EQ(r.token, "tok");
        EXPECT_EQ(r.plan, "max");
        if (c.wantUs == 0) {
            EXPECT_TRUE(r.expiry.zero()) << c.expires;
        } else {
            EXPECT_FALSE(r.expiry.zero()) << c.expires;
            EXPECT_EQ(r.expiry.us, c.wantUs) << c.expires;
            EXPECT_EQ(r.expiry.kind, timept::localKind) << c.expires;
        }
    }
}

TEST(ParseCredentials, NoTokenCases) {
    std::string deep = std::string(50000, '[') + std::string(50000, ']');
    const std::string cases[] = {
        "",
        "null",
        "[]",
        "\"x\"",
        "{}",
        "not json",
        std::string("\x00\xff\xfe{", 4),
        R"({"claudeAiOauth":null})",
        R"({"claudeAiOauth":"tok"})",
        R"({"claudeAiOauth":["tok"]})",
        oauth(""),
        oauth(R"("accessToken":"")"),
        oauth(R"("accessToken":null)"),
        oauth(R"("accessToken":42)"),
        oauth(R"("accessToken":{"v":"tok"})"),
        oauth(R"("accessToken":"tok","subscriptionType":7)"),  // a member of another type
        oauth(R"("accessToken":"tok")") + "x",
        oauth(R"("accessToken":"tok",)"),
        R"({"claudeAiOauth":{"accessToken":"tok")",
        deep,
        R"({"claudeAiOauth":)" + deep + "}",
    };
    for (const std::string& c : cases) {
        tokenResult r = parseCredentials(c);
        EXPECT_TRUE(r.err == errNoToken) << c.substr(0, 60);
        EXPECT_TRUE(r.token.empty());
    }
}

// As a number or in a string, in "expiresAt" or elsewhere: the token is read
// and never counts as expired, whether the number is 0 or beyond a double.
TEST(ParseCredentials, ExtremeExponentsMeanNoExpiry) {
    for (const extremeNumber& n : extremeNumbers()) {
        for (const std::string& expires : {n.text, '"' + n.text + '"'}) {
            tokenResult r = parseCredentials(R"({"n":)" + n.text + R"(,"claudeAiOauth":{"accessToken":"tok",)" +
                                             R"("expiresAt":)" + expires + R"(,"scopes":[)" + n.text + "]}}");
            ASSERT_FALSE(r.err) << expires.substr(0, 30);
            EXPECT_EQ(r.token, "tok");
            EXPECT_TRUE(r.expiry.zero()) << expires.substr(0, 30);
        }
    }
}

TEST(ParseCredentials, OtherMembersIgnored) {
    tokenResult r = parseCredentials(
        R"({"mcp":{"x":[1,2,{"y":null}]},"claudeAiOauth":{"refreshToken":"r","scopes":["a"],)"
        R"("accessToken":"sk-ant-oat01-\u00e4bc","expiresAt":null,"isMax":true}})");
    ASSERT_FALSE(r.err);
    EXPECT_EQ(r.token, "sk-ant-oat01-\u00e4bc");
    EXPECT_TRUE(r.expiry.zero());
    EXPECT_EQ(r.plan, "");
}

// ---------------------------------------------------------------- file and token choice

TEST(TokenFromCredentials, ReadsTheFileAtItsPath) {
    tempDir d;
    scopedEnv cfg("CLAUDE_CONFIG_DIR", d.dir.c_str());
    EXPECT_TRUE(tokenFromCredentials().err == errNoToken);  // missing file

    const std::string good = oauth(R"("accessToken":"file-tok","expiresAt":1700000000000,"subscriptionType":"pro")");
    writeBytes(d.path(".credentials.json"), good);
    tokenResult r = tokenFromCredentials();
    ASSERT_FALSE(r.err);
    EXPECT_EQ(r.token, "file-tok");
    EXPECT_EQ(r.plan, "pro");
    EXPECT_EQ(r.expiry.us, msExpiry * 1000);

    writeBytes(d.path(".credentials.json"), "{\"claudeAiOauth\":");  // cut off while Claude Code writes it
    EXPECT_TRUE(tokenFromCredentials().err == errNoToken);

    tempDir asDir;  // a folder where the file should be
    fs::create_directories(asDir.dir / ".credentials.json");
    scopedEnv cfg2("CLAUDE_CONFIG_DIR", asDir.dir.c_str());
    EXPECT_TRUE(tokenFromCredentials().err == errNoToken);
}

// A credentials file is a few hundred bytes; one beyond 1 MiB is not read
// at all and counts as unreadable.
TEST(TokenFromCredentials, FileOverOneMiBIsUnreadable) {
    tempDir d;
    scopedEnv cfg("CLAUDE_CONFIG_DIR", d.dir.c_str());
    const std::string open = R"({"claudeAiOauth":{"accessToken":"file-tok","pad":")", close = R"("}})";
    const size_t mib = 1 << 20;
    for (size_t size : {mib, mib + 1, 8 * mib}) {
        std::string file = open + std::string(size - open.size() - close.size(), 'x') + close;
        writeBytes(d.path(".credentials.json"), file);
        tokenResult r = tokenFromCredentials();
        if (size <= mib) {
            EXPECT_FALSE(r.err) << size;
            EXPECT_EQ(r.token, "file-tok");
        } else {
            EXPECT_TRUE(r.err == errNoToken) << size;
            EXPECT_TRUE(r.token.empty());
        }
    }
}

TEST(CurrentToken, SourceChoosesToken) {
    tempDir d;
    scopedEnv cfg("CLAUDE_CONFIG_DIR", d.dir.c_str());
    const std::string good = oauth(R"("accessToken":"file-tok","expiresAt":1700000000000,"subscriptionType":"pro")");
    writeBytes(d.path(".credentials.json"), good);

    // "eigen" never consults the file, even when the own token is missing or unreadable.
    for (const std::string& stored : {std::string(), std::string("!!"), base64Encode("no marker")}) {
        tokenResult r = currentToken("eigen", stored);
        EXPECT_TRUE(r.err == errNoToken) << stored;
        EXPECT_TRUE(r.token.empty());
    }
    tokenResult own = currentToken("eigen", encToken("  own-tok \n"));
    ASSERT_FALSE(own.err);
    EXPECT_EQ(own.token, "own-tok");
    EXPECT_TRUE(own.expiry.zero());
    EXPECT_EQ(own.plan, "");

    for (const char* source : {"claude", "", "unknown"}) {
        tokenResult r = currentToken(source, encToken("own-tok"));
        ASSERT_FALSE(r.err) << source;
        EXPECT_EQ(r.token, "file-tok") << source;
        EXPECT_EQ(r.plan, "pro");
    }

    // A profile's own folder: its login, not the environment's; a folder
    // without one is no login, whatever the environment's holds.
    tempDir other;
    writeBytes(other.path(".credentials.json"), oauth(R"("accessToken":"work-tok")"));
    EXPECT_EQ(currentToken("claude", "", other.dir.string()).token, "work-tok");
    tempDir empty;
    EXPECT_TRUE(currentToken("claude", "", empty.dir.string()).err == errNoToken);
    EXPECT_TRUE(currentToken("eigen", "", other.dir.string()).err == errNoToken) << "the own token stays the own token";
}

// ---------------------------------------------------------------- stored form

TEST(StoredToken, RoundTripAndFailures) {
    EXPECT_EQ(encToken(""), "");
    EXPECT_EQ(encToken(" \t\r\n "), "");  // blanks only are stored as empty
    std::string stored = encToken("\t secret token\u00e4 ");
    EXPECT_NE(stored, "");
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    ASSERT_TRUE(base64Decode(stored));
    EXPECT_EQ(ownToken(stored), "secret token\u00e4");
    EXPECT_EQ(haToken(stored), "secret token\u00e4");

    // Undecodable or unprotectable stored text reads as no token.
    for (const std::string& bad : {std::string(), std::string("not base64!"), std::string("QUJD"),
                                   stored.substr(0, stored.size() - 1), base64Encode("ZWTEST1")})
        EXPECT_EQ(ownToken(bad), "") << bad;

    // The result is not trimmed again.
    EXPECT_EQ(ownToken(base64Encode(dpapi(" padded ", true))), " padded ");
}

TEST(NativeDpapi, IsAMarkedStandIn) {
    EXPECT_EQ(dpapi("", true), "");
    EXPECT_EQ(dpapi("", false), "");
    std::string p = dpapi(std::string("a\0b", 3), true);
    EXPECT_EQ(p.substr(0, 7), "ZWTEST1");
    EXPECT_EQ(dpapi(p, false), std::string("a\0b", 3));
    EXPECT_EQ(dpapi("ZWTEST1", false), "");
    EXPECT_EQ(dpapi("plain bytes", false), "");
}

TEST(Base64, Vectors) {
    struct {
        const char* plain;
        const char* coded;
    } cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.coded);
        EXPECT_EQ(base64Decode(c.coded).value_or("<fail>"), c.plain);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(base64Decode(base64Encode(all)).value_or(""), all);
}

TEST(Base64, RejectsInvalid) {
    for (const char* s : {"Z", "Zg", "Zg=", "Zm9", "Zg===", "====", "Z===", "Zg=a", "Z=g=", "Zg==Zg==", "Zm9v\n",
                          "Zm 9", "Zm9-", "Zm9_", "Zm\xc3\xa4"})
        EXPECT_FALSE(base64Decode(s)) << s;
}

TEST(SecureWipe, ClearsContent) {
    std::string s(100, 'k');
    secureWipe(s);
    EXPECT_TRUE(s.empty());
    EXPECT_GE(s.capacity(), 100u);
    EXPECT_EQ(std::string(s.data(), 100), std::string(100, '\0'));  // same buffer, now zeros
}
