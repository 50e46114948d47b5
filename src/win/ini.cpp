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
// The private-profile writer keeps a file's encoding and makes new files in
// the ANSI code page, which turns every character outside it into "?". A new
// file therefore starts as UTF-16LE with its byte-order mark.
void createUnicode(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;  // exists already, or cannot be made: the write decides
    DWORD n = 0;
    WriteFile(f, "\xFF\xFE", 2, &n, nullptr);
    CloseHandle(f);
}
}  // namespace

void iniWrite(const std::string& path, const std::string& section, const std::string& key, const std::string& value) {
    std::wstring p = u16(path);
    createUnicode(p);
    WritePrivateProfileStringW(u16(section).c_str(), u16(key).c_str(), u16(value).c_str(), p.c_str());
}
