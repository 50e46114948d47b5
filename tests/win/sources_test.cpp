// The usage sources on the real Windows services: stored tokens through
// DPAPI, and the Anthropic and Home Assistant clients through winSend against
// the fake server's "/anthropic…" and "/ha…" routes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "anthropic.h"
#include "appinfo.h"
#include "credentials.h"
#include "dpapi.h"
#include "extremenumbers.h"
#include "fake.h"
#include "homeassistant.h"
#include "winsend.h"

namespace {

// Sets an environment variable of the C runtime for a scope.
struct scopedCrtEnv {
    std::string name, old;
    bool had = false;
    scopedCrtEnv(const char* n, const std::string& value) : name(n) {
        if (const char* o = getenv(n)) {
            had = true;
            old = o;
        }
        _putenv_s(n, value.c_str());
    }
    ~scopedCrtEnv() { _putenv_s(name.c_str(), had ? old.c_str() : ""); }
};

}  // namespace

// ============================================================ stored tokens

TEST(StoredToken, RoundTripThroughDPAPI) {
    std::string stored = encToken("  sk-ant-oat01-Ab_9-xyz\t\n");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.size() % 4, 0u);
    EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(stored.find("sk-ant"), std::string::npos);
    EXPECT_EQ(ownToken(stored), "sk-ant-oat01-Ab_9-xyz") << "trimmed before it is protected";
    EXPECT_EQ(haToken(stored), "sk-ant-oat01-Ab_9-xyz");
}

TEST(StoredToken, UnusableStoredTextGivesEmpty) {
    std::string blob = dpapi("geheim", true);
    std::string tampered = blob;
    tampered[tampered.size() - 10] ^= 0x20;  // inside the signature; Wine checks no more
    struct row {
        const char* what;
        std::string stored;
    } rows[] = {
        {"nothing stored", ""},
        {"not Base64", "kein Base64!"},
        {"Base64 with a bad length", base64Encode(blob).substr(1)},
        {"Base64 of plain bytes", base64Encode("sk-ant-oat01-klartext")},
        {"Base64 of a tampered blob", base64Encode(tampered)},
    };
    for (const row& r : rows) {
        EXPECT_EQ(ownToken(r.stored), "") << r.what;
        EXPECT_EQ(haToken(r.stored), "") << r.what;
    }
}

TEST(StoredToken, BlankTokenIsStoredAsEmptyText) {
    for (const char* blank : {"", " ", " \t\r\n "}) EXPECT_EQ(encToken(blank), "") << "[" << blank << "]";
}

// ============================================================ Anthropic API

// A 403 from the usage endpoint is answered by exactly one message request
// whose rate-limit headers give the numbers.
TEST(AnthropicSource, ForbiddenUsageIsAnsweredByOneHeaderProbe) {
    scopedCrtEnv base("ANTHROPIC_BASE_URL", fakeURL("/anthropic/"));
    size_t from = fakeLog().size();
    usageResult r = fetchUsage(anthropicClient(winSend), "sk-ant-oat01-tok", zeroTime(), "", nowLocal);
    ASSERT_TRUE(r.u) << r.err.message();
    EXPECT_EQ(r.u->source, "header");
    EXPECT_DOUBLE_EQ(r.u->session.pct, 42);
    EXPECT_DOUBLE_EQ(r.u->week.pct, 10);
    EXPECT_EQ(r.u->session.resets, unixLocal(1767225600));

    std::vector<loggedReq> sent = loggedSince(from, "/anthropic");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/anthropic/api/oauth/usage");
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].path, "/anthropic/v1/messages");
    EXPECT_EQ(sent[1].body,
              R"({"model":"claude-haiku-4-5","max_tokens":1,"messages":[{"role":"user","content":"."}]})");
    EXPECT_EQ(headerAll(sent[1].headers, "Content-Type"), std::vector<std::string>{"application/json"});
    for (const loggedReq& q : sent) {
        EXPECT_EQ(headerAll(q.headers, "Authorization"), std::vector<std::string>{"Bearer sk-ant-oat01-tok"});
        EXPECT_EQ(headerAll(q.headers, "anthropic-beta"), std::vector<std::string>{"oauth-2025-04-20"});
        EXPECT_EQ(headerAll(q.headers, "Accept"), std::vector<std::string>{"application/json"});
        EXPECT_EQ(headerAll(q.headers, "User-Agent"), std::vector<std::string>{appUserAgent});
    }
}

TEST(AnthropicSource, UsageEndpointAnswerIsRead) {
    scopedCrtEnv base("ANTHROPIC_BASE_URL", fakeURL("/anthropic-ok"));
    size_t from = fakeLog().size();
    usageResult r = fetchUsage(anthropicClient(winSend), "tok", zeroTime(), "", nowLocal);
    ASSERT_TRUE(r.u) << r.err.message();
    EXPECT_EQ(r.u->source, "usage");
    EXPECT_DOUBLE_EQ(r.u->session.pct, 12.5);
    EXPECT_DOUBLE_EQ(r.u->week.pct, 55);
    ASSERT_EQ(r.u->extra.size(), 1u);
    EXPECT_EQ(r.u->extra[0].key, "seven_day_opus");
    EXPECT_EQ(loggedSince(from, "/anthropic").size(), 1u) << "no probe after a usable answer";
}

