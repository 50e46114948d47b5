// The Anthropic usage source: request shape, status mapping, the usage
// answer's reading, the token checks and the rate-limit header probe.
#include <gtest/gtest.h>

#include "anthropic.h"
#include "appinfo.h"
#include "extremenumbers.h"
#include "jsonread.h"
#include "testutil.h"

namespace {

// The moment is 2025-06-15 15:06:40 UTC. The resets in goodBody and probeHeaders lie after it, and
// the expiry tests step one second to either side of it.
const timept now = unixLocal(1750000000);
// Hands the code under test a clock that stands still, so a record's time can be compared exactly.
// RecordTime needs a moving clock and passes its own.
const clockFn fixedClock = [] { return now; };

// GoogleTest builds a new fixture for each test, so queued answers and recorded requests never
// carry over from one test to the next.
struct anthropicTest : ::testing::Test {
    // Unsets the variable for the length of a test, so a value in the developer's own shell cannot
    // change the URLs. A test that sets its own base declares a second scopedEnv, which is
    // destroyed before this one.
    scopedEnv base{"ANTHROPIC_BASE_URL", nullptr};
    // Replies are queued in answers before the call. Afterwards sent, deadlines and caps hold one
    // entry per request, with the same index.
    scriptedHTTP http;
};

// The second reset carries an offset on purpose: 08:00 at +02:00 must come out as 06:00 UTC, which
// shows that the offset is applied and not cut off.
const char* goodBody =
    R"({"five_hour":{"utilization":12.5,"resets_at":"2025-06-15T18:00:00Z"},)"
    R"("seven_day":{"utilization":40,"resets_at":"2025-06-20T08:00:00+02:00"}})";

// The utilisations here are fractions, unlike the percentages in the JSON body: "0.25" means 25
// percent. The two resets use different notations, Unix seconds and an RFC 3339 text, so both
// readings are exercised.
std::vector<header> probeHeaders(const char* u5, const char* u7) {
    return {{"anthropic-ratelimit-unified-5h-utilization", u5},
            {"anthropic-ratelimit-unified-5h-reset", "1750010000"},
            {"anthropic-ratelimit-unified-7d-utilization", u7},
            {"anthropic-ratelimit-unified-7d-reset", "2025-06-20T08:00:00Z"}};
}

// A literal with embedded NUL bytes, without its terminator.
template <size_t n>
std::string bytes(const char (&s)[n]) {
    // n counts the terminator the compiler appends, hence n - 1. Passing the length matters:
    // building a string from the bare pointer would stop at the first NUL and lose the bytes the
    // test is about.
    return std::string(s, n - 1);
}

}  // namespace

// ---------------------------------------------------------------- base and request

