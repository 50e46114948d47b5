// The profile name rule and what follows from a name.
#include "profile.h"

#include <array>

#include "fileio.h"
#include "utf8.h"

namespace {

// Latin-1's letters: U+00C0 to U+00FF without × and ÷.
bool latin1Letter(uint32_t cp) { return cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7; }

bool nameChar(uint32_t cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || cp == ' ' ||
           cp == '-' || cp == '_' || latin1Letter(cp);
}

// Lower case as Windows' file names compare: ASCII and Latin-1 (ß and ÿ have
// no capital there).
uint32_t folded(uint32_t cp) {
    // Upper and lower case lie 0x20 apart in both ranges: Ä (0xC4) becomes ä (0xE4). The second
    // range stops at 0xDE, so ß (0xDF) stays as it is.
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 0x20;
    return cp;
}

// Compares the whole name, so "com1" is a device name while "COM10" and "Console" are not.
bool deviceName(std::string_view name) {
    std::string up;
    for (char c : name) up += c >= 'a' && c <= 'z' ? char(c - 0x20) : c;
    static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    for (std::string_view d : plain)
        if (up == d) return true;
    return up.size() == 4 && (up.starts_with("COM") || up.starts_with("LPT")) && up[3] >= '1' && up[3] <= '9';
}

}  // namespace

startArgs parseArgs(const std::vector<std::string>& args) {
    startArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--autostart") a.autostart = true;
        if (args[i] != "--profile") continue;
        const bool named = i + 1 < args.size();
        // The argument after the switch is consumed whatever it looks like: "--profile
        // --autostart" names a profile "--autostart" and leaves autostart off.
        a.given = named ? args[++i] : std::string();
        // Set anew at each "--profile", so a valid later name also lifts an earlier refusal.
        a.refused = !named || !profileNameOK(a.given);
        a.profile = a.refused ? std::string() : a.given;
    }
    return a;
}

bool profileNameOK(std::string_view name) {
    // The empty test comes first because front() and back() need at least one character.
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || deviceName(name)) return false;
    size_t n = 0;
    bool valid = true;
    // nextCodePoint moves i on, while n counts characters, so "ä" takes two bytes but counts once
    // towards the 32.
    for (size_t i = 0; i < name.size(); ++n)
        if (!nameChar(nextCodePoint(name, i, valid)) || !valid) return false;
    return n <= 32;
}

std::string profileKey(std::string_view name) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string key;
    bool valid = true;
    for (size_t i = 0; i < name.size();) {
        const uint32_t cp = folded(nextCodePoint(name, i, valid));
        if ((cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || cp == '-') {
            key += char(cp);
        } else {
            // "_" is itself escaped, as "_5f", so no plain name can imitate an escape. Two digits
            // suffice because the name rule admits nothing above U+00FF. "Ä b" gives "_e4_20b".
            key += '_';
            key += hex[(cp >> 4) & 15];
            key += hex[cp & 15];
        }
    }
    return key;
}

std::string profileDir(std::string_view dataDir, std::string_view name) {
    std::string dir(dataDir);
    // The folder carries the name as typed, not its key.
    if (!name.empty()) dir += "Profile" + std::string(1, pathSep) + std::string(name) + pathSep;
    return dir;
}

std::string profileMutex(std::string_view name) {
    return name.empty() ? "Local\\ZeigwerkMutex" : "Local\\ZeigwerkMutex." + profileKey(name);
}

std::string profileWindowTag(std::string_view name) {
    return name.empty() ? "ZeigwerkProfile" : "ZeigwerkProfile." + profileKey(name);
}

std::string profileTitle(std::string_view title, std::string_view name) {
    std::string t(title);
    if (!name.empty()) t += " \u00b7 " + std::string(name);
    return t;
}

std::string runValueName(std::string_view profile) {
    return profile.empty() ? "Zeigwerk" : "Zeigwerk " + std::string(profile);
}

// parseArgs must be able to read this back, so the switches have to match there. Without the
// quotes a name such as "My work" would arrive as two arguments.
std::string runCommand(std::string_view exe, std::string_view profile) {
    std::string cmd = "\"" + std::string(exe) + "\" --autostart";
    if (!profile.empty()) cmd += " --profile \"" + std::string(profile) + "\"";
    return cmd;
}

// Needs a named profile: an empty one would yield an empty name, which parseArgs refuses.
std::string startCommand(std::string_view exe, std::string_view profile) {
    return "\"" + std::string(exe) + "\" --profile \"" + std::string(profile) + "\"";
}
