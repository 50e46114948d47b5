// Time reading, local-calendar arithmetic and UTC formatting.
#include "timept.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "decimal.h"

// Turns time text and Unix numbers into instants, does calendar arithmetic on them in local time,
// and formats them as UTC. parseTime trims its input, tries the strict RFC 3339 reader first and
// falls back to a plain number, whose unit unixNumberTime picks by size. Input that fits neither
// form ends as the zero time, not as an error. The local-calendar functions split an instant
// through localTm, change the fields and let mktime rebuild it, so their results follow the
// process's time zone.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

namespace {

// Division truncates toward zero, so a negative remainder needs one more step down: -1 µs gives 0,
// then -1. addDays relies on this floor for a sub-second part that is never negative.
time_t toTimeT(const timept& t) {
    int64_t s = t.us / usPerSec;
    if (t.us % usPerSec < 0) --s;
    return time_t(s);
}

// Reads exactly n digits at s[i…]; advances i.
bool digits(std::string_view s, size_t& i, int n, int& out) {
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

// Writes out only after the whole text has passed, so a failed attempt leaves the caller's value
// untouched.
bool parseRFC3339(std::string_view s, timept& out) {
    size_t i = 0;
    int y, mo, d, h, mi, se;
    if (!digits(s, i, 4, y) || !expect(s, i, '-') || !digits(s, i, 2, mo) || !expect(s, i, '-') ||
        !digits(s, i, 2, d) || !expect(s, i, 'T') || !digits(s, i, 2, h) || !expect(s, i, ':') ||
        !digits(s, i, 2, mi) || !expect(s, i, ':') || !digits(s, i, 2, se))
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > monthDays(y, mo) || h > 23 || mi > 59 || se > 59) return false;
    int64_t frac = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        size_t start = i;
        // Weight in microseconds of the first fraction digit: ".25" adds 200000 and 50000. From
        // the seventh digit on, scale is 0.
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
    // Local time minus offset gives UTC: 10:00 at +02:00 becomes 08:00.
    int64_t secs = daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + se - off;
    out.us = secs * usPerSec + frac;
    out.offSec = off;
    out.kind = timept::offsetKind;
    return true;
}

}  // namespace

int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the previous year. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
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

int64_t unixSec(const timept& t) { return int64_t(toTimeT(t)); }

std::tm localTm(const timept& t) {
    time_t tt = toTimeT(t);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &tt);
#else
    localtime_r(&tt, &tm);
#endif
    return tm;
}

timept addDays(const timept& t, int days) {
    std::tm tm = localTm(t);
    // The day may leave the month's range; mktime normalises it, so 31 January plus 1 becomes 1
    // February.
    tm.tm_mday += days;
    tm.tm_isdst = -1;  // let the C library pick the offset of the target day
    time_t r = std::mktime(&tm);
    // tm holds whole seconds, so the microseconds are carried over separately.
    int64_t sub = t.us - int64_t(toTimeT(t)) * usPerSec;
    return microsLocal(int64_t(r) * usPerSec + sub);
}

timept localMidnight(const timept& t) {
    std::tm tm = localTm(t);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // On a changeover day midnight may have a different offset from t, so t's own flag must not be
    // reused.
    tm.tm_isdst = -1;
    return unixLocal(int64_t(std::mktime(&tm)));
}

int weekdayMon0(const std::tm& tm) { return (tm.tm_wday + 6) % 7; }

std::string rfc3339Utc(const timept& t) {
    int64_t s = unixSec(t);
    // Rounds down so that rem stays within 0 to 86399: second -1 is day -1, rem 86399, or
    // 23:59:59.
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    int64_t rem = s - days * 86400;
    // civil_from_days
    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = unsigned(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = int64_t(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    unsigned d = doy - (153 * mp + 2) / 5 + 1;
    unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", (long long)y, m, d, int(rem / 3600),
                  int(rem / 60 % 60), int(rem % 60));
    return buf;
}

timept unixNumberTime(double v) {
    // Written as a negated comparison so that NaN, which fails v > 0, is caught too.
    if (!(v > 0) || !std::isfinite(v)) return zeroTime();
    // The bound also keeps the multiplication by 1000 below within int64_t.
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
