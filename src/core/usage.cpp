// Window labels and the percentage bound.
#include "usage.h"

#include <cmath>

// Maps a window key to its German label: listed keys match exactly, others get a label built from
// the key itself.
std::string windowLabel(std::string_view key) {
    static const struct {
        const char* key;
        const char* label;
    } fixed[] = {
        {"five_hour", "Session (5 Std.)"},
        {"seven_day", "Woche (alle Modelle)"},
        {"seven_day_opus", "Woche \u00b7 Opus"},
        {"seven_day_sonnet", "Woche \u00b7 Sonnet"},
        {"seven_day_oauth_apps", "Woche \u00b7 Apps"},
    };
    for (const auto& row : fixed)
        if (key == row.key) return row.label;
    constexpr std::string_view prefix = "seven_day_";
    // For example, "seven_day_foo_bar" becomes "foo bar" and ends as "Woche · Foo bar"; a key
    // without the prefix is used whole.
    std::string rest(key.starts_with(prefix) ? key.substr(prefix.size()) : key);
    for (char& c : rest)
        if (c == '_') c = ' ';
    if (!rest.empty() && rest[0] >= 'a' && rest[0] <= 'z') rest[0] = char(rest[0] - 'a' + 'A');
    return "Woche \u00b7 " + rest;
}

double clampPct(double v) {
    // NaN compares false with everything and would otherwise fall through to the final return.
    if (std::isnan(v) || v < 0) return 0;
    if (v > 100) return 100;
    return v;
}
