// Window labels and the percentage bound.
#include "usage.h"

#include <cmath>

#include "lang.h"

std::string extraName(std::string_view key) {
    static const struct {
        const char* key;
        const char* name;
    } fixed[] = {
        {"seven_day_opus", "Opus"},
        {"seven_day_sonnet", "Sonnet"},
        {"seven_day_oauth_apps", "Apps"},
    };
    for (const auto& row : fixed)
        if (key == row.key) return row.name;
    constexpr std::string_view prefix = "seven_day_";
    std::string rest(key.starts_with(prefix) ? key.substr(prefix.size()) : key);
    for (char& c : rest)
        if (c == '_') c = ' ';
    if (!rest.empty() && rest[0] >= 'a' && rest[0] <= 'z') rest[0] = char(rest[0] - 'a' + 'A');
    return rest;
}

void relabel(usage& u) {
    auto one = [](window& w) {
        if (!w.key.empty()) w.label = windowLabel(w.key);
    };
    one(u.session);
    one(u.week);
    for (window& w : u.extra) one(w);
}

std::string windowLabel(std::string_view key) {
    if (key == "five_hour") return std::string(tr("Session (5 Std.)"));
    if (key == "seven_day") return std::string(tr("Woche (alle Modelle)"));
    return tr("Woche · {1}", extraName(key));
}

std::string labelOf(const window& w) { return w.key.empty() ? w.label : windowLabel(w.key); }

double clampPct(double v) {
    // NaN compares false with everything and would otherwise fall through to the final return.
    if (std::isnan(v) || v < 0) return 0;
    if (v > 100) return 100;
    return v;
}
