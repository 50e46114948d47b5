// Local time outside Windows: the C library's, which reads TZ, so tests set
// a zone with daylight saving and cover its changes.
#include <ctime>

#include "timept.h"

namespace {

int64_t cToLocal(int64_t sec) {
    const time_t tt = time_t(sec);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return sec;  // beyond the C library's calendar: UTC
    return dayNumber(tm) * 86400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

int64_t cFromLocal(int64_t local) {
    std::tm tm{};
    tm.tm_year = 70;
    tm.tm_mday = 1;
    tm.tm_sec = int(local % 60);
    tm.tm_min = int(local / 60 % 60);
    tm.tm_hour = int(local / 3600 % 24);
    tm.tm_mday += int(local / 86400);  // mktime carries days into months and years
    tm.tm_isdst = -1;                  // the zone picks the offset of that day
    return int64_t(std::mktime(&tm));
}

}  // namespace

localZone systemZone() { return {cToLocal, cFromLocal}; }
