// Reading a Home Assistant states answer at the body cap (32 MiB): one as a
// large installation sends it (many entities with attributes and context,
// the Claude sensors among them) and one of nothing but empty objects.
// Throughput, and the peak of memory allocated while parsing.
#include <benchmark/benchmark.h>

#include <string>

#include "allocpeak.h"
#include "benchdata.h"
#include "homeassistant.h"

namespace {

std::string entity(const std::string& id, const std::string& state, const std::string& name, int k) {
    std::string stamp = "2025-01-0" + std::to_string(1 + k % 9) + "T10:00:00." + std::to_string(100000 + k) + "+00:00";
    return R"({"entity_id":")" + id + R"(","state":")" + state +
           R"(","attributes":{"state_class":"measurement","unit_of_measurement":"°C","device_class":"temperature",)"
           R"("friendly_name":")" + name + R"(","options":["a","b",{"c":[1,2.5,true,null]}]},)"
           R"("last_changed":")" + stamp + R"(","last_reported":")" + stamp + R"(","last_updated":")" + stamp +
           R"(","context":{"id":"01JABCDEFGHJKMNPQRSTVWXYZ)" + std::to_string(k) +
           R"(","parent_id":null,"user_id":null}})";
}

// Ordinary sensors up to the cap, the eight Claude sensors in the middle.
std::string manyEntities() {
    const struct {
        const char* id;
        const char* state;
        const char* name;
    } claude[] = {
        {"sensor.claude_session_usage", "42", "Claude Session usage"},
        {"sensor.claude_week_usage", "17.5", "Claude Week usage"},
        {"sensor.claude_session_reset_time", "2025-01-01T15:00:00+00:00", "Claude Session reset time"},
        {"sensor.claude_weekly_reset_time", "2025-01-06T08:00:00+00:00", "Claude Weekly reset time"},
        {"binary_sensor.claude_extra_usage_enabled", "on", "Claude Extra usage enabled"},
        {"sensor.claude_extra_usage", "12", "Claude Extra usage"},
        {"sensor.claude_extra_usage_credits", "6", "Claude Extra usage credits"},
        {"sensor.claude_extra_usage_limit", "50", "Claude Extra usage limit"},
    };
    std::string body = "[";
    bool placed = false;
    for (int k = 0; body.size() < haBodyCap - 8192; ++k) {
        if (k) body += ',';
        if (!placed && body.size() > haBodyCap / 2) {
            for (const auto& c : claude) body += entity(c.id, c.state, c.name, k) + ",";
            placed = true;
        }
        body += entity("sensor.room_" + std::to_string(k) + "_temperature", std::to_string(k % 300) + ".5",
                       "Room " + std::to_string(k) + " Temperatur", k);
    }
    return body + "]";
}

// As long as the body cap allows: "[{},{},…,{}]".
std::string emptyObjects() {
    std::string body = "[";
    while (body.size() + 6 <= haBodyCap) body += "{},";
    return body + "{}]";
}

void parseStates(benchmark::State& st, const std::string& body, bool wantUsage) {
    size_t extra = 0;
    bool usable = false;
    for (auto _ : st) {
        extra = std::max(extra, peakExtra([&] {
                             haResult r = parseHAStates(body, benchNow());
                             usable = r.u.has_value();
                             benchmark::DoNotOptimize(r.ents.sess.data());
                         }));
    }
    if (usable != wantUsage) st.SkipWithError("unexpected result");
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(body.size()));
    st.counters["bodyMB"] = double(body.size()) / 1e6;
    st.counters["peakExtraMB"] = double(extra) / 1e6;
    st.counters["peakPerBody"] = double(extra) / double(body.size());
}

void parseHAStates32MiBEntities(benchmark::State& st) {
    static const std::string body = manyEntities();
    parseStates(st, body, true);
}
BENCHMARK(parseHAStates32MiBEntities)->Unit(benchmark::kMillisecond);

void parseHAStates32MiBEmptyObjects(benchmark::State& st) {
    static const std::string body = emptyObjects();
    parseStates(st, body, false);
}
BENCHMARK(parseHAStates32MiBEmptyObjects)->Unit(benchmark::kMillisecond);

}  // namespace

ZW_BENCHMARK_MAIN()
