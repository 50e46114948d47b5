// The tokens sent in a request's Authorization header: whichever path a
// request takes out of the clients (an answer, an error status, no answer,
// an unreadable body, a refusal before sending), no memory that held the
// token goes back to the heap unwiped, the sender's own copy included.
#include <gtest/gtest.h>

#include "anthropic.h"
#include "freedscan.h"
#include "hahistory.h"
#include "testutil.h"

namespace {

// Long enough to live on the heap in every copy, and unlike anything else.
const std::string token = "sk-ant-oat01-QmVpc3BpZWxUb2tlbkZ1ZXJEZW5XaXBlVGVzdA";
const timept now = unixLocal(1750000000);
const clockFn fixedClock = [] { return now; };

haEntities twoSensors() {
    haEntities e;
    e.sess = "sensor.s";
    e.week = "sensor.w";
    return e;
}

const char* usageBody = R"({"five_hour":{"utilization":12.5},"seven_day":{"utilization":40}})";
const std::vector<header> probeHeaders = {{"anthropic-ratelimit-unified-5h-utilization", "0.5"},
                                          {"anthropic-ratelimit-unified-7d-utilization", "0.25"}};

}  // namespace

TEST(TokenWipe, TheScanSeesAnUnwipedCopy) {
    freedScan scan(token);
    { std::string copy = "Bearer " + token; }
    EXPECT_EQ(scan.hits(), 1);
    {
        std::string copy = "Bearer " + token;
        secureWipe(copy);
    }
    EXPECT_EQ(scan.hits(), 1);
}

TEST(TokenWipe, EveryPathOfEveryClient) {
    using call = void (*)(const httpClient&);
    const struct {
        const char* name;
        std::vector<std::optional<httpResp>> answers;
        call run;
    } cases[] = {
        {"usage: answer", {answer(200, usageBody)}, [](const httpClient& c) { fetchUsage(c, token, {}, "", fixedClock); }},
        {"usage: unreadable", {answer(200, "<html>")}, [](const httpClient& c) { fetchUsage(c, token, {}, "", fixedClock); }},
        {"usage: status", {answer(500, "")}, [](const httpClient& c) { fetchUsage(c, token, {}, "", fixedClock); }},
        {"usage: no answer", {std::nullopt}, [](const httpClient& c) { fetchUsage(c, token, {}, "", fixedClock); }},
        {"usage: 403, probe answers",
         {answer(403, ""), answer(200, "{}", probeHeaders)},
         [](const httpClient& c) { fetchUsage(c, token, {}, "", fixedClock); }},
        {"usage: 403, probe without headers",
         {answer(403, ""), answer(200, "{}")},
         [](const httpClient& c) { fetchUsage(c, token, {}, "", fixedClock); }},
        {"usage: 403, probe unanswered",
         {answer(403, ""), std::nullopt},
         [](const httpClient& c) { fetchUsage(c, token, {}, "", fixedClock); }},
        {"HA states: answer",
         {answer(200, "[]")},
         [](const httpClient& c) { fetchHA(c, "http://127.0.0.1:8123", token, fixedClock); }},
        {"HA states: refused", {answer(401, "")}, [](const httpClient& c) { haGet(c, "http://127.0.0.1:8123", token, "/x"); }},
        {"HA states: no answer", {std::nullopt}, [](const httpClient& c) { haGet(c, "http://127.0.0.1:8123", token, "/x"); }},
        {"HA: malformed address", {}, [](const httpClient& c) { haGet(c, "127.0.0.1:8123", token, "/x"); }},
        {"HA history: answer",
         {answer(200, "[[]]")},
         [](const httpClient& c) { fetchHAHistory(c, "http://127.0.0.1:8123", token, now, twoSensors(), now); }},
        {"HA history: unreadable",
         {answer(200, "{")},
         [](const httpClient& c) { fetchHAHistory(c, "http://127.0.0.1:8123", token, now, twoSensors(), now); }},
    };
    scopedEnv base{"ANTHROPIC_BASE_URL", nullptr};
    for (const auto& c : cases) {
        freedScan scan(token);
        {
            scriptedHTTP http;  // keeps a copy of each request until it goes
            for (const auto& a : c.answers) http.answers.push_back(a);
            c.run(http.client());
            EXPECT_TRUE(http.answers.empty()) << c.name;
        }
        EXPECT_GT(scan.blocks(), 0) << c.name;
        EXPECT_EQ(scan.hits(), 0) << c.name;
    }
}