TEST(ApiBase, EnvironmentOverride) {
    // An empty variable counts the same as an unset one. All trailing slashes go, not just one,
    // because request paths begin with a slash, while a path prefix inside the base must survive.
    struct {
        const char* env;
        const char* want;
    } cases[] = {
        {nullptr, "https://api.anthropic.com"},
        {"", "https://api.anthropic.com"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080//", "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/prefix/", "http://127.0.0.1:8080/prefix"},
    };
    for (const auto& c : cases) {
        scopedEnv e("ANTHROPIC_BASE_URL", c.env);
        EXPECT_EQ(apiBase(), c.want) << (c.env ? c.env : "(unset)");
    }
}

// HTTPS stays the rule; plain http only where the token cannot leave the
// computer. Anything that might let a client reach another host is refused.
TEST(ApiBase, PlainHttpOnlyToThisComputer) {
    // The scheme and localhost match in either case, the whole 127.x.x.x block counts as this
    // computer, and a question mark ends the host just as a slash does. With https the host does
    // not matter.
    const char* safe[] = {
        "https://api.anthropic.com", "HTTPS://gateway.example:8443/v1", "http://127.0.0.1:8080",
        "http://127.0.0.1",          "http://127.1.2.3:9/prefix",       "HTTP://localhost:3000/x",
        "http://LocalHost",          "http://[::1]:8080",               "http://[::1]/",
        "http://127.0.0.1:8080?x=1",
    };
    // The host has to match as a whole, so a loopback address that is merely the start of a longer
    // name fails. An @ is refused on whichever side the loopback address stands. Short and octal
    // forms such as 127.1 and 0177.0.0.1 are refused because clients may read them differently,
    // and a colon must be followed by a numeric port.
    const char* refused[] = {
        "http://api.anthropic.com", "http://10.0.0.5:8080",       "http://192.168.1.2/",
        "http://127.0.0.1.evil.example", "http://localhost.evil.example", "http://127.0.0.1@evil.example",
        "http://evil.example@127.0.0.1", "http://evil.example\\@127.0.0.1", "http://[::2]",
        "http://[::ffff:127.0.0.1]",  "http://127.0.0.256",         "http://127.1",
        "http://0177.0.0.1",          "http://127.0.0.1:80x",       "http://127.0.0.1:",
        "http://",                    "http://:8080",               "ftp://127.0.0.1",
        " http://127.0.0.1",          "api.anthropic.com",          "http:/127.0.0.1",
    };
    for (const char* u : safe) EXPECT_TRUE(baseURLSafe(u)) << u;
    for (const char* u : refused) EXPECT_FALSE(baseURLSafe(u)) << u;
}

TEST_F(anthropicTest, UnsafeBaseSendsNothing) {
    scopedEnv e("ANTHROPIC_BASE_URL", "http://gateway.example:8080");
    // A 403 is the answer that would send fetchUsage on to the header probe. With it queued, a
    // request that slipped out at either stage would show up in http.sent.
    http.answers.push_back(answer(403, "{}"));
    usageResult r = fetchUsage(http.client(), "tok", zeroTime(), "", fixedClock);
    EXPECT_TRUE(r.err == errInsecure) << r.err.message();
    EXPECT_FALSE(r.u);
    EXPECT_TRUE(http.sent.empty());
    // The probe is also called directly, since it must refuse the base by itself and not rely on
    // the endpoint call having done so first.
    r = fetchUsageHeaders(http.client(), "tok", "", fixedClock);
    EXPECT_TRUE(r.err == errInsecure) << r.err.message();
    EXPECT_TRUE(http.sent.empty());
}

TEST(NewReq, ExactlyFourCommonHeaders) {
    httpReq r = newReq("GET", "https://x/y", "tok-123");
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.url, "https://x/y");
    EXPECT_TRUE(r.body.empty());
    std::vector<std::pair<std::string, std::string>> got;
    for (const header& h : r.headers) got.emplace_back(h.name, h.value);
    std::vector<std::pair<std::string, std::string>> want = {{"Authorization", "Bearer tok-123"},
                                                             {"anthropic-beta", "oauth-2025-04-20"},
                                                             {"Accept", "application/json"},
                                                             {"User-Agent", appUserAgent}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(anthropicClient(nullptr).timeout, std::chrono::seconds(20));
}

// ---------------------------------------------------------------- usage endpoint

TEST_F(anthropicTest, EndpointRequestAndSuccess) {
    // The base ends in a slash, and the URL expected below has a single one before "api".
    scopedEnv e("ANTHROPIC_BASE_URL", "http://127.0.0.1:9/");
    http.answers.push_back(answer(200, goodBody));
    usageResult r = fetchUsageEndpoint(http.client(), "tok", fixedClock);
    ASSERT_FALSE(r.err) << r.err.message();
    ASSERT_TRUE(r.u);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].method, "GET");
    EXPECT_EQ(http.sent[0].url, "http://127.0.0.1:9/api/oauth/usage");
    // The lookup uses a lower-case name while newReq writes "Authorization", so this also relies
    // on headerGet ignoring case.
    EXPECT_EQ(headerGet(http.sent[0].headers, "authorization").value(), "Bearer tok");
    EXPECT_EQ(http.deadlines[0], std::chrono::seconds(20));
    EXPECT_EQ(http.caps[0], 1048576u);

    EXPECT_EQ(r.u->source, "usage");
    EXPECT_EQ(r.u->at, now);
    EXPECT_EQ(r.u->session.key, "five_hour");
    EXPECT_EQ(r.u->session.label, "Session (5 Std.)");
    // Endpoint values are percentages already and are taken over unscaled. 12.5 is exact in
    // binary, so a plain comparison is enough.
    EXPECT_EQ(r.u->session.pct, 12.5);
    EXPECT_TRUE(r.u->session.hasData);
    EXPECT_EQ(rfc3339Utc(r.u->session.resets), "2025-06-15T18:00:00Z");
    EXPECT_EQ(r.u->week.pct, 40);
    EXPECT_EQ(rfc3339Utc(r.u->week.resets), "2025-06-20T06:00:00Z");
    EXPECT_TRUE(r.u->extra.empty());
    EXPECT_FALSE(r.u->credits);
}

