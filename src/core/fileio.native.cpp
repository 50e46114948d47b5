// The file and environment primitives of fileio.h over POSIX, for the native
// build; the Windows build has its own in the Windows layer (fsys.cpp).
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "fileio.h"

namespace {

bool renameReplace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

const char pathSep = '/';

bool (*fileReplace)(const std::string& from, const std::string& to) = renameReplace;

FILE* fileOpen(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool fileRemove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
