// Shared data for the benchmarks: 100 days of samples every 2 minutes, as
// the program records them at its fastest fetch rate, in Berlin time.
#pragma once
#include <cstdlib>
#include <ctime>
#include <vector>

#include "history.h"

inline void benchTZ() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
}

// 15 April 2025 12:00 in Berlin: the 30-day range crosses the change to summer time.
inline timept benchNow() { return unixLocal(1744711200); }

// n samples 2 minutes apart, the last one a minute before end.
inline std::vector<sample> benchSamples(size_t n = 72000, timept endAt = benchNow()) {
    std::vector<sample> l;
    l.reserve(n);
    int64_t end = unixSec(endAt);
    int64_t start = end - int64_t(n) * 120 + 60;
    double sess = 0;
    for (size_t i = 0; i < n; ++i) {
        int64_t t = start + int64_t(i) * 120;
        int64_t window = t / (5 * 3600);
        if (i > 0 && window != (t - 120) / (5 * 3600)) sess = 0;
        sess = sess + double((i * 7) % 5) * 0.1;
        sample s;
        s.t = unixLocal(t);
        s.sess = sess > 100 ? 100 : sess;
        s.week = double((i / 100) % 100);
        s.sReset = unixLocal((window + 1) * 5 * 3600);
        s.wReset = unixLocal((t / 604800 + 1) * 604800);
        s.extra = i % 3 ? -1 : 12.5;
        l.push_back(s);
    }
    return l;
}
