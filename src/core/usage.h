// The usage record every source delivers, its window labels and the one rule
// that bounds every percentage.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timept.h"

struct window {
    std::string key;    // "five_hour", "seven_day" or "seven_day_…"
    std::string label;  // windowLabel(key)
    double pct = 0;     // 0 … 100, passed through clampPct
    timept resets;      // zero time: no reset time given
    bool hasData = false;
};

struct credits {
    double used = 0;
    double limit = 0;  // always > 0
    double pct = 0;    // 0 … 100
};

struct usage {
    window session;
    window week;
    std::vector<window> extra;  // hasData only, unique keys, sorted by key
    std::optional<::credits> credits;
    std::string source;  // "usage", "header" or "ha"
    timept at;           // when the answer was turned into this record (local clock)
};

// "Session (5 Std.)", "Woche (alle Modelle)", "Woche · Opus" in the current
// language. Also called where a fetch reads its answer, so the label of a
// shown record keeps the language of its fetch.
std::string windowLabel(std::string_view key);
// A window's label as texts are built now, spoken or shown: windowLabel of
// its key, or the label it came with where it has none.
std::string labelOf(const window& w);
// Every window of u with a key labelled anew in the current language: a
// record on show follows a change of language without another fetch.
void relabel(usage& u);
// The model or product a further weekly window is for: "Opus", "Apps", or
// the key's own words ("seven_day_foo_bar" → "Foo bar"). Not translated.
std::string extraName(std::string_view key);
double clampPct(double v);