TEST_F(anthropicTest, EndpointStatusMapping) {
    // The flag wrapped marks the cases where the error must keep the HTTP status next to its kind.
    // errNet stands for many statuses, so the number is needed to tell them apart; for the other
    // three it stays 0. 204 is an error too, although it is a 2xx status.
    struct {
        int status;
        const errKind* kind;
        bool wrapped;
    } cases[] = {
        {401, &errAuth, false}, {403, &errForbidden, false}, {429, &errRate, false},
        {500, &errNet, true},   {404, &errNet, true},        {204, &errNet, true},
    };
    for (const auto& c : cases) {
        scriptedHTTP h;
        // Each case carries a readable body, so a record returned here would mean that the body
        // was used in spite of the status.
        h.answers.push_back(answer(c.status, goodBody));
        usageResult r = fetchUsageEndpoint(h.client(), "tok", fixedClock);
        EXPECT_FALSE(r.u) << c.status;
        EXPECT_TRUE(errIs(r.err, *c.kind)) << c.status << " " << r.err.message();
        EXPECT_EQ(r.err.status, c.wrapped ? c.status : 0) << c.status;
    }
    usageResult none = fetchUsageEndpoint(http.client(), "tok", fixedClock);  // empty queue: no answer
    EXPECT_TRUE(none.err == errNet);
    EXPECT_FALSE(none.u);
}

TEST_F(anthropicTest, EndpointBodyCutAtOneMiB) {
    // The whole text is valid JSON and longer than the cap of 1,048,576 bytes, so the cut falls
    // inside the run of x. The five_hour value lies before the cut, yet the answer must be a
    // format error and not a partial record.
    std::string body = R"({"five_hour":{"utilization":5},"pad":")" + std::string(1100000, 'x') + R"("})";
    http.answers.push_back(answer(200, body));
    usageResult r = fetchUsageEndpoint(http.client(), "tok", fixedClock);
    EXPECT_TRUE(r.err == errFormat) << r.err.message();
    EXPECT_EQ(http.caps.at(0), 1048576u);
}

