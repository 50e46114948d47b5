#include "theme.h"

#include <dwmapi.h>

#include <string_view>

#include "options.h"

bool lightTheme = false;

namespace {

// From newer SDK headers than MinGW's; systems without them ignore the call.
constexpr DWORD dwmwaUseImmersiveDarkMode = 20;
constexpr DWORD dwmwaWindowCornerPreference = 33;
constexpr DWORD dwmwcpRound = 2;

}  // namespace

std::optional<uint32_t> appsUseLightTheme() {
    DWORD v = 0, size = sizeof v;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &v, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return uint32_t(v);
}

bool themeRefresh() {
    // The registry only matters for "system"; the others need no read.
    const bool now = lightWanted(opt, opt.design == 2 ? appsUseLightTheme() : std::nullopt);
    const bool changed = now != lightTheme;
    lightTheme = now;
    return changed;
}

void themeFrame(HWND hwnd) {
    DWORD round = dwmwcpRound, dark = lightTheme ? 0 : 1;
    DwmSetWindowAttribute(hwnd, dwmwaWindowCornerPreference, &round, sizeof round);
    DwmSetWindowAttribute(hwnd, dwmwaUseImmersiveDarkMode, &dark, sizeof dark);
}

bool appModeChanged(LPARAM lp) {
    // lParam is a text only for some senders; the pointer is never null then.
    return lp && std::wstring_view(reinterpret_cast<const wchar_t*>(lp)) == L"ImmersiveColorSet";
}
