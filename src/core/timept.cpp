// Time reading, local-calendar arithmetic through the zone and UTC formatting.
#include "timept.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "decimal.h"

// Turns text, plain numbers and clock readings into timept values and maps instants to and from
// the local calendar. Text is trimmed, tried as RFC 3339, then as a decimal number of seconds or
// milliseconds, and ends as the zero time if neither fits. Local work converts an instant to local
// seconds through one replaceable zone, does whole-day arithmetic there and converts back. Dates
// cross between day numbers and year, month, day through two inverse integer routines.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

namespace {

constexpr int64_t daySec = 86400;

// C++ division truncates toward zero, so one is taken off when a remainder is left and the signs
// differ. Second -1 thus gives day -1 and, through floorMod, second 86399: 23:59:59 on the day
// before 1970-01-01.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }


localZone& zone() {
    // Built on the first call; the reference returned lets setLocalZone assign through it.
    static localZone z = systemZone();
    return z;
}

// The civil date of a day number (days since 1970-01-01).
struct civilDate {
    int64_t y;
    unsigned m, d;
};
civilDate civilFromDays(int64_t days) {
    // Counts from 0000-03-01, so a leap day falls at the end of its year, and splits into 400-year
    // eras of 146097 days. Day 0 gives era 4, yoe 369, doy 306 and mp 10: 1 January, whose year is
    // raised by one to 1970.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int64_t(yoe) + era * 400 + (m <= 2), m, d};
}

// Reads exactly n digits at s[i…]; advances i.
bool digits(std::string_view s, size_t& i, int n, int& out) {
    // On failure i stays where it was, but out may already hold a partial number.
    if (i + n > s.size()) return false;
    out = 0;
    for (int k = 0; k < n; ++k) {
        char c = s[i + k];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    i += n;
    return true;
}

bool expect(std::string_view s, size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthDays(int y, int m) {
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : d[m - 1];
}

bool parseRFC3339(std::string_view s, timept& out) {
    size_t i = 0;
    int y, mo, d, h, mi, se;
    if (!digits(s, i, 4, y) || !expect(s, i, '-') || !digits(s, i, 2, mo) || !expect(s, i, '-') ||
        !digits(s, i, 2, d) || !expect(s, i, 'T') || !digits(s, i, 2, h) || !expect(s, i, ':') ||
        !digits(s, i, 2, mi) || !expect(s, i, ':') || !digits(s, i, 2, se))
        return false;
    // The month is tested before monthDays uses it as an index. A leap second written as :60 is
    // refused.
    if (mo < 1 || mo > 12 || d < 1 || d > monthDays(y, mo) || h > 23 || mi > 59 || se > 59) return false;
    int64_t frac = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        size_t start = i;
        // Worth of the first fraction digit in microseconds: ".25" adds 200000 and 50000. After
        // six digits it is 0.
        int64_t scale = 100000;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            frac += (s[i] - '0') * scale;  // digits beyond the microsecond are dropped
            scale /= 10;
        }
        if (i == start) return false;
    }
    int off = 0;
    if (i < s.size() && s[i] == 'Z') {
        ++i;
    } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        int sign = s[i] == '-' ? -1 : 1;
        ++i;
        int oh, om;
        if (!digits(s, i, 2, oh) || !expect(s, i, ':') || !digits(s, i, 2, om) || oh > 23 || om > 59) return false;
        off = sign * (oh * 3600 + om * 60);
    } else {
        return false;
    }
    if (i != s.size()) return false;
    // Local time minus offset is UTC: 10:00:00+02:00 has off 7200 and becomes 08:00:00Z.
    int64_t secs = daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + se - off;
    out.us = secs * usPerSec + frac;
    out.offSec = off;
    out.kind = timept::offsetKind;
    return true;
}

}  // namespace

int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Months count from March = 0, so 1 March is day 0 and 1 January day 306 of the shifted year.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

