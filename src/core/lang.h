// The program's two languages and how it reads a text in them. Every text a
// user sees is a row of one table (texttable.h), keyed by its German
// wording, with the English beside it. A call names the text by what it
// says in German: tr("Keine Verbindung") compiles only when the table has
// that row. A text with parameters holds numbered placeholders, "Stand {1}",
// which the call fills in order, tr("Stand {1}", clockText(t)); the number
// of arguments must match the placeholders, or the call does not compile.
//
// Each text has two forms. The shown form is what the windows paint, with
// the screen's short forms ("2 Std. 14 Min.", "Ø pro Tag"); the spoken form
// is what a screen reader says and a notification balloon reads, in whole
// words ("2 Stunden 14 Minuten", "Durchschnitt pro Tag"). A row of the table
// may carry a spoken form beside its shown one; a text built inside
// spokenScope (or by said / inBoth) reads every row in its spoken form, and
// the builders that count (untilText) say their units as words. So a
// builder is written once, and a new short form needs only its row's
// spoken column.
//
// Beside the language, the record textStyle carries the clock and the short
// date of the user's locale, which English follows. German keeps its own
// forms ("07:05", "Di 05.01.", decimal comma) whatever the locale.
#pragma once
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>

#include "texttable.h"

enum class lang : uint8_t { de, en };

// ================================================================ keys

// Called only when a key is not in the table or has other placeholders than
// the call fills: the compiler then names the function as the error.
void textNotInTable();
void wrongNumberOfArguments();

// The highest placeholder "{n}" (n from 1 to 9) in a text; 0 for none.
consteval int placeholderCount(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i + 2 < s.size(); ++i)
        if (s[i] == '{' && s[i + 1] >= '1' && s[i + 1] <= '9' && s[i + 2] == '}') n = std::max(n, s[i + 1] - '0');
    return n;
}

// A row of the table with n placeholders, found by its German text when the
// program is compiled.
template <int N>
struct txt {
    // No text: a table's row that names nothing (an empty label) reads "".
    static constexpr uint16_t none = UINT16_MAX;
    uint16_t row = none;
    constexpr txt() = default;
    consteval txt(const char* de) {  // NOLINT: a literal converts, as the calls read
        const std::string_view key(de);
        size_t i = 0;
        while (i < std::size(textTable) && textTable[i].de != key) ++i;
        if (i == std::size(textTable)) textNotInTable();
        if (placeholderCount(key) != N) wrongNumberOfArguments();
        row = uint16_t(i);
    }
};

// ================================================================ texts

// The language texts are read in; any thread may ask.
lang language();

// Whether texts are being built in their spoken form on this thread.
bool speaking();
// Texts built while one lives are spoken; scopes nest.
struct spokenScope {
    spokenScope();
    ~spokenScope();
    spokenScope(const spokenScope&) = delete;
    spokenScope& operator=(const spokenScope&) = delete;

private:
    bool before;
};

// A text as it is painted and as it is said.
struct twoForms {
    std::string shown, spoken;
};
// What build returns when texts are spoken: a text, or a record of texts.
template <class F>
    requires std::invocable<F&>
auto said(F&& build) {
    spokenScope s;
    return build();
}
// What build returns in either form.
template <class F>
    requires std::invocable<F&>
twoForms inBoth(F&& build) {
    std::string shown(build());
    return {std::move(shown), std::string(said(build))};
}

// A row in the current language and form; "" for txt's none.
std::string_view rowText(size_t row);
// pattern with "{1}" … "{9}" replaced by args[0] … args[8].
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

inline std::string_view tr(txt<0> t) { return rowText(t.row); }
// A row in either form.
inline twoForms inBoth(txt<0> t) {
    return inBoth([t] { return tr(t); });
}

template <class... A>
    requires(sizeof...(A) > 0)
std::string tr(txt<int(sizeof...(A))> t, const A&... a) {
    return fill(rowText(t.row), {std::string_view(a)...});
}

// ================================================================ style

// How texts read: the language and, for English, the user's locale's clock
// and short date as Windows spells them. Time pattern: h/hh a 12-hour and
// H/HH a 24-hour hour, m/mm the minutes, t/tt the designator, '…' literal
// text. Date pattern: d/dd the day, M/MM the month, and no year.
struct textStyle {
    lang language = lang::de;
    std::string time = "HH:mm";
    std::string am = "AM", pm = "PM";
    std::string dayMonth = "dd.MM.";
};

// Set by the Windows layer at start and when the language is saved; read on
// the window thread. German takes its own forms, whatever s says about them.
void setTextStyle(const textStyle& s);
const textStyle& currentStyle();

// The record for language l from a locale's short time pattern, designators
// and short date pattern ("h:mm tt", "AM", "PM", "M/d/yyyy"): the date loses
// its year, a pattern without an hour or without day and month gives way to
// the default.
textStyle localeStyle(lang l, std::string_view shortTime, std::string_view am, std::string_view pm,
                      std::string_view shortDate);

// The broken-down time tm written by one of the style's patterns.
std::string styled(std::string_view pattern, const std::tm& tm, const textStyle& s);
