// The strings the windows show: countdowns, reset instants, numbers, the
// extra-credit line and the main window's status line, in the language and
// style of lang.h (the examples are German; English follows the locale's
// clock, "2:30 PM", and writes a decimal point). Pure functions of their
// arguments and the style; the clock comes in as `now`.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "errors.h"
#include "timept.h"
#include "usage.h"

// Time left until t, rounded up to whole minutes: "2 Min.", "1 Std. 0 Min.",
// "1 T. 23 Std."; "jetzt" once t has come; empty for the zero time.
std::string untilText(const timept& t, const timept& now);

// t in local time as seen from now: "07:07", "morgen 00:00" or "Mo 05.01. 14:30";
// empty for the zero time.
std::string whenText(const timept& t, const timept& now);

// Hours and minutes of t in local time, "07:07" ("7:07 AM").
std::string clockText(const timept& t);
// Day and month of t in local time, "05.01." ("1/5").
std::string dayMonthText(const timept& t);
// Weekday and date, "Mo 05.01." ("Mon 1/5").
std::string weekdayDate(const timept& t);

// Weekday names, Monday = 0 … Sunday = 6: "Mo", "Montag".
std::string_view weekdayShort(int mon0);
std::string_view longWeekday(int mon0);
// The noun after a count of days: "Tag" for 1, else "Tagen" ("an 3 Tagen").
std::string_view plural(int n);

// A percentage to the nearest integer (halves away from zero): "38 %" ("38%").
std::string pctText(double pct);

// No thousands separator in either language.
std::string num1(double x);  // at most one decimal: "7", "12,3", "100"
std::string num2(double x);  // exactly two decimals: "7,00", "-2,50"

// "12,34 / 50 Credits" (compact) or "12,34 von 50 Credits verbraucht · noch 37,66".
std::string creditSub(const credits& c, bool compact);

// Status line colours, #RRGGBB.
constexpr uint32_t colStatus = 0x6E747C;
constexpr uint32_t colStatusWarn = 0xE3B341;

// What the status line is made of: the fetch state as the window thread sees it.
struct statusIn {
    bool fetching = false;              // read under stateMu by the caller
    const usage* lastUsage = nullptr;   // none yet: nullptr
    error lastErr;
    std::string_view lastPlan;
    bool waitingNet = false;            // a failure in transport that only means the network is not up yet
};

struct statusLine {
    std::string text;
    uint32_t colour = colStatus;
};

statusLine statusText(const statusIn& in);
