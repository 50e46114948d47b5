// The settings store on the private-profile functions.
#include "ini.h"

#include <windows.h>

#include "winstr.h"

std::string iniRead(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& def) {
    std::wstring buf(4096, L'\0');
    DWORD n = GetPrivateProfileStringW(u16(section).c_str(), u16(key).c_str(), u16(def).c_str(), buf.data(),
                                       DWORD(buf.size()), u16(path).c_str());
    buf.resize(n);
    return u8(buf);
}

namespace {
// The private-profile writer keeps the encoding of a file that has one and
// writes any other file, an empty one too, in the ANSI code page, which
// turns every character outside it into "?". A new or empty file therefore
// starts as UTF-16LE with its byte-order mark.
void startUnicode(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;  // cannot be written: the write decides
    LARGE_INTEGER size{};
    DWORD n = 0;
    if (GetFileSizeEx(f, &size) && size.QuadPart == 0) WriteFile(f, "\xFF\xFE", 2, &n, nullptr);
    CloseHandle(f);
}
}  // namespace

void iniWrite(const std::string& path, const std::string& section, const std::string& key, const std::string& value) {
    std::wstring p = u16(path);
    startUnicode(p);
    WritePrivateProfileStringW(u16(section).c_str(), u16(key).c_str(), u16(value).c_str(), p.c_str());
}
