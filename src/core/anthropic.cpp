// Usage endpoint client, token checks and the rate-limit header probe.
#include "anthropic.h"

#include <algorithm>
#include <cstdlib>

#include "decimal.h"
#include "jsonread.h"

namespace {

// The windows the header probe reads: record key and header tag.
struct headerWindow {
    window usage::*slot;
    const char* key;
    const char* tag;
};
const headerWindow headerWindows[] = {
    {&usage::session, "five_hour", "5h"},
    {&usage::week, "seven_day", "7d"},
};

constexpr std::string_view extraPrefix = "seven_day_";

usage emptyRecord(const char* source, timept now) {
    usage u;
    u.source = source;
    u.at = now;
    return u;
}

usageResult fail(error e) { return {std::nullopt, e}; }

// ---------------------------------------------------------------- base address

// 127.a.b.c written out in full with decimal parts of at most three digits:
// whichever way a client reads leading zeros, it stays in 127.0.0.0/8.
bool loopbackIPv4(std::string_view host) {
    for (int part = 0; part < 4; ++part) {
        size_t dot = part < 3 ? host.find('.') : host.size();
        if (dot == std::string_view::npos) return false;
        std::string_view p = host.substr(0, dot);
        if (!allDigits(p, 3) || (p.size() == 3 && p > "255") || (part == 0 && p != "127")) return false;
        host.remove_prefix(std::min(dot + 1, host.size()));
    }
    return true;
}

// host[:port] naming this computer: no user part, nothing a URL parser
// could read as another host.
bool loopbackAuthority(std::string_view a) {
    std::string_view host = a, port;
    if (a.starts_with('[')) {
        size_t close = a.find(']');
        if (close == std::string_view::npos) return false;
        host = a.substr(1, close - 1);
        if (close + 1 < a.size() && a[close + 1] != ':') return false;
        port = a.substr(std::min(close + 1, a.size()));
        if (host != "::1") return false;
    } else {
        size_t colon = a.find(':');
        host = a.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view() : a.substr(colon);
        if (!equalFoldASCII(host, "localhost") && !loopbackIPv4(host)) return false;
    }
    return port.empty() || allDigits(port.substr(1), 5);
}

// One member of the usage answer as a window; nullopt when unreadable or
// when both members are absent.
std::optional<window> readWindow(std::string_view key, const jsonValue& v) {
    if (!jsonIsObject(v)) return std::nullopt;
    jsonField<double> util = jsonNumber(v, "utilization");
    jsonField<std::string_view> resets = jsonString(v, "resets_at");
    if (util.wrongType || resets.wrongType || (!util.v && !resets.v)) return std::nullopt;
    window w;
    w.key = std::string(key);
    w.label = windowLabel(key);
    if (util.v) {
        w.pct = clampPct(*util.v);
        w.hasData = true;
    }
    if (resets.v) w.resets = parseTime(*resets.v);
    return w;
}

// The API base address followed by the path, or nothing when the base
// would carry the token unencrypted across a network.
std::optional<std::string> apiURL(std::string_view path) {
    std::string base = apiBase();
    if (!baseURLSafe(base)) return std::nullopt;
    return base + std::string(path);
}

}  // namespace

std::string apiBase() {
    const char* env = std::getenv("ANTHROPIC_BASE_URL");
    std::string base = env && *env ? env : "";
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base.empty() ? "https://api.anthropic.com" : base;
}

bool baseURLSafe(std::string_view base) {
    if (startsWithFold(base, "https://")) return true;
    if (!startsWithFold(base, "http://")) return false;
    base.remove_prefix(7);
    return loopbackAuthority(base.substr(0, base.find_first_of("/?#")));
}

httpClient anthropicClient(sendFn send) { return {std::move(send), anthropicTimeout}; }

httpReq newReq(std::string method, std::string url, const std::string& token, std::string body) {
    httpReq r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers = {
        {"Authorization", "Bearer " + token},
        {"anthropic-beta", "oauth-2025-04-20"},
        {"Accept", "application/json"},
        {"User-Agent", appUserAgent},
    };
    return r;
}

