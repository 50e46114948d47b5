// Display texts: countdowns, reset instants, numbers, the extra-credit line
// and the status line, in the current language and style.
#include "texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "decimal.h"
#include "lang.h"

namespace {

constexpr int64_t usPerMin = 60 * usPerSec;

// Fixed-point with the given decimals, rounded from the exact binary value
// (exact ties to even), with the language's decimal mark and no grouping.
std::string fixedPoint(double x, int decimals) {
    char buf[400];  // enough for any double in fixed notation
    std::string s(buf, fixedChars(buf, buf + sizeof buf, x, decimals));
    if (size_t dot = s.find('.'); dot != std::string::npos && language() == lang::de) s[dot] = ',';
    return s;
}

std::string num(int64_t n) { return std::to_string(n); }

// A count with its unit in words: "1 Stunde", "3 Stunden".
std::string counted(int64_t n, txt<0> one, txt<1> many) { return n == 1 ? std::string(tr(one)) : tr(many, num(n)); }

// The spoken countdown: the larger unit, then the smaller one unless it is 0.
std::string untilSpoken(int64_t days, int64_t hours, int64_t mins) {
    auto pair = [](std::string big, int64_t small, txt<0> one, txt<1> many) {
        return small == 0 ? big : big + " " + counted(small, one, many);
    };
    if (days > 0) return pair(counted(days, "1 Tag", "{1} Tage"), hours, "1 Stunde", "{1} Stunden");
    if (hours > 0) return pair(counted(hours, "1 Stunde", "{1} Stunden"), mins, "1 Minute", "{1} Minuten");
    return counted(mins, "1 Minute", "{1} Minuten");
}

constexpr txt<0> shortDays[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
constexpr txt<0> longDays[7] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};

}  // namespace

std::string untilText(const timept& t, const timept& now) {
    if (t.zero()) return "";
    int64_t d = t.us - now.us;
    if (d <= 0) return std::string(tr("jetzt"));
    int64_t m = (d + usPerMin - 1) / usPerMin;  // ceiling: one microsecond left still counts as a minute
    int64_t days = m / 1440, hours = m % 1440 / 60, mins = m % 60;
    if (speaking()) return untilSpoken(days, hours, mins);
    if (days > 0) return tr("{1} T. {2} Std.", num(days), num(hours));
    if (hours > 0) return tr("{1} Std. {2} Min.", num(hours), num(mins));
    return tr("{1} Min.", num(mins));
}

std::string clockText(const timept& t) { return styled(currentStyle().time, localTm(t), currentStyle()); }

std::string hourText(int h, bool padded) {
    if (language() == lang::de) {
        char buf[8];
        std::snprintf(buf, sizeof buf, padded ? "%02d" : "%d", h);
        return buf;
    }
    std::tm tm{};
    tm.tm_hour = h % 24;
    return styled(currentStyle().time, tm, currentStyle());
}

std::string fullHourText(const timept& t) {
    const int h = localTm(t).tm_hour;
    const std::string& clock = currentStyle().time;
    const size_t m = clock.find('m');
    // A 12-hour clock reads "2 PM" without its minutes; a 24-hour one keeps
    // them, "14:00", as a bare "14" reads as no time.
    if (language() == lang::de || clock.find('h') == std::string::npos || m == std::string::npos || m == 0)
        return tr("{1} Uhr", hourText(h, false));
    std::string shortClock = clock;
    shortClock.erase(m - 1, clock.find_first_not_of('m', m) - (m - 1));
    std::tm tm{};
    tm.tm_hour = h;
    return styled(shortClock, tm, currentStyle());
}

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

std::string joinedFull(std::span<const linePart> parts) {
    std::string out;
    for (const linePart& p : parts) out += (out.empty() ? "" : " \u00b7 ") + p.full;
    return out;
}

std::vector<linePart> partsOf(std::string_view text, size_t facts) {
    std::vector<linePart> out;
    for (size_t from = 0;;) {
        const size_t dot = text.find(" \u00b7 ", from);
        out.push_back({std::string(text.substr(from, dot == std::string_view::npos ? dot : dot - from)), "", out.size() >= facts});
        if (dot == std::string_view::npos) return out;
        from = dot + 4;
    }
}

