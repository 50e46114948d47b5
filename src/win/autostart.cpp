// The autostart value in the current user's Run key.
#include "autostart.h"

namespace {
constexpr const wchar_t* runPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* valueName = L"Zeigwerk";

// Quoted, so a path with spaces stays one program name.
std::wstring command(std::wstring_view exe) { return L"\"" + std::wstring(exe) + L"\" --autostart"; }

}  // namespace

// Opens the existing key and creates nothing. On failure the holder comes back empty, so callers
// test ok() before they use h. Both returns build the result in place, because regKey can be
// neither copied nor moved.
regKey regRun() {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runPath, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &k) != ERROR_SUCCESS)
        return regKey();
    return regKey(k);
}

bool autostartOn() {
    regKey k = regRun();
    // No type, data or size is asked for, so this tests presence alone.
    return k.ok() && RegQueryValueExW(k.h, valueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void autostartWrite(std::wstring_view exe) {
    regKey k = regRun();
    if (!k.ok()) return;
    const std::wstring data = command(exe);
    // The size is in bytes and counts the closing null: for C:\a.exe the command has 22
    // characters, so 46 bytes are written.
    RegSetValueExW(k.h, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD((data.size() + 1) * sizeof(wchar_t)));
}

bool autostartNames(std::wstring_view exe) {
    regKey k = regRun();
    if (!k.ok()) return false;
    wchar_t buf[1100] = {};  // a longer value names no path GetModuleFileNameW gives
    // One zeroed unit is held back, so data stored without a null still end in one for the
    // comparison below. Longer data make the query fail, which reads as false.
    DWORD type = 0, bytes = sizeof buf - sizeof(wchar_t);
    if (RegQueryValueExW(k.h, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buf), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    const std::wstring want = command(exe);
    // The whole command is compared, quotes and switch included, so the same path with other
    // arguments does not match.
    return CompareStringOrdinal(buf, -1, want.c_str(), int(want.size()), TRUE) == CSTR_EQUAL;
}

bool autostartHere() { return autostartNames(exePath()); }

void autostartSet(bool on) {
    if (on) {
        autostartWrite(exePath());
        return;
    }
    regKey k = regRun();
    if (k.ok()) RegDeleteValueW(k.h, valueName);
}

std::wstring exePath() {
    wchar_t buf[1024];
    DWORD n = GetModuleFileNameW(nullptr, buf, 1024);
    return std::wstring(buf, n);
}
