// Records built from the input's bytes and written as a server or a file
// would send them, for the readers' round trips: what is written must be
// read back as the record it came from, so that a reader that refuses what
// it should take fails as surely as one that takes what it should refuse.
// The texts are written with the C library, never with the program's own
// writers.
#pragma once
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "fuzzcheck.h"
#include "timept.h"

// A finite double: the input's eight bytes, or where they are no finite
// number a whole number made of them.
inline double fuzzFinite(fuzzReader& in) {
    const double d = in.f64();
    return std::isfinite(d) ? d : double(int64_t(in.u64() >> 11));
}

// A percentage as a source sends it: mostly in 0…100 to two decimals, now
// and then any finite number (which the reader clamps).
inline double fuzzPct(fuzzReader& in) {
    const uint8_t k = in.u8();
    if (k < 224) return double(in.u16() % 10001) / 100;
    return fuzzFinite(in);
}

// "%.17g": every finite double reads back as itself.
inline std::string fuzzNumber(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Up to max characters of any Unicode text (control characters and quotes
// included, no surrogates), as valid UTF-8.
inline std::string fuzzUnicode(fuzzReader& in, size_t max) {
    std::string out;
    const size_t n = in.u8() % (max + 1);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = in.u8();
        uint32_t cp = b < 0x80 ? b : b == 0xFF ? 0x1F600 : 0x80 + uint32_t(b - 0x80) * 0x150;
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | cp >> 6);
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | cp >> 12);
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | cp >> 18);
            out += char(0x80 | (cp >> 12 & 0x3F));
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// A moment as RFC 3339 text in any year 0000…9999 with any offset up to
// ±23:59 or "Z", and a fraction of up to nine digits, and the instant the
// text names (a fraction counts to the microsecond).
struct fuzzStamp {
    std::string text;
    timept at;
};
inline fuzzStamp fuzzRfc3339(fuzzReader& in) {
    constexpr int64_t y0 = -62167219200, y10000 = 253402300800;  // 0000-01-01, 10000-01-01 UTC
    const int64_t localSec = y0 + int64_t(in.u64() % uint64_t(y10000 - y0));
    const uint8_t form = in.u8();
    const int offMin = form & 1 ? 0 : int(in.u16() % (2 * 1439 + 1)) - 1439;
    const int fracDigits = form >> 1 & 15;  // 0…9 digits, more read as none
    const uint32_t frac = in.u64() % 1000000000;
    std::tm tm{};
    const time_t t = time_t(localSec);
    gmtime_r(&t, &tm);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                          tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string text(buf, size_t(n));
    int64_t us = 0;
    if (fracDigits >= 1 && fracDigits <= 9) {
        char f[16];
        std::snprintf(f, sizeof f, "%09" PRIu32, frac);
        text += '.';
        text.append(f, size_t(fracDigits));
        int64_t scaled = frac;
        for (int k = fracDigits; k < 9; ++k) scaled /= 10;  // the written digits
        for (int k = fracDigits; k < 6; ++k) scaled *= 10;
        for (int k = 6; k < fracDigits; ++k) scaled /= 10;  // beyond the microsecond, dropped
        us = scaled;
    }
    if (form & 1) {
        text += 'Z';
    } else {
        const int a = offMin < 0 ? -offMin : offMin;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", offMin < 0 ? '-' : '+', a / 60, a % 60);
        text += buf;
    }
    timept at;
    at.kind = timept::offsetKind;
    at.offSec = offMin * 60;
    at.us = (localSec - at.offSec) * usPerSec + us;
    return {std::move(text), at};
}

// Two instants equal with the offset they carry.
inline bool sameInstant(const timept& a, const timept& b) {
    return a.kind == b.kind && a.us == b.us && a.offSec == b.offSec;
}
