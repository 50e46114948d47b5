// Native stand-in for Windows data protection, for tests only. This is NOT
// protection: it marks the bytes and XORs them so that round trips, marker
// checks and failures can be exercised without Windows.
#include "dpapi.h"

#include <string_view>

namespace {
constexpr std::string_view marker = "ZWTEST1";
constexpr char mask = 0x5A;

std::string masked(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(c ^ mask);
    return out;
}
}  // namespace

std::string dpapi(const std::string& bytes, bool protect) {
    if (bytes.empty()) return {};
    if (protect) return std::string(marker) + masked(bytes);
    if (bytes.size() <= marker.size() || !bytes.starts_with(marker)) return {};
    return masked(std::string_view(bytes).substr(marker.size()));
}
