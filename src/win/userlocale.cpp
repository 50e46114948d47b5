// Reading the locale's time and date patterns for the text style.
#include "userlocale.h"

#include <windows.h>

#include "winstr.h"

namespace {

// One value of the locale; empty when it has none.
std::string info(const wchar_t* locale, LCTYPE type) {
    wchar_t buf[88];  // the longest value read here is far shorter (LOCALE_SSHORTDATE: 80)
    const int n = GetLocaleInfoEx(locale, type, buf, int(std::size(buf)));
    return n > 1 ? u8(std::wstring_view(buf, size_t(n - 1))) : "";
}

}  // namespace

textStyle userTextStyle(lang l, const wchar_t* locale) {
    return localeStyle(l, info(locale, LOCALE_SSHORTTIME), info(locale, LOCALE_S1159), info(locale, LOCALE_S2359),
                       info(locale, LOCALE_SSHORTDATE));
}
