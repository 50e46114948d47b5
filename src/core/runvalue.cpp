// The autostart value's command line and what saving does to it.
#include "runvalue.h"

namespace {

constexpr std::string_view blanks = " \t";

// "C:\dir\Zeigwerk" -> "C:\dir\Zeigwerk.exe"; a name with an extension stays.
void addWithExe(std::vector<std::string>& out, std::string_view path) {
    if (path.empty()) return;
    out.emplace_back(path);
    const size_t name = path.find_last_of("\\/");
    if (path.find('.', name == std::string_view::npos ? 0 : name + 1) == std::string_view::npos)
        out.push_back(std::string(path) + ".exe");
}

}  // namespace

std::vector<std::string> runCandidates(std::string_view value) {
    const size_t from = value.find_first_not_of(blanks);
    if (from == std::string_view::npos) return {};
    value = value.substr(from, value.find_last_not_of(blanks) + 1 - from);
    std::vector<std::string> out;
    if (value.front() == '"') {
        const size_t close = value.find('"', 1);
        addWithExe(out, value.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return out;
    }
    for (size_t at = value.find_first_of(blanks); at != std::string_view::npos;
         at = value.find_first_of(blanks, at + 1))
        addWithExe(out, value.substr(0, at));
    addWithExe(out, value);
    return out;
}

autostartStep autostartPlan(bool on, const std::optional<std::string>& value,
                            const std::function<bool(const std::string& path)>& exists) {
    if (!on) return value ? autostartRemove : autostartKeep;
    if (!value) return autostartWrite;
    for (const std::string& path : runCandidates(*value))
        if (exists(path)) return autostartKeep;
    return autostartWrite;
}
