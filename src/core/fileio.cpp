// Whole-file reads, crash-safe replacement and appends over stdio, with a
// flush to the disk before a file takes another's place.
#include "fileio.h"

#include <cstdio>
#include <memory>

namespace {

struct fileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using filePtr = std::unique_ptr<FILE, fileCloser>;

filePtr openFile(const std::string& path, const char* mode) { return filePtr(fileOpen(path, mode)); }

}  // namespace

std::string pathJoin(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (!out.empty() && out.back() != pathSep && out.back() != '/') out += pathSep;
    out += name;
    return out;
}

bool fileRead(const std::string& path, std::string& out) {
    out.clear();
    filePtr f = openFile(path, "rb");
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

bool fileReadSecret(const std::string& path, std::string& out, size_t cap) {
    out.clear();
    filePtr f = openFile(path, "rb");
    if (!f || std::setvbuf(f.get(), nullptr, _IONBF, 0) != 0) return false;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    long size = std::ftell(f.get());
    if (size < 0 || size_t(size) > cap) return false;
    std::rewind(f.get());
    out.resize(size_t(size));
    out.resize(std::fread(out.data(), 1, out.size(), f.get()));
    return !std::ferror(f.get());
}

bool fileWriteAtomic(const std::string& path, std::string_view data) {
    const std::string tmp = path + ".tmp";
    {
        filePtr f = openFile(tmp, "wb");
        if (!f) return false;
        bool ok = std::fwrite(data.data(), 1, data.size(), f.get()) == data.size() && fileSync(f.get());
        if (!ok || std::fclose(f.release()) != 0) {
            fileRemove(tmp);
            return false;
        }
    }
    if (fileReplace(tmp, path)) return true;
    fileRemove(tmp);
    return false;
}

bool fileAppendLine(const std::string& path, std::string_view line) {
    // A buffer larger than the text, so that the text leaves in one write;
    // it outlives the stream, which is closed first.
    std::string vbuf(line.size() + 64, '\0');
    filePtr f = openFile(path, "a+b");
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
