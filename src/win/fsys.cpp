// The file and environment primitives of the core's fileio.h on Windows:
// UTF-8 paths become wide paths, and the replace is MoveFileExW, which takes
// the old file's place in one step.
#include <windows.h>

#include <cstdlib>
#include <io.h>

#include "fileio.h"
#include "winstr.h"

namespace {

bool moveReplace(const std::string& from, const std::string& to) {
    return MoveFileExW(u16(from).c_str(), u16(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace

const char pathSep = '\\';

bool (*fileReplace)(const std::string& from, const std::string& to) = moveReplace;

FILE* fileOpen(const std::string& path, const char* mode) {
    std::wstring p = u16(path);
    if (p.empty()) return nullptr;  // not valid UTF-8
    return _wfopen(p.c_str(), u16(mode).c_str());
}

bool fileSync(FILE* f) { return std::fflush(f) == 0 && _commit(_fileno(f)) == 0; }

bool fileRemove(const std::string& path) { return DeleteFileW(u16(path).c_str()) != 0; }

bool fileExists(const std::string& path) {
    const DWORD a = GetFileAttributesW(u16(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The narrow environment is in the ANSI code page; the wide one is exact.
std::string envText(const char* name) {
    const wchar_t* v = _wgetenv(u16(name).c_str());
    return v ? u8(v) : "";
}
