// The program's local time is the zone Wine itself reports, whatever TZ says
// (ctest's "wintests_zone" runs this with TZ=Europe/Berlin, which Wine reads
// as that zone and the C runtime cannot read): every hour of a year and
// every quarter hour around its changes of offset, both ways, and the
// status line's time.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "localzone.h"
#include "texts.h"
#include "timept.h"

namespace {

constexpr int64_t hour = 3600, year2025 = 1735689600;  // 2025-01-01T00:00:00Z

SYSTEMTIME systemTime(int64_t sec) {
    const uint64_t ticks = uint64_t(sec + 11644473600) * 10000000;
    const FILETIME ft{DWORD(ticks), DWORD(ticks >> 32)};
    SYSTEMTIME st{};
    FileTimeToSystemTime(&ft, &st);
    return st;
}

int64_t unixOf(const SYSTEMTIME& st) {
    FILETIME ft{};
    SystemTimeToFileTime(&st, &ft);
    return int64_t((uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / 10000000) - 11644473600;
}

// Wine's own local time of an instant, in the current zone.
SYSTEMTIME wineLocal(int64_t sec) {
    const SYSTEMTIME utc = systemTime(sec);
    SYSTEMTIME local{};
    EXPECT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
    return local;
}

std::string shown(int y, int mo, int d, int h, int mi, int wd) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d wd%d", y, mo, d, h, mi, wd);
    return buf;
}
std::string shown(const SYSTEMTIME& st) {
    return shown(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wDayOfWeek);
}
std::string shown(const std::tm& tm) {
    return shown(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_wday);
}

// A zone from the system's list of zones, as the system reports it once the
// user has picked it.
DYNAMIC_TIME_ZONE_INFORMATION zoneNamed(const wchar_t* key) {
    DYNAMIC_TIME_ZONE_INFORMATION z{};
    std::wcsncpy(z.TimeZoneKeyName, key, std::size(z.TimeZoneKeyName) - 1);
    TIME_ZONE_INFORMATION rules{};
    EXPECT_TRUE(GetTimeZoneInformationForYear(2025, &z, &rules)) << "no zone " << key << " in the prefix";
    z.Bias = rules.Bias;
    z.StandardBias = rules.StandardBias;
    z.DaylightBias = rules.DaylightBias;
    z.StandardDate = rules.StandardDate;
    z.DaylightDate = rules.DaylightDate;
    std::wcsncpy(z.StandardName, rules.StandardName, std::size(z.StandardName) - 1);
    std::wcsncpy(z.DaylightName, rules.DaylightName, std::size(z.DaylightName) - 1);
    return z;
}

DYNAMIC_TIME_ZONE_INFORMATION picked{};
DWORD WINAPI pickedZone(DYNAMIC_TIME_ZONE_INFORMATION* z) {
    *z = picked;
    return TIME_ZONE_ID_UNKNOWN;
}

}  // namespace

// The user picks another zone while the program runs: the next conversion,
// in the same year, follows it, and so does the way back from a clock time.
TEST(LocalZone, FollowsAChangeOfZoneWhileRunning) {
    const int64_t noonUtc = year2025 + 14 * 24 * hour + 12 * hour;  // 2025-01-15T12:00Z
    const zoneSource before = setZoneSource(pickedZone);
    const struct {
        const wchar_t* key;
        int hour;  // of noonUtc there
    } rows[] = {{L"Tokyo Standard Time", 21}, {L"Pacific Standard Time", 4}, {L"Tokyo Standard Time", 21}};
    for (const auto& r : rows) {
        picked = zoneNamed(r.key);
        const std::tm tm = localTm(unixLocal(noonUtc));
        EXPECT_EQ(tm.tm_hour, r.hour) << "the time 12:00 UTC shows in the zone picked last";
        EXPECT_EQ(unixSec(fromLocalTm(tm)), noonUtc) << "and is taken back in it";
    }
    setZoneSource(before);
    EXPECT_EQ(shown(localTm(unixLocal(noonUtc))), shown(wineLocal(noonUtc))) << "the system's zone again";
}

TEST(LocalZone, IsTheZoneWineReports) {
    // Every hour of 2025, and the offsets Wine gives over it.
    std::vector<int64_t> instants;
    std::set<int64_t> offsets;
    std::vector<int64_t> changes;
    int64_t lastOffset = 0;
    for (int64_t t = year2025; t < year2025 + 365 * 24 * hour; t += hour) {
        const int64_t off = unixOf(wineLocal(t)) - t;
        if (!instants.empty() && off != lastOffset) changes.push_back(t);
        offsets.insert(off);
        lastOffset = off;
        instants.push_back(t);
    }
    for (int64_t c : changes)
        for (int64_t t = c - 3 * hour; t <= c + 3 * hour; t += 900) instants.push_back(t);

    const char* tz = std::getenv("TZ");
    if (tz && std::string(tz) == "Europe/Berlin") {
        EXPECT_EQ(offsets, (std::set<int64_t>{hour, 2 * hour})) << "Wine's zone is Berlin's";
        EXPECT_EQ(changes.size(), 2u);
    }

    for (int64_t t : instants) {
        const SYSTEMTIME wine = wineLocal(t);
        const timept at = unixLocal(t);
        ASSERT_EQ(shown(localTm(at)), shown(wine)) << t;
        char hhmm[8];
        std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", wine.wHour, wine.wMinute);
        usage u;
        u.at = at;
        EXPECT_EQ(statusText({false, &u, {}, ""}).text, std::string("Stand ") + hhmm) << t;

        // Back from the local clock time, as Wine takes it back.
        std::tm tm{};
        tm.tm_year = wine.wYear - 1900;
        tm.tm_mon = wine.wMonth - 1;
        tm.tm_mday = wine.wDay;
        tm.tm_hour = wine.wHour;
        tm.tm_min = wine.wMinute;
        SYSTEMTIME back{};
        ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &wine, &back));
        EXPECT_EQ(unixSec(fromLocalTm(tm)), unixOf(back)) << t;
    }

    // A day on keeps the clock time across each change.
    for (int64_t c : changes) {
        const timept before = unixLocal(c - 6 * hour);
        EXPECT_EQ(shown(localTm(addDays(before, 1))).substr(10, 6), shown(localTm(before)).substr(10, 6)) << c;
    }
}
