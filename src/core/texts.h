// The strings the windows show: countdowns, reset instants, numbers, the
// extra-credit line and the main window's status line, in the language and
// style of lang.h (the examples are German; English follows the locale's
// clock, "2:30 PM", and writes a decimal point). Pure functions of their
// arguments and the style; the clock comes in as `now`.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "timept.h"
#include "usage.h"

// Time left until t, rounded up to whole minutes: "2 Min.", "1 Std. 0 Min.",
// "1 T. 23 Std."; "jetzt" once t has come; empty for the zero time. Spoken,
// in words and without a unit of zero: "2 Minuten", "1 Stunde", "1 Tag 23
// Stunden".
std::string untilText(const timept& t, const timept& now);

// t in local time as seen from now: "07:07", "morgen 00:00" or "Mo 05.01. 14:30";
// empty for the zero time.
std::string whenText(const timept& t, const timept& now);

// Hours and minutes of t in local time, "07:07" ("7:07 AM").
std::string clockText(const timept& t);
// The full hour h: "14" (padded: "07"); in English as the locale's clock
// writes it, "2:00 PM" or "14:00".
std::string hourText(int h, bool padded);
// The hour of t, taken as full: "14 Uhr"; in English "2 PM", or "14:00"
// where the locale's clock has 24 hours.
std::string fullHourText(const timept& t);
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

// ================================================================ lines short of room

// One part of a line whose parts are joined by " · ": what it says in full,
// what is left of it when room is short (the fact alone: "07:57" of "Stand
// 07:57"), what stands for it where even that does not fit ("⚠ Fehler"
// for an error's long name, which the tooltip and the spoken text keep),
// and whether it may go altogether (a suffix such as the plan).
struct linePart {
    std::string full, brief;
    bool droppable = false;
    std::string least = {};
};
std::string joinedFull(std::span<const linePart> parts);
// A " · "-joined text as parts: the first `facts` kept, the others droppable.
std::vector<linePart> partsOf(std::string_view text, size_t facts);
// The line's forms in the order they are tried where it is drawn, the
// whole first, ranked by the parts that keep their fact (not replaced by
// their least form), then by the parts kept, then by the full words kept,
// a fact's before a filler's. So a fact is never cut where a filler can
// go: the filler words first, then the droppable parts. The last is the
// shortest.
std::vector<std::string> lineForms(std::span<const linePart> parts);

// What is left of an error's short text when room is short: the part
// before " – " and without a bracket of words, "Zu viele Abrufe" of "Zu
// viele Abrufe – nächster Versuch später", "Antwort nicht lesbar" of
// "Antwort nicht lesbar (Format geändert?)"; a bracket with a number, the
// HTTP status, stays.
std::string errBrief(const error& e);

// ================================================================ status line

struct statusLine {
    std::string text;  // the parts joined in full
    uint32_t colour = colStatus;
    std::vector<linePart> parts;
};
statusLine oneLine(std::string text, uint32_t colour);
// Its parts, or its text as one part where it was built without them.
std::vector<linePart> partsOf(const statusLine& st);

statusLine statusText(const statusIn& in);
