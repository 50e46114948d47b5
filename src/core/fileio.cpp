// Whole-file reads, crash-safe replacement and appends over stdio, with wide
// paths on Windows and a flush to the disk before a file takes another's place.
#include "fileio.h"

#include <cstdio>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

struct fileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using filePtr = std::unique_ptr<FILE, fileCloser>;

filePtr openFile(const std::filesystem::path& p, const char* mode) {
#ifdef _WIN32
    std::wstring m(mode, mode + std::char_traits<char>::length(mode));
    return filePtr(_wfopen(p.c_str(), m.c_str()));
#else
    return filePtr(std::fopen(p.c_str(), mode));
#endif
}

bool syncToDisk(FILE* f) {
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

bool renameReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

}  // namespace

bool (*fileReplace)(const std::filesystem::path& from, const std::filesystem::path& to) = renameReplace;

std::filesystem::path pathU8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string u8Path(const std::filesystem::path& p) {
    std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

bool fileRead(const std::string& path, std::string& out) {
    out.clear();
    filePtr f = openFile(pathU8(path), "rb");
    if (!f) return false;
    // One read of the known size, then whatever a growing file still holds.
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        long size = std::ftell(f.get());
        if (size > 0) out.reserve(size_t(size));
        std::rewind(f.get());
    }
    char buf[1 << 16];
    for (;;) {
        size_t n = std::fread(buf, 1, sizeof buf, f.get());
        out.append(buf, n);
        if (n < sizeof buf) break;
    }
    return !std::ferror(f.get());
}

bool fileWriteAtomic(const std::string& path, std::string_view data) {
    std::filesystem::path target = pathU8(path);
    std::filesystem::path tmp = pathU8(path + ".tmp");
    {
        filePtr f = openFile(tmp, "wb");
        if (!f) return false;
        bool ok = std::fwrite(data.data(), 1, data.size(), f.get()) == data.size() && syncToDisk(f.get());
        if (!ok || std::fclose(f.release()) != 0) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    if (fileReplace(tmp, target)) return true;
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
}

bool fileAppendLine(const std::string& path, std::string_view line) {
    // A buffer larger than the text, so that the text leaves in one write;
    // it outlives the stream, which is closed first.
    std::string vbuf(line.size() + 64, '\0');
    filePtr f = openFile(pathU8(path), "a+b");
    if (!f) return false;
    std::setvbuf(f.get(), vbuf.data(), _IOFBF, vbuf.size());
    std::string text;
    text.reserve(line.size() + 1);
    if (std::fseek(f.get(), -1, SEEK_END) == 0 && std::fgetc(f.get()) != '\n') text += '\n';
    text += line;
    // Reading and writing an update stream need a positioning call between them.
    std::fseek(f.get(), 0, SEEK_END);
    bool ok = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
    return std::fclose(f.release()) == 0 && ok;
}
