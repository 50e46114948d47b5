// The current language and style, filling placeholders, and the locale's
// time and date patterns: reading them, dropping the year, writing a time.
#include "lang.h"

#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// The fetch task labels windows while the window thread may save another
// language: the language alone is read on any thread.
std::atomic<lang> current{lang::de};
textStyle style;
// Each thread builds its own texts: a scene on the window thread, a label
// in the fetch task.
thread_local bool spokenNow = false;

// One piece of a pattern: a run of a field letter, or literal text.
struct piece {
    char letter = 0;  // 0: literal
    int run = 0;
    std::string lit;
};

constexpr std::string_view fieldLetters = "dMyhHmst";

// Windows' pattern syntax: field letters repeat, '…' is literal ('' inside
// it a quote), anything else stands for itself.
std::vector<piece> pieces(std::string_view p) {
    std::vector<piece> out;
    auto literal = [&out](std::string_view s) {
        if (out.empty() || out.back().letter) out.push_back({});
        out.back().lit += s;
    };
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\'') {
            std::string lit;
            size_t j = i + 1;
            for (; j < p.size(); ++j) {
                if (p[j] != '\'') {
                    lit += p[j];
                } else if (j + 1 < p.size() && p[j + 1] == '\'') {
                    lit += p[j++];
                } else {
                    break;
                }
            }
            literal(lit);
            i = j + 1;
        } else if (fieldLetters.find(c) != std::string_view::npos) {
            size_t j = i;
            while (j < p.size() && p[j] == c) ++j;
            out.push_back({c, int(j - i), {}});
            i = j;
        } else {
            literal(p.substr(i, 1));
            ++i;
        }
    }
    return out;
}

bool hasField(const std::vector<piece>& ps, std::string_view letters) {
    for (const piece& p : ps)
        if (p.letter && letters.find(p.letter) != std::string_view::npos) return true;
    return false;
}

// A literal as a pattern writes it: quoted when it holds a field letter or a quote.
std::string quoted(const std::string& lit) {
    if (lit.find_first_of(fieldLetters) == std::string::npos && lit.find('\'') == std::string::npos) return lit;
    std::string out = "'";
    for (char c : lit) out += c == '\'' ? "''" : std::string(1, c);
    return out + "'";
}

// The short date without its year: the year goes with the separator between
// it and the rest, but a point after a number stays ("d.M.yyyy" → "d.M.").
std::string withoutYear(std::vector<piece> ps) {
    for (size_t i = 0; i < ps.size(); ++i) {
        if (ps[i].letter != 'y') continue;
        bool fieldBefore = false;
        for (size_t k = 0; k < i; ++k) fieldBefore |= ps[k].letter != 0;
        if (fieldBefore && ps[i - 1].letter == 0) {
            std::string& sep = ps[i - 1].lit;
            sep = sep.starts_with('.') ? "." : "";
        } else if (!fieldBefore && i + 1 < ps.size() && ps[i + 1].letter == 0) {
            ps[i + 1].lit.clear();
        }
        ps[i] = {};
    }
    std::string out;
    for (const piece& p : ps) out += p.letter ? std::string(size_t(p.run), p.letter) : quoted(p.lit);
    return out;
}

void twoDigits(std::string& out, int v, int run) {
    char buf[16];
    std::snprintf(buf, sizeof buf, run >= 2 ? "%02d" : "%d", v);
    out += buf;
}

// The first UTF-8 character of s.
std::string_view firstChar(std::string_view s) {
    size_t n = s.empty() ? 0 : 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, n);
}

}  // namespace

lang language() { return current.load(std::memory_order_relaxed); }

bool speaking() { return spokenNow; }

spokenScope::spokenScope() : before(spokenNow) { spokenNow = true; }
spokenScope::~spokenScope() { spokenNow = before; }

std::string_view rowText(size_t row) {
    if (row >= std::size(textTable)) return {};
    const textRow& r = textTable[row];
    const bool en = language() == lang::en;
    const std::string_view spoken = en ? r.enSpoken : r.deSpoken;
    if (spokenNow && !spoken.empty()) return spoken;
    return en ? r.en : r.de;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const size_t n = i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 2] == '}'
                             ? size_t(pattern[i + 1] - '0')
                             : 0;
        if (n >= 1 && n <= args.size()) {
            out += args.begin()[n - 1];
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

void setTextStyle(const textStyle& s) {
    style = s.language == lang::en ? s : textStyle{};
    current.store(style.language, std::memory_order_relaxed);
}

const textStyle& currentStyle() { return style; }

textStyle localeStyle(lang l, std::string_view shortTime, std::string_view am, std::string_view pm,
                      std::string_view shortDate) {
    textStyle s;
    s.language = l;
    if (hasField(pieces(shortTime), "hH")) s.time = shortTime;
    s.am = am;
    s.pm = pm;
    const std::vector<piece> date = pieces(shortDate);
    if (hasField(date, "d") && hasField(date, "M")) s.dayMonth = withoutYear(date);
    return s;
}

std::string styled(std::string_view pattern, const std::tm& tm, const textStyle& s) {
    std::string out;
    for (const piece& p : pieces(pattern)) {
        switch (p.letter) {
        case 0: out += p.lit; break;
        case 'd': twoDigits(out, tm.tm_mday, p.run); break;
        case 'M': twoDigits(out, tm.tm_mon + 1, p.run); break;
        case 'H': twoDigits(out, tm.tm_hour, p.run); break;
        case 'h': twoDigits(out, (tm.tm_hour + 11) % 12 + 1, p.run); break;
        case 'm': twoDigits(out, tm.tm_min, p.run); break;
        case 's': twoDigits(out, tm.tm_sec, p.run); break;
        case 't': {
            const std::string& mark = tm.tm_hour < 12 ? s.am : s.pm;
            out += p.run == 1 ? firstChar(mark) : std::string_view(mark);
            break;
        }
        default: break;  // a year: the short forms have none
        }
    }
    // A locale without designators leaves the blank before them.
    const size_t b = out.find_first_not_of(' '), e = out.find_last_not_of(' ');
    return b == std::string::npos ? "" : out.substr(b, e - b + 1);
}