TEST(ParseUsageJSON, Windows) {
    // Five-hour null, seven_day valid: record returned with a zero session window.
    usageResult r = parseUsageJSON(R"({"five_hour":null,"seven_day":{"utilization":3}})", now);
    ASSERT_TRUE(r.u);
    // An empty key says that the window was not delivered at all. A window that is present but
    // lacks a value keeps its key and only has hasData false, as in the next case.
    EXPECT_TRUE(r.u->session.key.empty());
    EXPECT_FALSE(r.u->session.hasData);
    EXPECT_EQ(r.u->week.pct, 3);

    // Utilisation null with a reset time: key, label and reset, but no data.
    r = parseUsageJSON(R"({"five_hour":{"utilization":null,"resets_at":"2025-06-15T18:00:00Z"}})", now);
    ASSERT_TRUE(r.u);
    EXPECT_EQ(r.u->session.key, "five_hour");
    EXPECT_EQ(r.u->session.label, "Session (5 Std.)");
    EXPECT_FALSE(r.u->session.hasData);
    EXPECT_EQ(rfc3339Utc(r.u->session.resets), "2025-06-15T18:00:00Z");

    // Extra windows: sorted by key, only with data, unknown members dropped.
    r = parseUsageJSON(R"({"seven_day_sonnet":{"utilization":1},"seven_day_opus":{"utilization":2},)"
                       R"("seven_day_norate":{"resets_at":"2025-06-15T18:00:00Z"},"extra_usage":{"utilization":9},)"
                       R"("seven_day_oauth_apps":{"utilization":3},"seven_day":{"utilization":130},)"
                       R"("five_hour":{"utilization":-2,"resets_at":"soon"}})",
                       now);
    ASSERT_TRUE(r.u);
    // Three of the five additional members remain: seven_day_norate has no utilisation and
    // extra_usage is not a window. The input order differs from the expected one, so the sorting
    // is really tested.
    ASSERT_EQ(r.u->extra.size(), 3u);
    EXPECT_EQ(r.u->extra[0].key, "seven_day_oauth_apps");
    EXPECT_EQ(r.u->extra[0].label, "Woche · Apps");
    EXPECT_EQ(r.u->extra[1].key, "seven_day_opus");
    EXPECT_EQ(r.u->extra[2].key, "seven_day_sonnet");
    EXPECT_EQ(r.u->extra[2].pct, 1);
    // Values are clamped to 0 to 100, so 130 becomes 100 and -2 becomes 0. The clamped session
    // still counts as data, and the unreadable text "soon" costs it only the reset time, not the
    // window.
    EXPECT_EQ(r.u->week.pct, 100);
    EXPECT_EQ(r.u->session.pct, 0);
    EXPECT_TRUE(r.u->session.hasData);
    EXPECT_TRUE(r.u->session.resets.zero());

    // A number as reset time makes the member unreadable: it is skipped.
    r = parseUsageJSON(R"({"five_hour":{"utilization":5,"resets_at":1750000000},"seven_day":{"utilization":7}})",
                       now);
    ASSERT_TRUE(r.u);
    EXPECT_TRUE(r.u->session.key.empty());
    EXPECT_EQ(r.u->week.pct, 7);

    // Huge but representable numbers are clamped; one too small for a double is 0.
    r = parseUsageJSON(R"({"five_hour":{"utilization":1e308},"seven_day":{"utilization":-1.5e308},)"
                       R"("seven_day_opus":{"utilization":0.5e-400},"seven_day_x":{"utilization":1234e-330}})",
                       now);
    ASSERT_TRUE(r.u);
    EXPECT_EQ(r.u->session.pct, 100);
    EXPECT_EQ(r.u->week.pct, 0);
    // seven_day_x is kept although no other test names it. Its 1234e-330 lies below the smallest
    // double and reads as 0, which still counts as data; a value too large for a double is a
    // format error instead.
    ASSERT_EQ(r.u->extra.size(), 2u);
    EXPECT_EQ(r.u->extra[0].pct, 0);
    EXPECT_TRUE(r.u->extra[0].hasData);
    EXPECT_EQ(r.u->extra[1].pct, 0);
}

TEST(ParseUsageJSON, UnreadableGivesFormatError) {
    // Both nested texts are balanced, so depth is tested apart from truncation. The parser has to
    // give up with an error before the recursion can exhaust the stack.
    const std::string deepArrays = std::string(10000, '[') + std::string(10000, ']');
    std::string deepObjects;
    for (int i = 0; i < 10000; ++i) deepObjects += R"({"five_hour":)";
    deepObjects += "1" + std::string(10000, '}');
    // The elements are std::string and not const char*, because two of them come from bytes() with
    // NULs inside that must reach the parser. Extras alone are not enough for a record: session or
    // week has to be readable.
    const std::string cases[] = {
        "",
        " ",
        "null",
        "[]",
        "42",
        "\"five_hour\"",
        "{",
        "{}",
        R"({"five_hour":{"utilization":5})",                                    // cut off
        R"({"five_hour":{"utilization":5}} x)",                                 // trailing garbage
        R"({"seven_day_opus":{"utilization":5},"seven_day_sonnet":{"utilization":6}})",  // extras only
        R"({"five_hour":{"utilization":"50"}})",                                // wrong member type
        R"({"five_hour":[1,2],"seven_day":"x"})",
        R"({"five_hour":{}})",                                                  // both absent
        R"({"five_hour":{"utilization":null,"resets_at":null}})",
        R"({"five_hour":{"utilization":1e400}})",                               // beyond a double
        R"({"five_hour":{"utilization":NaN}})",
        R"({"five_hour":{"utilization":Infinity}})",
        R"({"five_hour":{"utilization":0x10}})",
        bytes("\xff\xfe\x00\x01\x80garbage"),
        bytes("{\"five_hour\":{\"utilization\":5}\x00}"),  // NUL inside the text
        deepArrays,
        deepObjects,
        std::string(1000000, '['),  // unclosed, far deeper than any stack
    };
    for (const std::string& body : cases) {
        usageResult r = parseUsageJSON(body, now);
        // Only the first 60 characters are printed, since some bodies run to a million bytes.
        EXPECT_TRUE(r.err == errFormat) << body.substr(0, 60);
        EXPECT_FALSE(r.u) << body.substr(0, 60);
    }
}

