// The file and environment primitives of fileio.h over POSIX, for the native
// build; the Windows build has its own in the Windows layer (fsys.cpp).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio.h"

namespace {

bool renameReplace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

int64_t nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// File times come from a clock that ticks in milliseconds or coarser (two
// seconds on FAT), so two writes within one tick can leave the same size and
// times; a stamp speaks for the contents only once its tick is long past.
constexpr int64_t settledNs = 3 * int64_t(1000000000);

}  // namespace

const char pathSep = '/';

bool (*fileReplace)(const std::string& from, const std::string& to) = renameReplace;

FILE* fileOpen(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool fileSync(FILE* f) { return std::fflush(f) == 0 && fsync(fileno(f)) == 0; }

bool fileRemove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<fileStamp> fileStampOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Every change of contents sets the change time, which no one can set back.
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t changed = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
    if (nanoseconds(now) - changed < settledNs) return std::nullopt;
    return fileStamp{uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), nanoseconds(st.st_mtim),
                     nanoseconds(st.st_ctim)};
}

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
