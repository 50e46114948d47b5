// Header lookup shared by every reader of answers.
#include "http.h"

// Compares and classifies ASCII text independently of the locale; prefix test and header lookup
// share one comparison that folds only A to Z, so other bytes must match exactly.
bool equalFoldASCII(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool startsWithFold(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalFoldASCII(s.substr(0, prefix.size()), prefix);
}

bool allDigits(std::string_view s, size_t maxLen) {
    return !s.empty() && s.size() <= maxLen && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool urlChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The view's length excludes the literal's terminator, so a NUL is refused.
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// The result points into hs, so it must not outlive or survive changes to it; an empty value still
// differs from nullopt.
std::optional<std::string_view> headerGet(const std::vector<header>& hs, std::string_view name) {
    for (const header& h : hs)
        if (equalFoldASCII(h.name, name)) return std::string_view(h.value);
    return std::nullopt;
}
