// The text style read from Windows' locales, and the times and dates it
// writes, checked against Windows' own writing of the same patterns.
#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>

#include "userlocale.h"
#include "winstr.h"

namespace {

// Seconds and the day of the week stay zero. Day and month must form a real 2025 date, because
// Windows' formatting calls fail on an invalid one.
SYSTEMTIME systemTime(int hour, int minute, int day, int month) {
    SYSTEMTIME st{};
    st.wYear = 2025;
    st.wMonth = WORD(month);
    st.wDay = WORD(day);
    st.wHour = WORD(hour);
    st.wMinute = WORD(minute);
    return st;
}

// std::tm counts years from 1900 and months from 0, so June 2025 becomes tm_year 125 and tm_mon 5.
// The weekday and day of the year are not filled in, so only patterns without them can be
// compared.
std::tm brokenDown(const SYSTEMTIME& st) {
    std::tm tm{};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    return tm;
}

std::string windowsTime(const wchar_t* locale, const SYSTEMTIME& st, const std::string& pattern) {
    wchar_t buf[64];
    // With an explicit pattern, the locale supplies only what the pattern leaves open, such as the
    // text for tt.
    const int n = GetTimeFormatEx(locale, 0, &st, u16(pattern).c_str(), buf, 64);
    // The count includes the terminating null, so "9:07 AM" returns 8 and 7 characters are kept. A
    // failed call returns 0 and gives an empty string.
    return n > 1 ? u8(std::wstring_view(buf, size_t(n - 1))) : "";
}

std::string windowsDate(const wchar_t* locale, const SYSTEMTIME& st, const std::string& pattern) {
    wchar_t buf[64];
    const int n = GetDateFormatEx(locale, 0, &st, u16(pattern).c_str(), buf, 64, nullptr);
    return n > 1 ? u8(std::wstring_view(buf, size_t(n - 1))) : "";
}

}  // namespace

TEST(UserLocale, PatternsOfLocales) {
    const struct {
        const wchar_t* locale;
        const char *time, *am, *pm, *dayMonth;
    } rows[] = {
        {L"en-US", "h:mm tt", "AM", "PM", "M/d"},
        {L"en-GB", "HH:mm", "am", "pm", "dd/MM"},
        {L"de-DE", "HH:mm", "AM", "PM", "d.M."},
        {L"xx-YY", "HH:mm", "", "", "dd.MM."},  // no such locale: the defaults
    };
    for (const auto& r : rows) {
        const textStyle s = userTextStyle(lang::en, r.locale);
        EXPECT_EQ(s.language, lang::en);
        EXPECT_EQ(s.time, r.time) << u8(r.locale);
        EXPECT_EQ(s.am, r.am) << u8(r.locale);
        EXPECT_EQ(s.pm, r.pm) << u8(r.locale);
        EXPECT_EQ(s.dayMonth, r.dayMonth) << u8(r.locale);
    }
    // The language follows the argument, not the locale's name.
    EXPECT_EQ(userTextStyle(lang::de, L"en-US").language, lang::de);
}

// The program writes the locale's patterns as GetTimeFormatEx and
// GetDateFormatEx write them, designators and literals included.
TEST(UserLocale, WritesAsWindowsDoes) {
    // The hours cover the turns of a 12-hour clock: under "h:mm tt", 0:05 is 12:05 AM, 12:00 is
    // 12:00 PM and 13:30 is 1:30 PM. One-digit and two-digit days and months show whether padding
    // is right.
    const SYSTEMTIME moments[] = {systemTime(0, 5, 1, 1), systemTime(9, 7, 5, 1), systemTime(12, 0, 31, 12),
                                  systemTime(13, 30, 15, 6), systemTime(23, 59, 9, 10)};
    for (const wchar_t* locale : {L"en-US", L"en-GB", L"en-CA", L"en-ZA", L"de-DE", L"sv-SE", L"ko-KR", L"ja-JP"}) {
        const textStyle s = userTextStyle(lang::en, locale);
        for (const SYSTEMTIME& st : moments) {
            const std::tm tm = brokenDown(st);
            // Both sides get the same pattern, so this checks the writing, not the choice of
            // pattern.
            EXPECT_EQ(styled(s.time, tm, s), windowsTime(locale, st, s.time)) << u8(locale) << " " << st.wHour;
            EXPECT_EQ(styled(s.dayMonth, tm, s), windowsDate(locale, st, s.dayMonth)) << u8(locale) << " " << st.wDay;
        }
    }
}

// Without a name the user's own locale is read.
TEST(UserLocale, TheUsersOwn) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    // On failure the name would be unusable, so the test stops here.
    ASSERT_GT(GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
    const textStyle own = userTextStyle(lang::en), named = userTextStyle(lang::en, name);
    EXPECT_EQ(own.time, named.time);
    EXPECT_EQ(own.am, named.am);
    EXPECT_EQ(own.pm, named.pm);
    EXPECT_EQ(own.dayMonth, named.dayMonth);
    // The comparisons above would also hold if both styles were empty.
    EXPECT_FALSE(own.time.empty());
}
