// What the harnesses share: the invariants of the program's records, checked
// so that a broken one names itself and aborts (libFuzzer then keeps the
// input as a crash), and a fixed clock. Harnesses that read files find them
// in memory (memfs.h).
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "errors.h"
#include "history.h"
#include "timept.h"
#include "usage.h"

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : fuzzFail(#cond, __FILE__, __LINE__))

[[noreturn]] inline void fuzzFail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", what, file, line);
    std::abort();
}

inline std::string_view fuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input's bytes read from the front as numbers, missing ones as 0, so
// that a harness builds a record of any input.
struct fuzzReader {
    const uint8_t* p;
    size_t n;
    bool empty() const { return n == 0; }
    uint8_t u8() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    uint16_t u16() {
        const uint8_t lo = u8();
        return uint16_t(lo | u8() << 8);
    }
    int16_t i16() { return int16_t(u16()); }
    uint64_t u64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(u8()) << (8 * i);
        return v;
    }
    double f64() {
        uint64_t b = u64();
        double d;
        std::memcpy(&d, &b, sizeof d);
        return d;
    }
};

// Every harness runs in one time zone with daylight saving (set up in
// setup.cpp), at one "now".
inline timept fuzzNow() { return unixLocal(1750000000); }  // 2025-06-15T15:06:40Z

// Exactly one of a value and an error, and the error one of those allowed.
inline void checkOneOf(bool hasValue, const error& err, std::initializer_list<const errKind*> allowed) {
    FUZZ_CHECK(hasValue != bool(err));
    if (!err) return;
    bool known = false;
    for (const errKind* k : allowed) known |= err == *k;
    FUZZ_CHECK(known);
}

inline void checkPct(double p) { FUZZ_CHECK(p >= 0 && p <= 100); }  // NaN fails both

// A zero window, or one with its key's label and, without data, 0 %.
inline void checkWindow(const window& w) {
    checkPct(w.pct);
    if (w.key.empty()) {
        FUZZ_CHECK(w.label.empty() && w.pct == 0 && w.resets.zero() && !w.hasData);
        return;
    }
    FUZZ_CHECK(w.label == windowLabel(w.key));
    FUZZ_CHECK(w.hasData || w.pct == 0);
}

inline void checkUsage(const usage& u, std::string_view source) {
    FUZZ_CHECK(u.source == source);
    FUZZ_CHECK(u.at == fuzzNow());
    checkWindow(u.session);
    checkWindow(u.week);
    FUZZ_CHECK(u.session.key.empty() || u.session.key == "five_hour");
    FUZZ_CHECK(u.week.key.empty() || u.week.key == "seven_day");
    for (size_t i = 0; i < u.extra.size(); ++i) {
        const window& w = u.extra[i];
        checkWindow(w);
        FUZZ_CHECK(w.hasData && w.key.starts_with("seven_day_"));
        FUZZ_CHECK(i == 0 || u.extra[i - 1].key < w.key);  // sorted, no key twice
    }
    if (u.credits) {
        FUZZ_CHECK(u.credits->limit > 0);
        checkPct(u.credits->pct);
    }
}

// Percentages of a history sample as a source delivers them (the file
// keeps what it was given, unclamped).
inline void checkSourceSample(const sample& s) {
    FUZZ_CHECK(!s.t.zero());
    checkPct(s.sess);
    checkPct(s.week);
    FUZZ_CHECK(s.extra == -1 || (s.extra >= 0 && s.extra <= 100));
}
