// The usage endpoint's answer: any body gives a record that keeps the
// record's rules (percentages 0…100, extra windows sorted and unique), or
// errFormat. And an answer written from windows made of the input (each
// with or without a percentage and a reset time, some null) reads back as
// those windows.
#include <map>

#include "anthropic.h"
#include "fuzzcheck.h"
#include "jsonread.h"
#include "writers.h"

namespace {

// One window as written: a member that is missing, null or given.
struct written {
    uint8_t pctForm = 0, resetForm = 0;  // 0 missing, 1 null, else given
    double pct = 0;
    fuzzStamp reset;

    bool hasPct() const { return pctForm > 1; }
    bool readable() const { return hasPct() || resetForm > 1; }
};

written windowOf(fuzzReader& in) {
    written w;
    const uint8_t k = in.u8();
    w.pctForm = k % 4;
    w.resetForm = k / 4 % 4;
    w.pct = fuzzPct(in);
    w.reset = fuzzRfc3339(in);
    return w;
}

std::string member(const char* name, uint8_t form, const std::string& value) {
    if (form == 0) return "";
    return jsonQuote(name) + ":" + (form == 1 ? "null" : value) + ",";
}

std::string json(const written& w) {
    std::string m = member("utilization", w.pctForm, fuzzNumber(w.pct)) +
                    member("resets_at", w.resetForm, jsonQuote(w.reset.text)) + R"("iguana_necktie":null)";
    return "{" + m + "}";
}

void checkWindow(const window& got, const written& w, const std::string& key) {
    FUZZ_CHECK(got.key == key && got.label == windowLabel(key) && got.hasData == w.hasPct());
    FUZZ_CHECK(got.pct == (w.hasPct() ? clampPct(w.pct) : 0));
    FUZZ_CHECK(w.resetForm > 1 ? sameInstant(got.resets, w.reset.at) : got.resets.zero());
}

void checkRoundTrip(const uint8_t* data, size_t size) {
    fuzzReader in{data, size};
    const uint8_t present = in.u8();
    const written session = windowOf(in), week = windowOf(in);
    std::map<std::string, written> extra;  // by key, as the record sorts them
    for (int i = 0; i < (present >> 2) % 4; ++i) {
        std::string name;
        for (uint8_t n = in.u8() % 9; n > 0; --n) name += "abcdefghijklmnopqrstuvwxyz0123456789_"[in.u8() % 37];
        extra["seven_day_" + name] = windowOf(in);
    }
    std::string body = "{";
    for (const auto& [key, w] : extra) body += jsonQuote(key) + ":" + json(w) + ",";
    if (present & 1) body += R"("five_hour":)" + json(session) + ",";
    if (present & 2) body += R"("seven_day":)" + json(week) + ",";
    body += R"("extra_usage":{"is_enabled":false}})";

    const usageResult r = parseUsageJSON(body, fuzzNow());
    const bool hasSession = present & 1 && session.readable(), hasWeek = present & 2 && week.readable();
    if (!hasSession && !hasWeek) {
        FUZZ_CHECK(r.err == errFormat);
        return;
    }
    FUZZ_CHECK(r.u && !r.err);
    const usage& u = *r.u;
    FUZZ_CHECK(u.source == "usage" && u.at == fuzzNow() && !u.credits);
    if (hasSession) checkWindow(u.session, session, "five_hour");
    else FUZZ_CHECK(u.session.key.empty());
    if (hasWeek) checkWindow(u.week, week, "seven_day");
    else FUZZ_CHECK(u.week.key.empty());
    size_t i = 0;
    for (const auto& [key, w] : extra) {
        if (!w.hasPct()) continue;
        FUZZ_CHECK(i < u.extra.size());
        checkWindow(u.extra[i++], w, key);
    }
    FUZZ_CHECK(i == u.extra.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRoundTrip(data, size);
    usageResult r = parseUsageJSON(fuzzText(data, size), fuzzNow());
    checkOneOf(r.u.has_value(), r.err, {&errFormat});
    if (!r.u) return 0;
    checkUsage(*r.u, "usage");
    // A record from this source always carries one of the two main windows.
    FUZZ_CHECK(!r.u->session.key.empty() || !r.u->week.key.empty());
    FUZZ_CHECK(!r.u->credits);
    return 0;
}
