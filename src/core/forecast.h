// The pace forecast: from the recorded samples of the current session or
// weekly window, how fast its percentage is rising and when 100 % would be
// reached at that pace. Pure over a sorted history list; the clock comes in
// as `now`.
#pragma once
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
    limitWindow window = limitWindow::session;  // which one: the week's moment is shown to the day
};

// The forecast for the window of the newest sample at or before now, from a
// list sorted by t. None when that window has too few samples or too short a
// record, when its newest sample is stale or already at the limit, when it
// has no reset time or has reset, when the pace is flat or falling, or when
// 100 % would only come at or after the reset.
std::optional<forecast> paceForecast(std::span<const sample> hist, limitWindow w, const timept& now);

// Both windows' forecasts over one history list.
struct paces {
    std::optional<forecast> session, week;
};
paces pacesOf(std::span<const sample> hist, const timept& now);

// "um 15:40" today, "morgen um 00:40", "am Mo 05.01. um 14:30" further out.
std::string atText(const timept& t, const timept& now);

// The limit's line of a forecast, with the precision its moment has, the
// same in the card's tooltip and the statistics title: the session's to the
// minute, "Limit um 15:40" (atText), the week's to the day, "Limit
// voraussichtlich heute", "… morgen", "… am Donnerstag", since the week's
// moment is off by about a day however it is estimated. In English the end
// of a sentence, "the limit is reached at 3:40 PM", "the limit is expected
// on Thursday", so that the line reads on from "At this pace".
std::string paceLimitText(const forecast& f, const timept& now);
// How long before the reset that is: the session's "43 Min." (untilText),
// the week's to the day, "etwa 2 Tage", "etwa einen Tag", "weniger als einen Tag".
std::string paceMarginText(const forecast& f);