// A redirect from the usage endpoint, the probe or Home Assistant is an
// unexpected status; the token stays with the server it was meant for.
TEST(Sources, RedirectIsAnUnexpectedStatus) {
    scopedCrtEnv base("ANTHROPIC_BASE_URL", fakeURL("/moved"));
    usageResult r = fetchUsage(anthropicClient(winSend), "sk-ant-oat01-geheim", zeroTime(), "", nowLocal);
    EXPECT_TRUE(errIs(r.err, errNet));
    EXPECT_EQ(r.err.status, 302);
    EXPECT_EQ(errText(r.err), "Server-Fehler (HTTP 302)");
    r = fetchUsageHeaders(anthropicClient(winSend), "sk-ant-oat01-geheim", "", nowLocal);
    EXPECT_TRUE(errIs(r.err, errNet));
    EXPECT_EQ(r.err.status, 307);
    haResult h = fetchHA(haClient(winSend), fakeURL("/moved-ha"), "ha-geheim", nowLocal);
    EXPECT_TRUE(h.err == errHANet);
    EXPECT_TRUE(peerLog().empty()) << peerLog().size() << " request(s) reached the redirect's target";
}

TEST(AnthropicSource, NoServerGivesNetError) {
    scopedCrtEnv base("ANTHROPIC_BASE_URL", deadURL(""));
    usageResult r = fetchUsage(anthropicClient(winSend), "tok", zeroTime(), "", nowLocal);
    EXPECT_FALSE(r.u);
    EXPECT_TRUE(r.err == errNet);
}

// Here the C runtime that reads numbers for the JSON library is MinGW's: the
// usage answer and the credentials file come through the extreme exponents
// as in the native build.
TEST(AnthropicSource, ExtremeExponentsAreReadOrRefused) {
    for (const extremeNumber& n : extremeNumbers()) {
        SCOPED_TRACE(n.text.substr(0, 30));
        usageResult r = parseUsageJSON(R"({"five_hour":{"utilization":)" + n.text + "}}", nowLocal());
        EXPECT_EQ(r.err == errFormat, !n.fits);
        EXPECT_EQ(r.u ? r.u->session.pct : 0, 0);
        tokenResult t = parseCredentials(R"({"claudeAiOauth":{"accessToken":"tok","expiresAt":)" + n.text + "}}");
        EXPECT_EQ(t.token, "tok");
        EXPECT_TRUE(t.expiry.zero());
    }
}

// ============================================================ Home Assistant

TEST(HASource, StatesAreFetchedWithTheTokenUnchanged) {
    const std::string token = "eyJhbGciOiJIUzI1NiJ9.eyJpc3MiOiJ6dyJ9.Ab_c-D";
    size_t from = fakeLog().size();
    haResult r = fetchHA(haClient(winSend), fakeURL("/ha//"), token, nowLocal);
    ASSERT_TRUE(r.u) << r.err.message();
    EXPECT_EQ(r.u->source, "ha");
    EXPECT_DOUBLE_EQ(r.u->session.pct, 42);
    EXPECT_DOUBLE_EQ(r.u->week.pct, 17);
    EXPECT_EQ(r.ents.sess, "sensor.claude_session_usage");

    std::vector<loggedReq> sent = loggedSince(from, "/ha");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/ha/api/states");
    EXPECT_EQ(headerAll(sent[0].headers, "Authorization"), std::vector<std::string>{"Bearer " + token});
    EXPECT_EQ(headerAll(sent[0].headers, "Content-Type"), std::vector<std::string>{"application/json"});
}

TEST(HASource, FailuresMapToHAErrors) {
    struct row {
        std::string address;
        const errKind& want;
    } rows[] = {
        {fakeURL("/ha401"), errHAAuth},
        {fakeURL("/ha403"), errHAAuth},
        {fakeURL("/ha500"), errHANet},
        {fakeURL("/nirgends"), errHANet},  // 404
        {deadURL(""), errHANet},
        // Malformed addresses, caught by the client or by the URL parser.
        {"", errHANet},
        {"homeassistant.local:8123", errHANet},
        {"http//homeassistant.local", errHANet},
        {"http://[::1", errHANet},
        {"http://127.0.0.1:99999", errHANet},
        {"http://127.0.0.1:80:80", errHANet},
        {"ftp://127.0.0.1", errHANet},
    };
    for (const row& r : rows) {
        haResult got = fetchHA(haClient(winSend), r.address, "token", nowLocal);
        EXPECT_FALSE(got.u) << r.address;
        EXPECT_TRUE(got.err == r.want) << r.address << ": " << got.err.message();
    }
}