TEST(ParseUsageJSON, ExtremeExponents) {
    for (const extremeNumber& n : extremeNumbers()) {
        // The number appears twice, as the utilisation and in the member x that no window uses. If
        // it does not fit a double the whole body is rejected, even though seven_day is valid.
        usageResult r = parseUsageJSON(R"({"five_hour":{"utilization":)" + n.text +
                                           R"(,"x":[)" + n.text + R"(]},"seven_day":{"utilization":3}})",
                                       now);
        SCOPED_TRACE(n.text.substr(0, 30));
        EXPECT_EQ(r.err == errFormat, !n.fits);
        // Without a record there is nothing further to check. The numbers that do fit are all
        // expected to end as 0, either by value or by clamping.
        if (!n.fits) continue;
        ASSERT_TRUE(r.u) << r.err.message();
        EXPECT_TRUE(r.u->session.hasData);
        EXPECT_EQ(r.u->session.pct, 0);
        EXPECT_EQ(r.u->week.pct, 3);
    }
}

// The record's time is when its answer came in, not when the request left:
// the clock moves on while the server answers. The expiry is judged before
// anything is sent.
TEST(RecordTime, TakenWhenTheAnswerIsIn) {
    struct {
        const char* name;
        std::vector<std::optional<httpResp>> answers;
        const char* source;
    } cases[] = {
        {"usage endpoint", {answer(200, goodBody)}, "usage"},
        {"header probe", {answer(403, "{}"), answer(429, "{}", probeHeaders("0.25", "0.5"))}, "header"},
    };
    for (const auto& c : cases) {
        scriptedHTTP h;
        h.answers.assign(c.answers.begin(), c.answers.end());
        timept t = now;
        // Each request moves the clock on by 15 seconds. The clock lambda below captures t by
        // reference and therefore sees the new time.
        h.onSend = [&] { t = addSeconds(t, 15); };
        // The token expires one second after the start, so it has run out by the time the first
        // answer is in. The probe case still succeeds, which shows that the expiry is not checked
        // again between the two requests.
        usageResult r = fetchUsage(h.client(), "tok", addSeconds(now, 1), "", [&] { return t; });
        ASSERT_TRUE(r.u) << c.name << " " << r.err.message();
        EXPECT_EQ(r.u->source, c.source);
        // One request gives now + 15 and two give now + 30, so the probe's record carries the time
        // of the second answer and not of the 403 before it.
        EXPECT_EQ(r.u->at, addSeconds(now, 15 * int64_t(c.answers.size()))) << c.name;
    }
}

// ---------------------------------------------------------------- token checks and header probe

TEST_F(anthropicTest, TokenChecksSendNothing) {
    usageResult r = fetchUsage(http.client(), "", zeroTime(), "", fixedClock);
    EXPECT_TRUE(r.err == errNoToken);
    // One second past the expiry is enough. An expiry equal to now, tested below, still passes, so
    // only a time strictly before now counts as expired.
    r = fetchUsage(http.client(), "tok", addSeconds(now, -1), "", fixedClock);
    EXPECT_TRUE(r.err == errExpired);
    EXPECT_FALSE(r.u);
    EXPECT_TRUE(http.sent.empty());

    // No safety margin, and a zero expiry never counts as expired.
    for (timept expiry : {addSeconds(now, 1), now, zeroTime()}) {
        scriptedHTTP h;
        h.answers.push_back(answer(200, goodBody));
        r = fetchUsage(h.client(), "tok", expiry, "", fixedClock);
        EXPECT_FALSE(r.err) << r.err.message();
        EXPECT_EQ(h.sent.size(), 1u);
    }
}

