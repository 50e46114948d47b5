// Starting with Windows: the value "Zeigwerk" under the current user's Run
// key, whose presence is the option "Mit Windows starten". Its data start
// this executable with "--autostart". A named profile has a value of its own,
// "Zeigwerk NAME", starting it with "--profile NAME" as well (runvalue.h);
// the functions below take the profile's name, empty for the default.
// Nothing is reported: a key that does not open reads as off and is not
// written.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// An opened registry key, closed with its holder.
struct regKey {
    HKEY h = nullptr;
    regKey() = default;
    explicit regKey(HKEY k) : h(k) {}
    regKey(const regKey&) = delete;
    regKey& operator=(const regKey&) = delete;
    ~regKey() {
        if (h) RegCloseKey(h);
    }
    bool ok() const { return h != nullptr; }
};

// HKCU\Software\Microsoft\Windows\CurrentVersion\Run, for querying and setting values.
regKey regRun();
// Whether the value exists, whatever it names.
bool autostartOn(std::string_view profile = {});
// The value's command line as UTF-8 (environment variables expanded in a
// REG_EXPAND_SZ value, as the shell does at logon); nullopt when there is no
// value, empty for a value that holds no text.
std::optional<std::string> autostartValue(std::string_view profile = {});
// Writes the value for this executable (on) or removes it (off).
void autostartSet(bool on, std::string_view profile = {});
// Writes the value for the executable at exe: "\"<exe>\" --autostart", REG_SZ
// (and " --profile \"NAME\"" for a named profile).
void autostartWrite(std::wstring_view exe, std::string_view profile = {});