// ---------------------------------------------------------------- usage endpoint

usageResult fetchUsageEndpoint(const httpClient& c, const std::string& token, const clockFn& clock) {
    std::optional<std::string> url = apiURL("/api/oauth/usage");
    if (!url) return fail(errInsecure);
    httpReq req = newReq("GET", std::move(*url), token);
    std::optional<httpResp> resp = c.send(req, c.timeout, anthropicBodyCap);
    if (!resp) return fail(errNet);
    if (resp->status != 200) return fail(statusErr(resp->status));
    return parseUsageJSON(resp->body, clock());
}

usageResult parseUsageJSON(std::string_view body, timept now) {
    jsonValue d;
    if (!jsonParse(d, body) || !jsonIsObject(d)) return fail(errFormat);
    usage u = emptyRecord("usage", now);
    bool usable = false;
    // Members come in name order, so the extra windows come sorted by key.
    for (const auto& [name, value] : jsonMembers(d)) {
        std::optional<window> w = readWindow(name, *value);
        if (!w) continue;
        if (name == "five_hour") {
            u.session = std::move(*w);
            usable = true;
        } else if (name == "seven_day") {
            u.week = std::move(*w);
            usable = true;
        } else if (name.starts_with(extraPrefix) && w->hasData) {
            u.extra.push_back(std::move(*w));
        }
    }
    if (!usable) return fail(errFormat);
    return {std::move(u), {}};
}

// ---------------------------------------------------------------- token fetch and header probe

usageResult fetchUsage(const httpClient& c, const std::string& token, timept expiry, const std::string& model,
                       const clockFn& clock) {
    if (token.empty()) return fail(errNoToken);
    if (!expiry.zero() && clock() > expiry) return fail(errExpired);
    usageResult r = fetchUsageEndpoint(c, token, clock);
    if (r.err == errForbidden) return fetchUsageHeaders(c, token, model, clock);
    return r;
}

std::string probeBody(const std::string& model) {
    // The model comes from a hand-edited setting, so it is written as a JSON
    // string (quotes and control characters escaped), not pasted in.
    return R"({"model":)" + jsonQuote(model.empty() ? std::string_view(defaultModel) : std::string_view(model)) +
           R"(,"max_tokens":1,"messages":[{"role":"user","content":"."}]})";
}

usageResult fetchUsageHeaders(const httpClient& c, const std::string& token, const std::string& model,
                              const clockFn& clock) {
    std::optional<std::string> url = apiURL("/v1/messages");
    if (!url) return fail(errInsecure);
    httpReq req = newReq("POST", std::move(*url), token, probeBody(model));
    req.headers.push_back({"Content-Type", "application/json"});
    req.headers.push_back({"anthropic-version", "2023-06-01"});
    // The answer's body is read (up to the cap) and thrown away; only its headers count.
    std::optional<httpResp> resp = c.send(req, c.timeout, anthropicBodyCap);
    if (!resp) return fail(errNet);
    headerUsage h = parseUsageHeaders(resp->headers, clock());
    if (h.found) return {std::move(h.u), {}};
    if (resp->status == 200) return fail(errFormat);
    return fail(statusErr(resp->status));
}

headerUsage parseUsageHeaders(const std::vector<header>& hs, timept now) {
    headerUsage r{emptyRecord("header", now), false};
    const std::string prefix = "anthropic-ratelimit-unified-";
    for (const headerWindow& hw : headerWindows) {
        std::optional<std::string_view> util = headerGet(hs, prefix + hw.tag + "-utilization");
        if (!util) continue;
        std::optional<double> v = parseDecimal(trimSpace(*util));
        if (!v) continue;
        window& w = r.u.*hw.slot;
        w.key = hw.key;
        w.label = windowLabel(hw.key);
        w.pct = clampPct(*v * 100);
        w.resets = parseTime(headerGet(hs, prefix + hw.tag + "-reset").value_or(""));
        w.hasData = true;
        r.found = true;
    }
    return r;
}
