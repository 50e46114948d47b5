// Home Assistant's "/api/states" answer: a record (both main windows with
// data, credits only with a positive limit), or errFormat, errHANoSensor or
// errHANoValue with the sensor IDs that fit the error. And an answer
// written from the integration's sensors with states made of the input
// (numbers with and without "%", reset times or "unknown", credits on or
// off) reads back as those states.
#include "fuzzcheck.h"
#include "homeassistant.h"
#include "jsonread.h"
#include "writers.h"

namespace {

std::string stateJSON(const std::string& id, const std::string& name, const std::string& state) {
    return R"({"entity_id":)" + jsonQuote(id) + R"(,"state":)" + jsonQuote(state) +
           R"(,"attributes":{"unit_of_measurement":"%","friendly_name":)" + jsonQuote(name) +
           R"(},"last_changed":"2025-06-15T15:00:00+00:00"})";
}

// A number as the integration shows it: bare, or with "%" or " %".
std::string numberState(double v, uint8_t form) {
    static const char* const units[] = {"", "%", " %"};
    return fuzzNumber(v) + units[form % 3];
}

void checkRoundTrip(const uint8_t* data, size_t size) {
    fuzzReader in{data, size};
    const double sess = fuzzPct(in), week = fuzzPct(in), used = fuzzFinite(in), limit = fuzzFinite(in),
                 exPct = fuzzPct(in);
    const fuzzStamp sReset = fuzzRfc3339(in), wReset = fuzzRfc3339(in);
    const uint8_t forms = in.u8(), more = in.u8();
    const bool sResetKnown = forms & 8, wResetKnown = forms & 16, creditsOn = forms & 32, exPctKnown = forms & 64;
    std::vector<std::string> states = {
        stateJSON("sensor.claude_session_usage", "Claude Session usage", numberState(sess, forms)),
        stateJSON("sensor.claude_week_usage", "Claude Week usage", numberState(week, forms >> 2)),
        stateJSON("sensor.claude_session_reset", "Claude Session reset time", sResetKnown ? sReset.text : "unknown"),
        stateJSON("sensor.claude_sonnet_reset", "Claude Sonnet weekly reset time", "2025-06-16T00:00:00Z"),
        stateJSON("sensor.claude_weekly_reset", "Claude Weekly reset time", wResetKnown ? wReset.text : "unknown"),
        stateJSON("binary_sensor.claude_extra_usage_enabled", "Claude Extra usage enabled", creditsOn ? "on" : "off"),
        stateJSON("sensor.claude_extra_usage_credits", "Claude Extra usage credits", fuzzNumber(used)),
        stateJSON("sensor.claude_extra_usage_limit", "Claude Extra usage limit", fuzzNumber(limit)),
        stateJSON("sensor.claude_extra_usage", "Claude Extra usage", exPctKnown ? numberState(exPct, more) : "unavailable"),
        stateJSON("sun.sun", "Sun", "above_horizon"),
    };
    // In any order.
    for (size_t i = states.size() - 1; i > 0; --i) std::swap(states[i], states[in.u8() % (i + 1)]);
    std::string body = "[";
    for (const std::string& st : states) body += st + ",";
    body.back() = ']';

    const haResult r = parseHAStates(body, fuzzNow());
    FUZZ_CHECK(r.u && !r.err);
    const usage& u = *r.u;
    FUZZ_CHECK(u.source == "ha" && u.at == fuzzNow() && u.extra.empty());
    FUZZ_CHECK(u.session.key == "five_hour" && u.session.hasData && u.session.pct == clampPct(sess));
    FUZZ_CHECK(u.week.key == "seven_day" && u.week.hasData && u.week.pct == clampPct(week));
    FUZZ_CHECK(sResetKnown ? sameInstant(u.session.resets, sReset.at) : u.session.resets.zero());
    FUZZ_CHECK(wResetKnown ? sameInstant(u.week.resets, wReset.at) : u.week.resets.zero());
    FUZZ_CHECK(r.ents.wReset == "sensor.claude_weekly_reset");
    if (!creditsOn || !(limit > 0)) {
        FUZZ_CHECK(!u.credits);
        return;
    }
    FUZZ_CHECK(u.credits && u.credits->used == used && u.credits->limit == limit);
    FUZZ_CHECK(u.credits->pct == clampPct(exPctKnown ? exPct : used / limit * 100));
}

bool sensorID(const std::string& id) {
    return id.empty() || id.starts_with("sensor.") || id.starts_with("binary_sensor.");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRoundTrip(data, size);
    haResult r = parseHAStates(fuzzText(data, size), fuzzNow());
    checkOneOf(r.u.has_value(), r.err, {&errFormat, &errHANoSensor, &errHANoValue});
    const haEntities& e = r.ents;
    for (const std::string* id : {&e.sess, &e.week, &e.sReset, &e.wReset, &e.exOn, &e.exPct, &e.exUsed, &e.exLimit})
        FUZZ_CHECK(sensorID(*id));
    if (r.err == errFormat) FUZZ_CHECK(e.list().empty() && e.exOn.empty());
    if (r.err == errHANoSensor) FUZZ_CHECK(e.sess.empty() || e.week.empty());
    if (r.err == errHANoValue || r.u) FUZZ_CHECK(!e.sess.empty() && !e.week.empty());
    if (!r.u) return 0;
    checkUsage(*r.u, "ha");
    FUZZ_CHECK(r.u->session.hasData && r.u->session.key == "five_hour");
    FUZZ_CHECK(r.u->week.hasData && r.u->week.key == "seven_day");
    FUZZ_CHECK(r.u->extra.empty());
    return 0;
}
