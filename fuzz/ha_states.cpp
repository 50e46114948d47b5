// Home Assistant's "/api/states" answer: a record (both main windows with
// data, credits only with a positive limit), or errFormat, errHANoSensor or
// errHANoValue with the sensor IDs that fit the error.
#include "fuzzcheck.h"
#include "homeassistant.h"

namespace {

bool sensorID(const std::string& id) {
    return id.empty() || id.starts_with("sensor.") || id.starts_with("binary_sensor.");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
