// Usage endpoint client, token checks and the rate-limit header probe.
#include "anthropic.h"

#include <cstdlib>
#include <map>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "decimal.h"
#include "jsonread.h"

using rapidjson::Value;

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

// One member of the usage answer as a window; nullopt when unreadable or
// when both members are absent.
std::optional<window> readWindow(std::string_view key, const Value& v) {
    if (!v.IsObject()) return std::nullopt;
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

}  // namespace

std::string apiBase() {
    const char* env = std::getenv("ANTHROPIC_BASE_URL");
    std::string base = env && *env ? env : "";
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base.empty() ? "https://api.anthropic.com" : base;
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
        {"User-Agent", anthropicUserAgent},
    };
    return r;
}

// ---------------------------------------------------------------- usage endpoint

usageResult fetchUsageEndpoint(const httpClient& c, const std::string& token, const clockFn& clock) {
    httpReq req = newReq("GET", apiBase() + "/api/oauth/usage", token);
    std::optional<httpResp> resp = c.send(req, c.timeout, anthropicBodyCap);
    if (!resp) return fail(errNet);
    if (resp->status != 200) return fail(statusErr(resp->status));
    return parseUsageJSON(resp->body, clock());
}

usageResult parseUsageJSON(std::string_view body, timept now) {
    rapidjson::Document d;
    if (!jsonParse(d, body) || !d.IsObject()) return fail(errFormat);
    usage u = emptyRecord("usage", now);
    bool usable = false;
    // A map keeps the first of duplicate names and sorts the extra windows by key.
    std::map<std::string_view, const Value*> members;
    for (const auto& m : d.GetObject())
        members.emplace(std::string_view(m.name.GetString(), m.name.GetStringLength()), &m.value);
    for (const auto& [name, value] : members) {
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
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    const std::string m = model.empty() ? std::string(defaultModel) : model;
    w.StartObject();
    w.Key("model");
    w.String(m.data(), rapidjson::SizeType(m.size()));
    w.Key("max_tokens");
    w.Int(1);
    w.Key("messages");
    w.StartArray();
    w.StartObject();
    w.Key("role");
    w.String("user");
    w.Key("content");
    w.String(".");
    w.EndObject();
    w.EndArray();
    w.EndObject();
    return {sb.GetString(), sb.GetSize()};
}

usageResult fetchUsageHeaders(const httpClient& c, const std::string& token, const std::string& model,
                              const clockFn& clock) {
    httpReq req = newReq("POST", apiBase() + "/v1/messages", token, probeBody(model));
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
