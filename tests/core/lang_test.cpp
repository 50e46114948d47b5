// The table of texts (each row complete, keys unique, the same placeholders
// in both languages), filling placeholders, the language switch, and the
// locale's patterns: reading them and writing times and dates with them.
#include "lang.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "testutil.h"

namespace {

// The placeholders of a text by number, how often each occurs; a brace that
// is no placeholder is counted under 0.
std::map<int, int> placeholders(std::string_view s) {
    std::map<int, int> out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '{' && s[i] != '}') continue;
        if (s[i] == '{' && i + 2 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '9' && s[i + 2] == '}') {
            ++out[s[i + 1] - '0'];
            i += 2;
        } else {
            ++out[0];
        }
    }
    return out;
}

TEST(TextTable, EveryRowCompleteUniqueAndAlike) {
    std::set<std::string_view> seen;
    for (const textRow& r : textTable) {
        EXPECT_FALSE(r.de.empty());
        EXPECT_FALSE(r.en.empty()) << r.de;
        EXPECT_TRUE(seen.insert(r.de).second) << "twice: " << r.de;
        const std::map<int, int> de = placeholders(r.de), en = placeholders(r.en);
        EXPECT_EQ(de, en) << r.de << " / " << r.en;
        // A spoken form fills the same placeholders as the row it speaks.
        for (std::string_view spoken : {r.deSpoken, r.enSpoken})
            if (!spoken.empty()) {
                EXPECT_EQ(placeholders(spoken), de) << r.de << " / " << spoken;
            }
        EXPECT_FALSE(de.contains(0)) << "a brace that is no placeholder: " << r.de;
        // 1 … n, none left out, so that a call's arguments all show.
        int n = 0;
        for (const auto& [k, count] : de) EXPECT_EQ(k, ++n) << r.de;
        // Blanks between texts belong to the call that joins them.
        for (std::string_view t : {r.de, r.en, r.deSpoken, r.enSpoken})
            if (!t.empty()) {
                EXPECT_TRUE(t.front() != ' ' && t.back() != ' ') << '"' << t << '"';
            }
    }
}

TEST(Fill, PlaceholdersInAnyOrderAndArgumentsAsTheyAre) {
    const struct {
        std::string_view pattern;
        std::initializer_list<std::string_view> args;
        const char* out;
    } rows[] = {
        {"{1} von {2}", {"a", "b"}, "a von b"},
        {"{2} before {1}", {"a", "b"}, "b before a"},
        {"{1}{1}", {"x"}, "xx"},
        {"{1}", {"{2}", "y"}, "{2}"},  // an argument is not read again
        {"{3} {}", {"a"}, "{3} {}"},   // no such argument: left as written
        {"100 {1", {"a"}, "100 {1"},
        {"", {}, ""},
    };
    for (const auto& r : rows) EXPECT_EQ(fill(r.pattern, r.args), r.out) << r.pattern;
}

TEST(Tr, BothLanguages) {
    EXPECT_EQ(language(), lang::de);
    EXPECT_EQ(tr("jetzt"), "jetzt");
    EXPECT_EQ(tr("Stand {1}", "09:05"), "Stand 09:05");
    {
        scopedStyle en(enUS);
        EXPECT_EQ(language(), lang::en);
        EXPECT_EQ(tr("jetzt"), "now");
        EXPECT_EQ(tr("Stand {1}", std::string("9:05 AM")), "As of 9:05 AM");
        EXPECT_EQ(tr("{1} von {2} Credits verbraucht · noch {3}", "1.00", "5", "4.00"), "1.00 of 5 credits used · 4.00 left");
    }
    EXPECT_EQ(tr("jetzt"), "jetzt");  // the scope restored German
}

// Inside a spoken scope a row reads its spoken form, in either language,
// where it has one, and its shown form where not; scopes nest, and the
// shown forms come back once they end.
TEST(Tr, SpokenForms) {
    EXPECT_FALSE(speaking());
    {
        spokenScope outer;
        EXPECT_EQ(tr("Session (5 Std.)"), "Session, 5 Stunden");
        EXPECT_EQ(tr("{1} Std. {2} Min.", "2", "14"), "2 Std. 14 Min.");  // a builder counts the units itself
        EXPECT_EQ(tr("jetzt"), "jetzt");
        {
            spokenScope inner;
            scopedStyle en(enUS);
            EXPECT_EQ(tr("Ø pro Tag"), "Average per day");
        }
        EXPECT_TRUE(speaking());
    }
    EXPECT_FALSE(speaking());
    EXPECT_EQ(tr("Ø pro Tag"), "Ø pro Tag");
    const twoForms f = inBoth("24 Std.");
    EXPECT_EQ(f.shown, "24 Std.");
    EXPECT_EQ(f.spoken, "24 Stunden");
}

