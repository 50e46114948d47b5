// The autostart value in the current user's Run key.
#include "autostart.h"

#include <cwchar>

#include "exepath.h"
#include "profile.h"
#include "winstr.h"

namespace {
// Keeps one value per profile in the Run key, with the registry as the only state. Each function
// opens the key anew through regRun and closes it on return; autostartSet writes through
// autostartWrite.
constexpr const wchar_t* runPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring valueName(std::string_view profile) { return u16(runValueName(profile)); }

}  // namespace

regKey regRun() {
    HKEY k = nullptr;
    // Both rights are asked for at once, so a key that grants only reading counts as off too.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runPath, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &k) != ERROR_SUCCESS)
        return regKey();
    return regKey(k);
}

bool autostartOn(std::string_view profile) {
    regKey k = regRun();
    return k.ok() &&
           RegQueryValueExW(k.h, valueName(profile).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void autostartWrite(std::wstring_view exe, std::string_view profile) {
    regKey k = regRun();
    if (!k.ok()) return;
    // Quoted, so a path with spaces stays one program name.
    const std::wstring data = u16(runCommand(u8(exe), profile));
    // The size is in bytes and includes the NUL: 10 characters make 22.
    RegSetValueExW(k.h, valueName(profile).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD((data.size() + 1) * sizeof(wchar_t)));
}

std::optional<std::string> autostartValue(std::string_view profile) {
    regKey k = regRun();
    const std::wstring valueName = ::valueName(profile);
    DWORD type = 0, bytes = 0;
    // Without a buffer this call yields just the type and size.
    if (!k.ok() || RegQueryValueExW(k.h, valueName.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || bytes > 65536) return std::string();
    // An odd size fits too: 5 bytes give 3 units, 6 bytes. A value that has grown since the first
    // call fails below and reads as empty.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');  // room for a NUL the data may lack
    if (RegQueryValueExW(k.h, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
        ERROR_SUCCESS)
        return std::string();
    text.resize(wcsnlen(text.c_str(), bytes / sizeof(wchar_t)));
    if (type == REG_EXPAND_SZ) {
        // The count includes the NUL and is 0 on failure, which leaves out empty.
        std::wstring out(ExpandEnvironmentStringsW(text.c_str(), nullptr, 0), L'\0');
        if (out.empty() || ExpandEnvironmentStringsW(text.c_str(), out.data(), DWORD(out.size())) == 0)
            return std::string();
        // Through c_str(), so the counted NUL is dropped.
        text.assign(out.c_str());
    }
    return u8(text);
}

void autostartSet(bool on, std::string_view profile) {
    if (on) {
        // Without its own path the program has nothing to start at logon.
        if (const std::wstring exe = exePath(); !exe.empty()) autostartWrite(exe, profile);
        return;
    }
    regKey k = regRun();
    // Deleting an absent value merely fails, so switching off twice is harmless.
    if (k.ok()) RegDeleteValueW(k.h, valueName(profile).c_str());
}