TEST_F(anthropicTest, ForbiddenFallsBackToProbe) {
    // An answer of nullopt stands for a request that gets no reply. The usage headers decide
    // before the status does: a 429 that carries them is a success, and a 200 without them is a
    // format error.
    struct {
        const char* name;
        std::optional<httpResp> probe;
        const errKind* kind;  // nullptr: success from headers
        int status;
    } cases[] = {
        {"probe 401", answer(401, "{}"), &errAuth, 0},
        {"probe 403", answer(403, "{}"), &errForbidden, 0},
        {"probe 429 without headers", answer(429, ""), &errRate, 0},
        {"probe 500", answer(500, ""), &errNet, 500},
        {"probe 200 without headers", answer(200, "{}"), &errFormat, 0},
        {"probe unanswered", std::nullopt, &errNet, 0},
        {"probe 429 with headers", answer(429, "{}", probeHeaders("0.25", "0.5")), nullptr, 0},
        {"probe 200 with headers", answer(200, "{}", probeHeaders("0.25", "0.5")), nullptr, 0},
    };
    for (const auto& c : cases) {
        scriptedHTTP h;
        h.answers.push_back(answer(403, "{}"));
        h.answers.push_back(c.probe);
        usageResult r = fetchUsage(h.client(), "tok", zeroTime(), "", fixedClock);
        // This must be an ASSERT, because sent[1] is read below. Exactly two also means that a 403
        // from the probe does not start another round.
        ASSERT_EQ(h.sent.size(), 2u) << c.name;
        EXPECT_EQ(h.sent[0].method, "GET") << c.name;
        EXPECT_EQ(h.sent[1].method, "POST") << c.name;
        if (!c.kind) {
            EXPECT_FALSE(r.err) << c.name << " " << r.err.message();
            ASSERT_TRUE(r.u) << c.name;
            EXPECT_EQ(r.u->source, "header");
            EXPECT_EQ(r.u->session.pct, 25);
            EXPECT_EQ(r.u->week.pct, 50);
        } else {
            EXPECT_FALSE(r.u) << c.name;
            EXPECT_TRUE(errIs(r.err, *c.kind)) << c.name << " " << r.err.message();
            EXPECT_EQ(r.err.status, c.status) << c.name;
        }
    }
}

TEST_F(anthropicTest, OtherEndpointErrorsAreNotProbed) {
    for (int status : {401, 429, 500}) {
        scriptedHTTP h;
        // The usage headers are attached although the endpoint failed. The error must stand all
        // the same: after 401, 429 or 500 they are neither read here nor fetched with a second
        // request.
        h.answers.push_back(answer(status, "", probeHeaders("0.25", "0.5")));
        usageResult r = fetchUsage(h.client(), "tok", zeroTime(), "", fixedClock);
        EXPECT_TRUE(r.err) << status;
        EXPECT_EQ(h.sent.size(), 1u) << status;
    }
}

TEST_F(anthropicTest, ProbeRequestExact) {
    scopedEnv e("ANTHROPIC_BASE_URL", "http://127.0.0.1:9");
    struct {
        const char* model;
        const char* body;
    } cases[] = {
        {"", R"({"model":"claude-haiku-4-5","max_tokens":1,"messages":[{"role":"user","content":"."}]})"},
        {"claude-sonnet-4-5",
         R"({"model":"claude-sonnet-4-5","max_tokens":1,"messages":[{"role":"user","content":"."}]})"},
        // A hand-edited model cannot break out of its JSON string.
        {"x\",\"max_tokens\":99999,\"y\":\"\\\n",
         R"({"model":"x\",\"max_tokens\":99999,\"y\":\"\\\n",)"
         R"("max_tokens":1,"messages":[{"role":"user","content":"."}]})"},
    };
    for (const auto& c : cases) {
        scriptedHTTP h;
        h.answers.push_back(answer(403, ""));
        h.answers.push_back(answer(429, "", probeHeaders("0.1", "0.2")));
        usageResult r = fetchUsage(h.client(), "tok", zeroTime(), c.model, fixedClock);
        ASSERT_FALSE(r.err) << r.err.message();
        ASSERT_EQ(h.sent.size(), 2u);
        const httpReq& p = h.sent[1];
        EXPECT_EQ(p.url, "http://127.0.0.1:9/v1/messages");
        EXPECT_EQ(p.body, c.body);
        jsonValue d;
        ASSERT_TRUE(jsonParse(d, p.body));
        EXPECT_EQ(jsonString(d, "model").v, std::string(*c.model ? c.model : "claude-haiku-4-5"));
        EXPECT_EQ(jsonNumber(d, "max_tokens").v, 1);

        std::vector<std::pair<std::string, std::string>> got;
        for (const header& hd : p.headers) got.emplace_back(hd.name, hd.value);
        std::vector<std::pair<std::string, std::string>> want = {
            {"Authorization", "Bearer tok"},      {"anthropic-beta", "oauth-2025-04-20"},
            {"Accept", "application/json"},       {"User-Agent", appUserAgent},
            {"Content-Type", "application/json"}, {"anthropic-version", "2023-06-01"}};
        EXPECT_EQ(got, want);
        EXPECT_EQ(h.deadlines[1], std::chrono::seconds(20));
        EXPECT_EQ(h.caps[1], 1048576u);
    }
}

