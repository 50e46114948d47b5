// The pace forecast: from the recorded samples of the current session or
// weekly window, how fast its percentage is rising and when 100 % would be
// reached at that pace; for the week, where the history knows the user's
// week, the hour at which the user's own rhythm reaches 100 %. Pure over a
// sorted history list; the clock comes in as `now`.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "history.h"
#include "timept.h"

enum class limitWindow { session, week };

struct forecast {
    double rate = 0;  // percentage points per hour, above 0
    timept at;        // when 100 % would be reached; not before now, before resets
    timept resets;    // the end of the window the forecast is for
    limitWindow window = limitWindow::session;  // which one: the week's moment is shown to the day or hour
    bool walked = false;     // the week's, walked over the user's rhythm: at is on a local hour boundary
    bool toTheHour = false;  // walked, and steady enough to be shown to the hour
};

// The forecast for the window of the newest sample at or before now, from a
// list sorted by t. None when that window has too few samples or too short a
// record, when its newest sample is stale or already at the limit, when it
// has no reset time or has reset, when the pace is flat or falling, or when
// 100 % would only come at or after the reset.
std::optional<forecast> paceForecast(std::span<const sample> hist, limitWindow w, const timept& now);

// ================================================================ the week's rhythm

constexpr int weekCells = 7 * 24;  // local hours of the week, Monday 00–01 first

// What the history knows of the user's week, read at its newest sample at
// or before now: the points used in each hour of the week over the four
// weeks before the current window (the latest weighing most), how this
// week compares with the same hours of those weeks so far, and where the
// walk over that rhythm reaches 100 %. Built once per history change.
struct weekRhythm {
    std::array<double, weekCells> perHour{};  // expected points per hour, from the earlier weeks
    double scale = 1;                         // this week against those weeks, so far
    int weeks = 0;                            // earlier weeks learnt from; 0: too little history
    bool alike = false;                       // this week's use lies in the hours those weeks used
    std::optional<timept> crossing;           // where the walk reaches 100 %; none: not before the reset
    bool steady = false;                      // a point either way, or the fetch before, moves it little
    timept named, reset;                      // the sample read at and its window's reset
    struct source {                           // what the profile was learnt from
        int64_t begun = 0;                    // the window's start, Unix seconds
        size_t before = 0;                    // samples before it
        timept lastBefore, first;
        bool operator==(const source&) const = default;
    } learnt;
    bool applies() const { return weeks > 0 && alike; }
};
// With kept, a rhythm read earlier from the same list, its profile is taken
// over where it was learnt from the same samples (only this week's fetches
// came since).
weekRhythm weekRhythmOf(std::span<const sample> hist, const timept& now, const weekRhythm* kept = nullptr);

// The week's forecast: walked over the rhythm where it applies (the moment
// on the hour, none when the walk reaches the reset first), else the pace
// forecast.
std::optional<forecast> weekForecast(std::span<const sample> hist, const timept& now, const weekRhythm& r);

// The rhythm of the list on show, rebuilt when the list or its sample at or
// before now changes, not at every paint.
struct rhythmCache {
    const sample* data = nullptr;
    size_t size = 0, named = 0;
    timept back;
    weekRhythm r;
    int builds = 0;
};
const weekRhythm& rhythmFor(rhythmCache& c, std::span<const sample> hist, const timept& now);

// Both windows' forecasts over one history list.
struct paces {
    std::optional<forecast> session, week;
};
paces pacesOf(std::span<const sample> hist, const timept& now, const weekRhythm& r);
paces pacesOf(std::span<const sample> hist, const timept& now);  // reads the rhythm itself

// "um 15:40" today, "morgen um 00:40", "am Mo 05.01. um 14:30" further out.
std::string atText(const timept& t, const timept& now);

// The limit's line of a forecast, with the precision its moment has, the
// same in the card's tooltip and the statistics title: the session's to the
// minute, "Limit um 15:40" (atText); the week's to the hour where its walk
// is steady, "Limit voraussichtlich Mo gegen 14 Uhr", "Limit voraussichtlich
// heute gegen 9 Uhr", else to the day, "Limit voraussichtlich heute", "…
// morgen", "… am Donnerstag". In English the end of a sentence, "the limit
// is reached at 3:40 PM", "the limit is expected Mon around 2 PM", so that
// the line reads on from "At this pace". Spoken, the weekday in full:
// "Montag gegen 14 Uhr", "Monday around 2 PM".
std::string paceLimitText(const forecast& f, const timept& now);
// How long before the reset that is: the session's "43 Min." (untilText),
// the week's to the day, "etwa 2 Tage", "etwa einen Tag", "weniger als einen Tag".
std::string paceMarginText(const forecast& f);
