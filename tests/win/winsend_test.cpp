// winSend against the fake server: what arrives there, what comes back, and
// that the deadline bounds the whole exchange even when the server stalls.
#include "winsend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "appinfo.h"
#include "fake.h"
#include "freedscan.h"

using namespace std::chrono_literals;
using namespace std::string_literals;
using clk = std::chrono::steady_clock;

namespace {
constexpr size_t mib = 1 << 20;

double secondsSince(clk::time_point t0) { return std::chrono::duration<double>(clk::now() - t0).count(); }
}  // namespace

TEST(WinHTTP, SendsRequestAsGivenAndReadsAnswer) {
    size_t before = fakeLog().size();
    httpReq q{"POST",
              fakeURL("/echo?a=1&b=%2F"),
              {{"Authorization", "Bearer sk-ant-oat01-abc"},
               {"anthropic-beta", "oauth-2025-04-20"},
               {"User-Agent", appUserAgent},
               {"Content-Type", "application/json"}},
              "{\"text\":\"Grüße\",\"nul\":\"\0\"}"s};
    auto r = winSend(q, 10s, mib);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 201);
    EXPECT_EQ(r->body, "{\"ok\":true,\"text\":\"Grüße\"}");
    // Answer headers keep their order and spelling; lookup ignores case and
    // the first of repeated names wins.
    EXPECT_EQ(headerAll(r->headers, "X-DUP"), (std::vector<std::string>{"erster", "zweiter"}));
    EXPECT_EQ(headerGet(r->headers, "x-dup"), "erster");
    EXPECT_EQ(headerGet(r->headers, "content-type"), "application/json");
    EXPECT_EQ(headerGet(r->headers, "Content-Length"), std::to_string(r->body.size()));

    auto log = fakeLog();
    ASSERT_EQ(log.size(), before + 1);
    const loggedReq& got = log.back();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/echo");
    EXPECT_EQ(got.query, "a=1&b=%2F");
    EXPECT_EQ(got.body, q.body);
    for (const header& h : q.headers) {
        EXPECT_EQ(headerAll(got.headers, h.name), std::vector<std::string>{h.value}) << h.name;
        bool spelled = false;
        for (const header& g : got.headers) spelled |= g.name == h.name;
        EXPECT_TRUE(spelled) << h.name;
    }
}

// The token's copies on the way to WinHTTP (the request's copy, the wide
// header block) are wiped before they are freed, on an answer and on a
// request that is refused before it is sent.
TEST(WinHTTP, TokenCopiesAreWipedBeforeFreed) {
    const std::string token = "sk-ant-oat01-V2lua2VsV2lzY2hUZXN0RnVlckRlblRva2Vu";
    const struct {
        const char* name;
        std::vector<header> extra;
        bool answered;
    } cases[] = {
        {"sent", {{"Accept", "application/json"}}, true},
        {"refused header", {{"X-Bad", "a\r\nX-Evil: 1"}}, false},
    };
    for (const auto& c : cases) {
        freedScan scan(token);
        {
            httpReq q{"GET", fakeURL("/echo"), {{"Authorization", "Bearer " + token}}, ""};
            q.headers.insert(q.headers.end(), c.extra.begin(), c.extra.end());
            EXPECT_EQ(winSend(q, 10s, mib).has_value(), c.answered) << c.name;
        }
        // The worker lets go of its copies just after handing the answer over.
        std::this_thread::sleep_for(300ms);
        EXPECT_GT(scan.blocks(), 0) << c.name;
        EXPECT_EQ(scan.hits(), 0) << c.name;
    }
}

TEST(WinHTTP, StatusOtherThan200IsAnAnswer) {
    auto r = winSend({"GET", fakeURL("/busy"), {}, ""}, 10s, mib);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429);
    EXPECT_EQ(headerGet(r->headers, "retry-after"), "60");
    EXPECT_EQ(r->body, "langsam");
    r = winSend({"GET", fakeURL("/nirgends"), {}, ""}, 10s, mib);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
}

// A redirect is an answer like any other and is not followed, so a request's
// headers (a token among them) never go to the address it names: another
// port here, possibly another host or plain http elsewhere.
TEST(WinHTTP, RedirectsAreNotFollowed) {
    const std::string target = "http://127.0.0.1:" + peerPort() + "/stolen";
    for (int status : {301, 302, 303, 307, 308}) {
        for (const char* method : {"GET", "POST"}) {
            httpReq q{method, fakeURL("/redirect/" + std::to_string(status)),
                      {{"Authorization", "Bearer sk-ant-oat01-geheim"}}, *method == 'P' ? "{}" : ""};
            auto r = winSend(q, 10s, mib);
            ASSERT_TRUE(r) << status << " " << method;
            EXPECT_EQ(r->status, status) << method;
            EXPECT_EQ(headerGet(r->headers, "location"), target) << status << " " << method;
            EXPECT_EQ(r->body, "woanders") << status << " " << method;
        }
    }
    EXPECT_TRUE(peerLog().empty()) << peerLog().size() << " request(s) reached the redirect's target";
}

