// German display texts: countdowns, reset instants, decimal-comma numbers,
// the extra-credit line and the status line.
#include "texts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr int64_t usPerMin = 60 * usPerSec;

// Fixed-point with the given decimals, rounded from the exact binary value
// (exact ties to even), with a decimal comma.
std::string fixedComma(double x, int decimals) {
    char buf[400];  // enough for any double in fixed notation
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
    if (size_t dot = s.find('.'); dot != std::string::npos) s[dot] = ',';
    return s;
}

}  // namespace

std::string untilText(const timept& t, const timept& now) {
    if (t.zero()) return "";
    int64_t d = t.us - now.us;
    if (d <= 0) return "jetzt";
    int64_t m = (d + usPerMin - 1) / usPerMin;  // ceiling: one microsecond left still counts as a minute
    int64_t days = m / 1440, hours = m % 1440 / 60, mins = m % 60;
    char buf[64];
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%lld T. %lld Std.", (long long)days, (long long)hours);
    else if (hours > 0)
        std::snprintf(buf, sizeof buf, "%lld Std. %lld Min.", (long long)hours, (long long)mins);
    else
        std::snprintf(buf, sizeof buf, "%lld Min.", (long long)mins);
    return buf;
}

std::string clockText(const timept& t) {
    std::tm tm = localTm(t);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
    return buf;
}

std::string_view weekdayShort(int mon0) {
    static constexpr std::string_view names[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    return names[size_t(mon0)];
}

std::string_view longWeekday(int mon0) {
    static constexpr std::string_view names[7] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                                  "Freitag", "Samstag",  "Sonntag"};
    return names[size_t(mon0)];
}

std::string_view plural(int n) { return n == 1 ? "Tag" : "Tagen"; }

std::string whenText(const timept& t, const timept& now) {
    if (t.zero()) return "";
    std::tm tt = localTm(t), tn = localTm(now);
    // Calendar dates, not 24-hour steps, so a daylight-saving change does not shift "morgen".
    int64_t day = dayNumber(tt), today = dayNumber(tn);
    if (day == today) return clockText(t);
    if (day == today + 1) return "morgen " + clockText(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %02d.%02d. %02d:%02d", weekdayShort(weekdayMon0(tt)).data(), tt.tm_mday,
                  tt.tm_mon + 1, tt.tm_hour, tt.tm_min);
    return buf;
}

std::string pctText(double pct) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld %%", std::lround(pct));
    return buf;
}

std::string num1(double x) {
    if (x >= 100 || x == std::trunc(x)) return fixedComma(std::round(x) + 0.0, 0);  // + 0.0 turns -0 into 0
    return fixedComma(x, 1);
}

std::string num2(double x) { return fixedComma(x, 2); }

std::string creditSub(const credits& c, bool compact) {
    if (compact) return num2(c.used) + " / " + num1(c.limit) + " Credits";
    double rest = c.limit - c.used;
    if (rest < 0) rest = 0;
    return num2(c.used) + " von " + num1(c.limit) + " Credits verbraucht \u00b7 noch " + num2(rest);
}

statusLine statusText(const statusIn& in) {
    if (in.fetching) return {"Aktualisiere \u2026", colStatus};
    // Without any data the main window explains an error in its body instead.
    if (!in.lastUsage) return {"", colStatus};
    const usage& u = *in.lastUsage;
    if (in.lastErr) return {"\u26a0 " + errText(in.lastErr) + " \u00b7 Stand " + clockText(u.at), colStatusWarn};

    static const struct {
        const char* source;
        const char* suffix;
    } via[] = {{"ha", " \u00b7 \u00fcber Home Assistant"}, {"header", " \u00b7 \u00fcber Header"}};
    std::string s = "Stand " + clockText(u.at);
    if (!in.lastPlan.empty()) {
        std::string plan(in.lastPlan);
        if (plan[0] >= 'a' && plan[0] <= 'z') plan[0] = char(plan[0] - 'a' + 'A');
        s += " \u00b7 " + plan;
    }
    for (const auto& v : via)
        if (u.source == v.source) s += v.suffix;
    return {s, colStatus};
}