// German keeps its own forms whatever the locale says.
TEST(SetTextStyle, GermanIgnoresTheLocale) {
    scopedStyle de({lang::de, "h:mm tt", "vorm.", "nachm.", "M/d"});
    EXPECT_EQ(currentStyle().time, "HH:mm");
    EXPECT_EQ(currentStyle().dayMonth, "dd.MM.");
    scopedStyle en(enUS);
    EXPECT_EQ(currentStyle().time, "h:mm tt");
}

// The patterns as Windows (and Wine 8) give them for these locales.
TEST(LocaleStyle, PatternsOfRealLocales) {
    const struct {
        const char *locale, *time, *date;
        const char *wantTime, *wantDayMonth;
    } rows[] = {
        {"en-US", "h:mm tt", "M/d/yyyy", "h:mm tt", "M/d"},
        {"en-GB", "HH:mm", "dd/MM/yyyy", "HH:mm", "dd/MM"},
        {"de-DE", "HH:mm", "d.M.yyyy", "HH:mm", "d.M."},  // the point after a number stays
        {"en-ZA", "HH:mm", "yyyy/MM/dd", "HH:mm", "MM/dd"},
        {"sv-SE", "HH:mm", "yyyy-MM-dd", "HH:mm", "MM-dd"},
        {"ko-KR", "tt h:mm", "yyyy. M. d.", "tt h:mm", "M. d."},
        {"ja-JP", "H:mm", "yyyy'年'M'月'd'日'", "H:mm", "M月d日"},  // quotes only where needed
        {"none", "", "", "HH:mm", "dd.MM."},            // nothing read: the defaults
        {"odd", "mm:ss", "MM/yyyy", "HH:mm", "dd.MM."},  // no hour, no day
    };
    for (const auto& r : rows) {
        const textStyle s = localeStyle(lang::en, r.time, "AM", "PM", r.date);
        EXPECT_EQ(s.language, lang::en);
        EXPECT_EQ(s.time, r.wantTime) << r.locale;
        EXPECT_EQ(s.dayMonth, r.wantDayMonth) << r.locale;
        EXPECT_EQ(s.am, "AM");
    }
}

TEST(Styled, TimesAndDatesByPattern) {
    const textStyle s{lang::en, "", "AM", "PM", ""};
    const textStyle noMarks{lang::en, "", "", "", ""};
    auto at = [](int h, int m) {
        std::tm tm{};
        tm.tm_hour = h;
        tm.tm_min = m;
        tm.tm_sec = 9;
        tm.tm_mday = 5;
        tm.tm_mon = 0;
        return tm;
    };
    const struct {
        const char* pattern;
        std::tm tm;
        const textStyle* style;
        const char* out;
    } rows[] = {
        {"h:mm tt", at(0, 5), &s, "12:05 AM"},  // midnight is 12 AM, noon 12 PM
        {"h:mm tt", at(11, 59), &s, "11:59 AM"},
        {"h:mm tt", at(12, 30), &s, "12:30 PM"},
        {"h:mm tt", at(13, 7), &s, "1:07 PM"},
        {"hh:mm tt", at(9, 5), &s, "09:05 AM"},
        {"tt h:mm", at(21, 5), &s, "PM 9:05"},
        {"h:mm t", at(9, 5), &s, "9:05 A"},
        {"h:mm tt", at(9, 5), &noMarks, "9:05"},  // no designators, no blank left over
        {"HH:mm", at(7, 7), &s, "07:07"},
        {"H:mm:ss", at(7, 7), &s, "7:07:09"},
        {"HH 'h' mm", at(14, 5), &s, "14 h 05"},
        {"H'''h'", at(14, 5), &s, "14'h"},
        {"M/d", at(0, 0), &s, "1/5"},
        {"dd/MM", at(0, 0), &s, "05/01"},
        {"dd.MM.", at(0, 0), &s, "05.01."},
        {"M'月'd'日'", at(0, 0), &s, "1月5日"},
    };
    for (const auto& r : rows) EXPECT_EQ(styled(r.pattern, r.tm, *r.style), r.out) << r.pattern;
}

}  // namespace