TEST(WinHTTP, BodyIsCutAtTheCap) {
    auto r = winSend({"GET", fakeURL("/huge"), {}, ""}, 20s, mib);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body.size(), mib);
    EXPECT_EQ(r->body.find_first_not_of('x'), std::string::npos);

    r = winSend({"GET", fakeURL("/echo"), {}, ""}, 10s, 5);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "{\"ok\"");
}

TEST(WinHTTP, NoAnswerGivesNothing) {
    struct row {
        const char* what;
        httpReq req;
    } rows[] = {
        {"empty URL", {"GET", "", {}, ""}},
        {"not a URL", {"GET", "keine adresse", {}, ""}},
        {"other scheme", {"GET", "ftp://127.0.0.1/x", {}, ""}},
        {"no host", {"GET", "http://", {}, ""}},
        {"invalid UTF-8", {"GET", fakeURL("/echo\xC3\x28"), {}, ""}},
        {"refused port", {"GET", deadURL("/echo"), {}, ""}},
        {"TLS to a plain server", {"GET", "https" + fakeURL("/echo").substr(4), {}, ""}},
        {"line break in a value", {"GET", fakeURL("/echo"), {{"Authorization", "Bearer x\r\nX-Evil: 1"}}, ""}},
        {"line break in a name", {"GET", fakeURL("/echo"), {{"X-A\nX-B", "1"}}, ""}},
    };
    for (const row& r : rows) {
        size_t before = fakeLog().size();
        auto t0 = clk::now();
        EXPECT_FALSE(winSend(r.req, 10s, mib)) << r.what;
        EXPECT_LT(secondsSince(t0), 5) << r.what;
        if (!r.req.headers.empty()) {
            EXPECT_EQ(fakeLog().size(), before) << r.what << ": sent anyway";
        }
    }
}

// A server that stalls must not hold the caller past the deadline, whether
// it drips the body or the headers one byte a second or says nothing at all.
// Each of these servers takes 30 s or more to finish (routes.json); a caller
// that waited for the dripping ones instead of its deadline would need that
// long. The upper bound of 10 s lies far below it and leaves 8 s for starting
// the worker and waking the caller on a loaded two-core machine under Wine.
// Nothing can end the wait early, so the lower bound stays tight: 0.1 s for
// the granularity of the waits.
TEST(WinHTTP, DeadlineBoundsTheWholeExchange) {
    for (const char* path : {"/drip", "/driphead", "/silent"}) {
        auto t0 = clk::now();
        EXPECT_FALSE(winSend({"GET", fakeURL(path), {}, ""}, 2s, mib)) << path;
        double s = secondsSince(t0);
        EXPECT_GE(s, 1.9) << path;
        EXPECT_LT(s, 10.0) << path;
    }
}

// Abandoned exchanges linger under Wine; they must not disturb the next ones.
TEST(WinHTTP, WorksAfterAbandonedExchanges) {
    EXPECT_FALSE(winSend({"GET", fakeURL("/silent"), {}, ""}, 1s, mib));
    auto r = winSend({"GET", fakeURL("/echo"), {}, ""}, 10s, mib);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 201);
}

// Many exchanges given up in a row, each followed by a good one: the given-up
// workers, still blocked under Wine, must never disturb a later exchange
// (for instance through a handle value that was closed and handed out again),
// nor hold up a later caller. A caller held up by a stalled worker would wait
// for that server, 30 s or more; the bound of 8 s per stalled exchange is far
// below that and leaves the 300 ms deadline ample room on a loaded machine,
// where starting a thread under Wine can take seconds.
TEST(WinHTTP, ManyAbandonedExchangesInARow) {
    const char* stalls[] = {"/drip", "/driphead", "/silent"};
    for (int i = 0; i < 24; i++) {
        const char* path = stalls[i % 3];
        auto t0 = clk::now();
        EXPECT_FALSE(winSend({"GET", fakeURL(path), {}, ""}, 300ms, mib)) << i << path;
        EXPECT_LT(secondsSince(t0), 8.0) << i << path;
        auto r = winSend({"GET", fakeURL("/echo"), {}, ""}, 10s, mib);
        ASSERT_TRUE(r) << i;
        EXPECT_EQ(r->status, 201) << i;
        EXPECT_EQ(r->body, "{\"ok\":true,\"text\":\"Grüße\"}") << i;
    }
}
