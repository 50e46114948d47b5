// The autostart value in the current user's Run key.
#include "autostart.h"

#include <cwchar>

#include "exepath.h"
#include "winstr.h"

namespace {
constexpr const wchar_t* runPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* valueName = L"Zeigwerk";

// Quoted, so a path with spaces stays one program name.
std::wstring command(std::wstring_view exe) { return L"\"" + std::wstring(exe) + L"\" --autostart"; }

}  // namespace

regKey regRun() {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runPath, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &k) != ERROR_SUCCESS)
        return regKey();
    return regKey(k);
}

bool autostartOn() {
    regKey k = regRun();
    return k.ok() && RegQueryValueExW(k.h, valueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void autostartWrite(std::wstring_view exe) {
    regKey k = regRun();
    if (!k.ok()) return;
    const std::wstring data = command(exe);
    RegSetValueExW(k.h, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD((data.size() + 1) * sizeof(wchar_t)));
}

std::optional<std::string> autostartValue() {
    regKey k = regRun();
    DWORD type = 0, bytes = 0;
    if (!k.ok() || RegQueryValueExW(k.h, valueName, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || bytes > 65536) return std::string();
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');  // room for a NUL the data may lack
    if (RegQueryValueExW(k.h, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
        ERROR_SUCCESS)
        return std::string();
    text.resize(wcsnlen(text.c_str(), bytes / sizeof(wchar_t)));
    if (type == REG_EXPAND_SZ) {
        std::wstring out(ExpandEnvironmentStringsW(text.c_str(), nullptr, 0), L'\0');
        if (out.empty() || ExpandEnvironmentStringsW(text.c_str(), out.data(), DWORD(out.size())) == 0)
            return std::string();
        text.assign(out.c_str());
    }
    return u8(text);
}

void autostartSet(bool on) {
    if (on) {
        // Without its own path the program has nothing to start at logon.
        if (const std::wstring exe = exePath(); !exe.empty()) autostartWrite(exe);
        return;
    }
    regKey k = regRun();
    if (k.ok()) RegDeleteValueW(k.h, valueName);
}
