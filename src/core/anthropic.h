// The Anthropic API as a usage source: the OAuth usage endpoint, the token
// checks before anything is sent, and the rate-limit header probe for tokens
// the endpoint refuses with 403. Everything here runs on the fetch task; the
// send function and the clock are parameters so tests script both.
#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appinfo.h"
#include "errors.h"
#include "http.h"
#include "timept.h"
#include "usage.h"

inline constexpr const char* defaultModel = "claude-haiku-4-5";
inline constexpr std::chrono::seconds anthropicTimeout{20};
inline constexpr size_t anthropicBodyCap = 1048576;  // 1 MiB

// Exactly one of u and err is set.
struct usageResult {
    std::optional<usage> u;
    error err;
};

// The record read from rate-limit headers, and whether any window was found.
struct headerUsage {
    usage u;
    bool found = false;
};

// ANTHROPIC_BASE_URL when set and not empty (trailing "/" removed), else the
// public API.
std::string apiBase();
// Whether a request to the base address may carry the token: https://, or
// plain http:// only to this computer (localhost, 127.x.x.x, [::1]), where
// it never crosses a network. Any other address gets errInsecure, unsent.
bool baseURLSafe(std::string_view base);
// The client every request to the Anthropic API goes through (20 s for the
// whole exchange).
httpClient anthropicClient(sendFn send);
// A request with the four common headers; the client's time-out applies.
httpReq newReq(std::string method, std::string url, const std::string& token, std::string body = {});

// GET /api/oauth/usage with the token. The record's time is read from the
// clock once the answer is in, as in the two fetches below.
usageResult fetchUsageEndpoint(const httpClient& c, const std::string& token, const clockFn& clock);
// The usage endpoint's answer: "five_hour", "seven_day" and "seven_day_…" windows.
usageResult parseUsageJSON(std::string_view body, timept now);

// Refuses an empty or expired token without sending; a 403 from the usage
// endpoint is answered by the header probe. expiry is the zero time for a
// token without one; an empty model means defaultModel.
usageResult fetchUsage(const httpClient& c, const std::string& token, timept expiry, const std::string& model,
                       const clockFn& clock);
// The smallest message request; its rate-limit headers give the usage.
usageResult fetchUsageHeaders(const httpClient& c, const std::string& token, const std::string& model,
                              const clockFn& clock);
// The probe's body: {"model":"…","max_tokens":1,"messages":[{"role":"user","content":"."}]}
std::string probeBody(const std::string& model);
// The 5h and 7d utilisation and reset headers; names compare without regard to case.
headerUsage parseUsageHeaders(const std::vector<header>& hs, timept now);
