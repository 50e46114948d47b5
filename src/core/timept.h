// Points in time as the program handles them: an instant with microsecond
// precision that remembers whether it came with a fixed UTC offset, is meant
// in local time, or is the zero time ("no time was given").
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

struct timept {
    enum : uint8_t { zeroKind, localKind, offsetKind };
    int64_t us = 0;      // microseconds since 1970-01-01 UTC
    int32_t offSec = 0;  // the carried UTC offset when kind == offsetKind
    uint8_t kind = zeroKind;

    bool zero() const { return kind == zeroKind; }
};

// Instants compare by the moment they denote, whatever offset they carry.
inline bool operator<(const timept& a, const timept& b) { return a.us < b.us; }
inline bool operator>(const timept& a, const timept& b) { return a.us > b.us; }
inline bool operator<=(const timept& a, const timept& b) { return a.us <= b.us; }
inline bool operator>=(const timept& a, const timept& b) { return a.us >= b.us; }
inline bool operator==(const timept& a, const timept& b) { return a.us == b.us && a.zero() == b.zero(); }
inline bool operator!=(const timept& a, const timept& b) { return !(a == b); }

constexpr int64_t usPerSec = 1000000;

inline timept zeroTime() { return {}; }
timept nowLocal();
// Where a function needs the time after waiting for something (an answer),
// it is given the clock rather than a time.
using clockFn = std::function<timept()>;
timept unixLocal(int64_t sec);         // a local-time point from Unix seconds
timept microsLocal(int64_t us);        // a local-time point from Unix microseconds
inline int64_t unixSec(const timept& t) {  // whole seconds, rounded toward minus infinity
    return t.us / usPerSec - (t.us % usPerSec < 0);
}
inline timept addSeconds(timept t, int64_t s) { t.us += s * usPerSec; return t; }

// ================================================================ local time

// Where local clock time comes from: the two conversions between Unix
// seconds and local seconds (seconds since 1970-01-01 00:00 of the local
// calendar, so that their difference is the UTC offset). A local clock time
// that a change of offset skips or repeats is placed as the zone chooses.
struct localZone {
    int64_t (*toLocal)(int64_t unixSec);
    int64_t (*fromLocal)(int64_t localSec);
};
// The system's zone: the C library in the native build (tests set TZ, so
// daylight-saving changes are covered); the user's zone as Windows keeps it
// in the Windows build, never TZ, which there belongs to other tools.
localZone systemZone();
// Every local time below goes through this zone, systemZone() until set.
// Set before other threads read local time (tests swap it); returns the
// zone it replaces.
localZone setLocalZone(const localZone& z);

std::tm localTm(const timept& t);                // broken-down local time of the instant (tm_isdst -1)
// Seconds since 1970-01-01 00:00 of the local calendar at Unix second sec:
// minus sec, the UTC offset then.
int64_t localSeconds(int64_t sec);
timept fromLocalTm(const std::tm& tm);           // the instant of a local date and clock time; fields may run over
timept addDays(const timept& t, int days);       // same local clock time, n calendar days later
timept localMidnight(const timept& t);           // start of t's local day
int weekdayMon0(const std::tm& tm);              // Monday = 0 … Sunday = 6

// "2025-01-01T10:00:00Z": UTC, whole seconds.
std::string rfc3339Utc(const timept& t);

// Reads reset and change times as the servers send them: RFC 3339 (offset
// kept), or Unix seconds, or Unix milliseconds above 10^12. Anything else is
// the zero time.
timept parseTime(std::string_view text);
// The seconds-or-milliseconds rule alone, for a number already read.
timept unixNumberTime(double v);

// Civil date helpers shared by the parsers.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d);
inline int64_t dayNumber(const std::tm& tm) {  // days since 1970-01-01 of the broken-down date
    return daysFromCivil(tm.tm_year + 1900, unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday));
}
// ASCII white space: space, tab, line feed, carriage return, vertical tab, form feed.
bool isSpace(char c);
std::string_view trimSpace(std::string_view s);
