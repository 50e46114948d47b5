// Header lookup shared by every reader of answers.
#include "http.h"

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

std::optional<std::string_view> headerGet(const std::vector<header>& hs, std::string_view name) {
    for (const header& h : hs)
        if (equalFoldASCII(h.name, name)) return std::string_view(h.value);
    return std::nullopt;
}
