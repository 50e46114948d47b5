// Display texts: countdowns, reset instants, numbers, the extra-credit line
// and the status line, in the current language and style.
#include "texts.h"

#include <cmath>

#include "decimal.h"
#include "lang.h"

namespace {

constexpr int64_t usPerMin = 60 * usPerSec;

// Fixed-point with the given decimals, rounded from the exact binary value
// (exact ties to even), with the language's decimal mark and no grouping.
std::string fixedPoint(double x, int decimals) {
    std::string s = fixedDecimal(x, decimals);
    if (size_t dot = s.find('.'); dot != std::string::npos && language() == lang::de) s[dot] = ',';
    return s;
}

std::string num(int64_t n) { return std::to_string(n); }

constexpr txt<0> shortDays[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
constexpr txt<0> longDays[7] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};

}  // namespace

std::string untilText(const timept& t, const timept& now) {
    if (t.zero()) return "";
    int64_t d = t.us - now.us;
    if (d <= 0) return std::string(tr("jetzt"));
    int64_t m = (d + usPerMin - 1) / usPerMin;  // ceiling: one microsecond left still counts as a minute
    int64_t days = m / 1440, hours = m % 1440 / 60, mins = m % 60;
    if (days > 0) return tr("{1} T. {2} Std.", num(days), num(hours));
    if (hours > 0) return tr("{1} Std. {2} Min.", num(hours), num(mins));
    return tr("{1} Min.", num(mins));
}

std::string clockText(const timept& t) { return styled(currentStyle().time, localTm(t), currentStyle()); }

std::string dayMonthText(const timept& t) { return styled(currentStyle().dayMonth, localTm(t), currentStyle()); }

std::string_view weekdayShort(int mon0) { return tr(shortDays[size_t(mon0)]); }

std::string_view longWeekday(int mon0) { return tr(longDays[size_t(mon0)]); }

std::string_view plural(int n) { return n == 1 ? tr("Tag") : tr("Tagen"); }

std::string whenText(const timept& t, const timept& now) {
    if (t.zero()) return "";
    std::tm tt = localTm(t), tn = localTm(now);
    // Calendar dates, not 24-hour steps, so a daylight-saving change does not shift "morgen".
    int64_t day = dayNumber(tt), today = dayNumber(tn);
    if (day == today) return clockText(t);
    if (day == today + 1) return tr("morgen {1}", clockText(t));
    return weekdayDate(t) + " " + clockText(t);
}

std::string weekdayDate(const timept& t) {
    return std::string(weekdayShort(weekdayMon0(localTm(t)))) + " " + dayMonthText(t);
}

std::string pctText(double pct) { return tr("{1} %", num(std::lround(pct))); }

std::string num1(double x) {
    if (x >= 100 || x == std::trunc(x)) return fixedPoint(std::round(x) + 0.0, 0);  // + 0.0 turns -0 into 0
    return fixedPoint(x, 1);
}

std::string num2(double x) { return fixedPoint(x, 2); }

std::string creditSub(const credits& c, bool compact) {
    if (compact) return tr("{1} / {2} Credits", num2(c.used), num1(c.limit));
    double rest = c.limit - c.used;
    if (rest < 0) rest = 0;
    return tr("{1} von {2} Credits verbraucht · noch {3}", num2(c.used), num1(c.limit), num2(rest));
}

statusLine statusText(const statusIn& in) {
    if (in.fetching) return {std::string(tr("Aktualisiere …")), colStatus};
    if (in.waitingNet) return {std::string(tr("Warte auf Netzwerk …")), colStatus};
    // Without any data the main window explains an error in its body instead.
    if (!in.lastUsage) return {"", colStatus};
    const usage& u = *in.lastUsage;
    if (in.lastErr) return {tr("⚠ {1} · Stand {2}", errText(in.lastErr), clockText(u.at)), colStatusWarn};

    static constexpr struct {
        std::string_view source;
        txt<0> suffix;
    } via[] = {{"ha", "über Home Assistant"}, {"header", "über Header"}};
    std::string s = tr("Stand {1}", clockText(u.at));
    if (!in.lastPlan.empty()) {
        std::string plan(in.lastPlan);
        if (plan[0] >= 'a' && plan[0] <= 'z') plan[0] = char(plan[0] - 'a' + 'A');
        s += " · " + plan;
    }
    for (const auto& v : via)
        if (u.source == v.source) s += " · " + std::string(tr(v.suffix));
    return {s, colStatus};
}
