// Local time as Windows keeps it: the user's current zone with its
// daylight-saving rules for each year, read from the system at every
// conversion, so a change of zone while the program runs shows at once. The
// C runtime's localtime/mktime read TZ instead, which another tool may have
// set for itself ("Europe/Berlin" reads there as UTC).
//
// GetTimeZoneInformationForYear gives the zone's rules for one year, with
// which the plain conversion functions do what the ...Ex ones do; Wine 8
// has the ...Ex ones only as stubs. A year's rules come from the registry
// (some hundred microseconds), so each thread keeps the last year's.
#include "localzone.h"

#include <atomic>
#include <cstring>

#include "timept.h"

namespace {

std::atomic<zoneSource> currentZone{GetDynamicTimeZoneInformation};

constexpr int64_t ticksPerSec = 10000000;       // FILETIME counts 100 ns
constexpr int64_t epochSec = 11644473600;       // 1601-01-01 to 1970-01-01
constexpr int64_t lastSec = 910670515199;       // 30827-12-31T23:59:59, the last SYSTEMTIME

bool systemTimeOf(int64_t sec, SYSTEMTIME& st) {
    if (sec < -epochSec || sec > lastSec) return false;
    const uint64_t ticks = uint64_t(sec + epochSec) * ticksPerSec;
    const FILETIME ft{DWORD(ticks), DWORD(ticks >> 32)};
    return FileTimeToSystemTime(&ft, &st);
}

bool secondsOf(const SYSTEMTIME& st, int64_t& sec) {
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft)) return false;
    sec = int64_t((uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / ticksPerSec) - epochSec;
    return true;
}

bool sameZone(const DYNAMIC_TIME_ZONE_INFORMATION& a, const DYNAMIC_TIME_ZONE_INFORMATION& b) {
    return a.Bias == b.Bias && a.StandardBias == b.StandardBias && a.DaylightBias == b.DaylightBias &&
           std::memcmp(&a.StandardDate, &b.StandardDate, sizeof a.StandardDate) == 0 &&
           std::memcmp(&a.DaylightDate, &b.DaylightDate, sizeof a.DaylightDate) == 0 &&
           std::memcmp(a.TimeZoneKeyName, b.TimeZoneKeyName, sizeof a.TimeZoneKeyName) == 0 &&
           a.DynamicDaylightTimeDisabled == b.DynamicDaylightTimeDisabled;
}

// The current zone's rules for a year.
bool rulesFor(WORD year, TIME_ZONE_INFORMATION& out) {
    thread_local struct {
        DYNAMIC_TIME_ZONE_INFORMATION zone{};
        TIME_ZONE_INFORMATION rules{};
        WORD year = 0;
    } kept;
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (currentZone.load()(&zone) == TIME_ZONE_ID_INVALID) return false;
    if (year != kept.year || !sameZone(zone, kept.zone)) {
        kept.year = 0;
        if (!GetTimeZoneInformationForYear(year, &zone, &kept.rules)) return false;
        kept.zone = zone;
        kept.year = year;
    }
    out = kept.rules;
    return true;
}

// Seconds through one of the two conversions, with the rules of the year
// they fall in on their own clock. Outside what the system converts, the
// time stays as it is (UTC).
using tzConversion = BOOL(WINAPI*)(const TIME_ZONE_INFORMATION*, const SYSTEMTIME*, SYSTEMTIME*);
int64_t convert(int64_t sec, tzConversion fn) {
    SYSTEMTIME in, out;
    TIME_ZONE_INFORMATION rules;
    int64_t result;
    if (systemTimeOf(sec, in) && rulesFor(in.wYear, rules) && fn(&rules, &in, &out) && secondsOf(out, result))
        return result;
    return sec;
}

int64_t winToLocal(int64_t sec) { return convert(sec, SystemTimeToTzSpecificLocalTime); }
int64_t winFromLocal(int64_t local) { return convert(local, TzSpecificLocalTimeToSystemTime); }

}  // namespace

localZone systemZone() { return {winToLocal, winFromLocal}; }

zoneSource setZoneSource(zoneSource s) { return currentZone.exchange(s ? s : GetDynamicTimeZoneInformation); }