std::string_view trimSpace(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

timept nowLocal() {
    auto d = std::chrono::system_clock::now().time_since_epoch();
    return microsLocal(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

timept unixLocal(int64_t sec) { return microsLocal(sec * usPerSec); }

timept microsLocal(int64_t us) {
    timept t;
    t.us = us;
    t.kind = timept::localKind;
    return t;
}


localZone setLocalZone(const localZone& z) {
    const localZone old = zone();
    zone() = z;
    return old;
}

int64_t localSeconds(int64_t sec) { return zone().toLocal(sec); }

std::tm localTm(const timept& t) {
    const int64_t local = zone().toLocal(unixSec(t));
    const int64_t days = floorDiv(local, daySec), sec = floorMod(local, daySec);
    const civilDate c = civilFromDays(days);
    std::tm tm{};
    tm.tm_year = int(c.y - 1900);
    tm.tm_mon = int(c.m - 1);
    tm.tm_mday = int(c.d);
    tm.tm_hour = int(sec / 3600);
    tm.tm_min = int(sec / 60 % 60);
    tm.tm_sec = int(sec % 60);
    tm.tm_wday = int(floorMod(days + 4, 7));  // 1970-01-01 was a Thursday
    tm.tm_yday = int(days - daysFromCivil(c.y, 1, 1));
    tm.tm_isdst = -1;  // the zone knows, the broken-down time need not
    return tm;
}

timept fromLocalTm(const std::tm& tm) {
    // Months that run over move the year; days, hours, minutes and seconds
    // simply add up on the local calendar.
    const int64_t months = int64_t(tm.tm_year) * 12 + tm.tm_mon;
    // Month 12 of tm_year 125 makes 1512 months, which is January 2026. Adding tm_mday to the
    // first of the month lets day 0 or 32 roll over.
    const int64_t days =
        daysFromCivil(1900 + floorDiv(months, 12), unsigned(floorMod(months, 12) + 1), 1) + tm.tm_mday - 1;
    const int64_t local = days * daySec + int64_t(tm.tm_hour) * 3600 + int64_t(tm.tm_min) * 60 + tm.tm_sec;
    return unixLocal(zone().fromLocal(local));
}

timept addDays(const timept& t, int days) {
    // The zone works in whole seconds, so the microseconds are set aside and added back; unixSec
    // rounds down, so sub is never negative.
    const int64_t sec = unixSec(t), sub = t.us - sec * usPerSec;
    // The days are added on the local calendar, so the clock time holds even when the offset
    // changes in between.
    const int64_t local = zone().toLocal(sec) + int64_t(days) * daySec;
    return microsLocal(zone().fromLocal(local) * usPerSec + sub);
}

timept localMidnight(const timept& t) {
    const int64_t local = zone().toLocal(unixSec(t));
    return unixLocal(zone().fromLocal(local - floorMod(local, daySec)));
}

int weekdayMon0(const std::tm& tm) { return (tm.tm_wday + 6) % 7; }

std::string rfc3339Utc(const timept& t) {
    // The carried offset plays no part, since us already counts from the UTC epoch.
    const int64_t s = unixSec(t), days = floorDiv(s, daySec), rem = s - days * daySec;
    const civilDate c = civilFromDays(days);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", (long long)c.y, c.m, c.d, int(rem / 3600),
                  int(rem / 60 % 60), int(rem % 60));
    return buf;
}

timept unixNumberTime(double v) {
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(v > 0) || !std::isfinite(v)) return zeroTime();
    // This cap also keeps the multiplication by 1000 below within int64_t.
    if (v > 9e15) return zeroTime();  // beyond any calendar the program shows
    if (v > 1e12) return microsLocal(int64_t(v) * 1000);  // milliseconds
    return unixLocal(int64_t(v));
}

timept parseTime(std::string_view text) {
    std::string_view s = trimSpace(text);
    if (s.empty()) return zeroTime();
    timept t;
    if (parseRFC3339(s, t)) return t;
    std::optional<double> v = parseDecimal(s);  // never the C locale's decimal comma
    return v ? unixNumberTime(*v) : zeroTime();
}