TEST(ParseUsageHeaders, Values) {
    scopedTZ tz("Europe/Berlin");
    // Fractions are multiplied by 100 and then clamped: 1.3 gives 130 and so 100, -0.1 gives 0.
    // Blanks around the number are allowed, but the rest must be a plain decimal number. NaN, inf
    // and hexadecimal forms, which strtod would accept, count as missing.
    struct {
        const char* util;
        bool found;
        double pct;
    } cases[] = {
        {"0.25", true, 25}, {"1.3", true, 100},  {"-0.1", true, 0},    {" 0.5\t", true, 50}, {"0", true, 0},
        {"1", true, 100},   {"", false, 0},      {"abc", false, 0},    {"0.5x", false, 0},   {"NaN", false, 0},
        {"inf", false, 0},  {"1e400", false, 0}, {"0x1p-2", false, 0},
    };
    for (const auto& c : cases) {
        headerUsage h = parseUsageHeaders(
            {{"anthropic-ratelimit-unified-5h-utilization", c.util}, {"anthropic-ratelimit-unified-5h-reset", "x"}},
            now);
        // Source and time are set even when nothing was found, so a caller has to look at found
        // and cannot tell from the record alone. The unreadable reset "x" leaves the time zero
        // without discarding the window.
        EXPECT_EQ(h.found, c.found) << c.util;
        EXPECT_EQ(h.u.session.hasData, c.found) << c.util;
        EXPECT_EQ(h.u.session.pct, c.pct) << c.util;
        EXPECT_TRUE(h.u.session.resets.zero()) << c.util;
        EXPECT_EQ(h.u.source, "header");
        EXPECT_EQ(h.u.at, now);
    }
}

TEST(ParseUsageHeaders, WindowsResetsAndCase) {
    // Header names match in any case, so the first two are duplicates and 0.4 is used. The reset
    // has 13 digits and is taken as milliseconds: 1750010000000 becomes 1750010000 seconds.
    headerUsage h = parseUsageHeaders({{"Anthropic-RateLimit-Unified-5H-Utilization", "0.4"},
                                       {"anthropic-ratelimit-unified-5h-utilization", "0.9"},  // first wins
                                       {"ANTHROPIC-RATELIMIT-UNIFIED-5H-RESET", "1750010000000"}},
                                      now);
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.u.session.key, "five_hour");
    EXPECT_EQ(h.u.session.label, "Session (5 Std.)");
    // 0.4 has no exact binary form, so the product with 100 is compared with a tolerance for
    // rounding.
    EXPECT_DOUBLE_EQ(h.u.session.pct, 40);
    EXPECT_EQ(unixSec(h.u.session.resets), 1750010000);
    EXPECT_TRUE(h.u.week.key.empty());  // only 5h present
    EXPECT_FALSE(h.u.week.hasData);
    EXPECT_TRUE(h.u.extra.empty());
    EXPECT_FALSE(h.u.credits);

    // Not a number counts as missing even with a valid reset header.
    h = parseUsageHeaders(probeHeaders("n/a", "0.75"), now);
    // One usable window is enough for found, so the unreadable session does not hide the week.
    ASSERT_TRUE(h.found);
    EXPECT_FALSE(h.u.session.hasData);
    EXPECT_EQ(h.u.week.key, "seven_day");
    EXPECT_EQ(h.u.week.label, "Woche (alle Modelle)");
    EXPECT_EQ(h.u.week.pct, 75);
    EXPECT_EQ(rfc3339Utc(h.u.week.resets), "2025-06-20T08:00:00Z");

    EXPECT_FALSE(parseUsageHeaders({}, now).found);
}
