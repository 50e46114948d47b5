// Windows data protection for the stored tokens: bound to the current user,
// never to the machine, and never asking the user anything.
#include "dpapi.h"

#include <windows.h>
// needs the types of windows.h
#include <dpapi.h>

std::string dpapi(const std::string& bytes, bool protect) {
    if (bytes.empty() || bytes.size() > MAXDWORD) return {};
    // The input is only read; the API merely lacks const.
    DATA_BLOB in{DWORD(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
    DATA_BLOB out{};
    BOOL ok = protect ? CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)
                      : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    if (!ok) return {};
    std::string result;
    if (out.pbData && out.cbData > 0) result.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // Unprotected output is the secret in clear: no copy of it stays behind.
    if (!protect && out.pbData) SecureZeroMemory(out.pbData, out.cbData);
    if (out.pbData) LocalFree(out.pbData);
    return result;
}