std::vector<std::string> lineForms(std::span<const linePart> parts) {
    // Each part full, brief, least or (where it may) gone: at most 4^n forms
    // of a line of a few parts.
    enum pick { full, brief, least, gone };
    struct ranked {
        int facts, kept, words;
        unsigned earlier;  // a bit per part kept, the first part highest: the later parts go first
        std::string text;
    };
    std::vector<ranked> all;
    size_t combos = 1;
    for (size_t i = 0; i < parts.size(); ++i) combos *= 4;
    for (size_t c = 0; c < combos; ++c) {
        ranked r{0, 0, 0, 0, {}};
        bool valid = true;
        for (size_t i = 0, k = c; i < parts.size() && valid; ++i, k /= 4) {
            const linePart& p = parts[i];
            const pick how = pick(k % 4);
            const std::string* text = how == full ? &p.full : how == brief ? &p.brief : how == least ? &p.least : nullptr;
            valid = how == gone ? p.droppable : !text->empty() && (how == full || *text != p.full);
            if (!valid || how == gone) continue;
            r.text += (r.text.empty() ? "" : " \u00b7 ") + *text;
            r.facts += !p.droppable && how != least;
            r.kept += 1;
            r.earlier |= 1u << (parts.size() - 1 - i);
            r.words += how == full ? (p.droppable ? 1 : 2) : 0;
        }
        if (valid && !r.text.empty()) all.push_back(std::move(r));
    }
    std::stable_sort(all.begin(), all.end(), [](const ranked& a, const ranked& b) {
        if (a.facts != b.facts) return a.facts > b.facts;
        if (a.kept != b.kept) return a.kept > b.kept;
        if (a.words != b.words) return a.words > b.words;
        if (a.earlier != b.earlier) return a.earlier > b.earlier;
        return a.text.size() > b.text.size();
    });
    std::vector<std::string> out;
    for (ranked& r : all) out.push_back(std::move(r.text));
    return out;
}

std::string errBrief(const error& e) {
    std::string t = errText(e);
    if (const size_t dash = t.find(" \u2013 "); dash != std::string::npos) t.resize(dash);
    const size_t open = t.find(" (");
    if (open != std::string::npos && t.find_first_of("0123456789", open) == std::string::npos) t.resize(open);
    return t;
}

statusLine oneLine(std::string text, uint32_t colour) {
    statusLine st{text, colour, {}};
    st.parts.push_back({std::move(text), ""});
    return st;
}

std::vector<linePart> partsOf(const statusLine& st) {
    if (!st.parts.empty() || st.text.empty()) return st.parts;
    return {{st.text, ""}};
}

statusLine statusText(const statusIn& in) {
    if (in.fetching) return oneLine(std::string(tr("Aktualisiere \u2026")), colStatus);
    if (in.waitingNet) return oneLine(std::string(tr("Warte auf Netzwerk \u2026")), colStatus);
    // Without any data the main window explains an error in its body instead.
    if (!in.lastUsage) return {"", colStatus, {}};
    const usage& u = *in.lastUsage;
    const std::string at = clockText(u.at);
    statusLine st;
    if (in.lastErr) {
        // Both the error and the time are facts. Short of room the words
        // around them go first, then the time; an error's name that does
        // not fit even alone gives way to "⚠ Fehler" beside the time, which
        // tells how old the numbers above are.
        st.colour = colStatusWarn;
        st.text = tr("\u26a0 {1} \u00b7 Stand {2}", errText(in.lastErr), at);
        // The line's two parts as the table words them ("as of" in the
        // middle of an English line).
        const size_t dot = st.text.find(" \u00b7 ");
        if (dot == std::string::npos) return oneLine(st.text, colStatusWarn);
        st.parts = {{st.text.substr(0, dot), "\u26a0 " + errBrief(in.lastErr), false, "\u26a0 " + std::string(tr("Fehler"))},
                    {st.text.substr(dot + 4), at, true}};
        return st;
    }

    static constexpr struct {
        std::string_view source;
        txt<0> suffix;
    } via[] = {{"ha", "\u00fcber Home Assistant"}, {"header", "\u00fcber Header"}};
    st.parts.push_back({tr("Stand {1}", at), at});
    if (!in.lastPlan.empty()) {
        std::string plan(in.lastPlan);
        if (plan[0] >= 'a' && plan[0] <= 'z') plan[0] = char(plan[0] - 'a' + 'A');
        st.parts.push_back({plan, "", true});
    }
    for (const auto& v : via)
        if (u.source == v.source) st.parts.push_back({std::string(tr(v.suffix)), "", true});
    st.text = joinedFull(st.parts);
    return st;
}
