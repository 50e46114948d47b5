// Reading a Home Assistant history answer of about 20 MB (31 days of five
// sensors, one array per sensor as the server sends them): throughput, and
// the peak of memory allocated while parsing.
#include <benchmark/benchmark.h>

#include <string>

#include "allocpeak.h"
#include "benchdata.h"
#include "hahistory.h"

namespace {

haEntities ents() {
    haEntities e;
    e.sess = "sensor.claude_usage_session_usage";
    e.week = "sensor.claude_usage_week_usage";
    e.sReset = "sensor.claude_usage_session_reset_time";
    e.wReset = "sensor.claude_usage_weekly_reset_time";
    e.exPct = "sensor.claude_usage_extra_usage";
    return e;
}

std::string stamp(int64_t t, int micros) {
    std::string s = rfc3339Utc(unixLocal(t));
    char frac[16];
    std::snprintf(frac, sizeof frac, ".%06d", micros);
    return s.substr(0, s.size() - 1) + frac + "+00:00";
}

// Session usage every 20 s, week usage every 30 s, extra usage every minute,
// reset times when they move.
std::string answer31Days() {
    const int64_t start = 1735689600, span = 31 * 86400;
    struct sensor {
        const std::string* id;
        int64_t every;
        bool isTime;
    };
    haEntities e = ents();
    const sensor sensors[] = {{&e.sess, 20, false}, {&e.week, 30, false}, {&e.sReset, 18000, true},
                              {&e.wReset, 604800, true}, {&e.exPct, 60, false}};
    std::string body = "[";
    for (const sensor& s : sensors) {
        body += body.size() > 1 ? ",[" : "[";
        for (int64_t k = 0; k * s.every < span; ++k) {
            int64_t t = start + k * s.every;
            std::string state = s.isTime ? stamp(t + s.every, 0) : std::to_string(k * 7 % 1000 / 10) + "." + std::to_string(k % 10);
            body += k ? ",{" : "{\"entity_id\":\"" + *s.id + "\",";
            body += "\"state\":\"" + state + "\",\"last_changed\":\"" + stamp(t, int(k * 7919 % 1000000)) + "\"}";
        }
        body += "]";
    }
    return body + "]";
}

void parseHAHistory20MB(benchmark::State& st) {
    const std::string body = answer31Days();
    const haEntities e = ents();
    size_t samples = 0, extra = 0;
    for (auto _ : st) {
        extra = std::max(extra, peakExtra([&] {
                             haHistory h = parseHAHistory(body, e);
                             samples = h.list.size();
                             benchmark::DoNotOptimize(h.list.data());
                         }));
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(body.size()));
    st.counters["bodyMB"] = double(body.size()) / 1e6;
    st.counters["samples"] = double(samples);
    st.counters["peakExtraMB"] = double(extra) / 1e6;
    st.counters["peakPerBody"] = double(extra) / double(body.size());
}
BENCHMARK(parseHAHistory20MB)->Unit(benchmark::kMillisecond);

}  // namespace

ZW_BENCHMARK_MAIN()
