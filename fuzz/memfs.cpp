// fileio.h's platform functions over a map of files in memory (memfs.h):
// streams are stdio streams over a cookie, so the portable file logic runs
// unchanged. A file's name points at its node, as a directory entry at an
// inode; replacing moves the name in one step. Each node keeps what was last
// flushed to the disk beside what was written, which is what a restart finds.
#include "memfs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "fileio.h"
#include "fuzzcheck.h"

namespace {

struct node {
    std::string data;    // as written
    std::string synced;  // as last flushed to the disk
    uint64_t id = 0;
    uint64_t version = 0;  // changes with every change of the contents
};

struct fs {
    std::unordered_map<std::string, std::shared_ptr<node>> files;
    uint64_t clock = 0;  // hands out ids and versions
    long changes = 0;    // since stopAt
    long stopAtChange = 0;

    // Whether the next change may happen; counts it.
    bool change() {
        ++changes;
        return stopAtChange == 0 || changes < stopAtChange;
    }
    void touch(node& n) { n.version = ++clock; }
    std::shared_ptr<node> create() {
        auto n = std::make_shared<node>();
        n->id = ++clock;
        touch(*n);
        return n;
    }
};

fs& theFs() {
    static fs f;
    return f;
}

struct stream {
    std::shared_ptr<node> n;
    long pos = 0;
    bool append = false;
    FILE* file = nullptr;
};

std::unordered_map<FILE*, stream*>& openStreams() {
    static std::unordered_map<FILE*, stream*> m;
    return m;
}

ssize_t streamRead(void* c, char* buf, size_t size) {
    stream& s = *static_cast<stream*>(c);
    const std::string& d = s.n->data;
    if (size_t(s.pos) >= d.size()) return 0;
    const size_t k = std::min(size, d.size() - size_t(s.pos));
    std::memcpy(buf, d.data() + s.pos, k);
    s.pos += long(k);
    return ssize_t(k);
}

ssize_t streamWrite(void* c, const char* buf, size_t size) {
    stream& s = *static_cast<stream*>(c);
    if (!theFs().change()) return -1;
    std::string& d = s.n->data;
    if (s.append) s.pos = long(d.size());
    if (d.size() < size_t(s.pos) + size) d.resize(size_t(s.pos) + size);
    std::memcpy(d.data() + s.pos, buf, size);
    s.pos += long(size);
    theFs().touch(*s.n);
    return ssize_t(size);
}

int streamSeek(void* c, off64_t* off, int whence) {
    stream& s = *static_cast<stream*>(c);
    const long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s.pos : long(s.n->data.size());
    if (base + *off < 0) return -1;
    s.pos = long(base + *off);
    *off = s.pos;
    return 0;
}

int streamClose(void* c) {
    stream* s = static_cast<stream*>(c);
    openStreams().erase(s->file);
    delete s;
    return 0;
}

}  // namespace

namespace memfs {

void put(const std::string& path, std::string_view data) {
    fs& f = theFs();
    auto n = f.create();
    n->data = n->synced = std::string(data);
    f.files[path] = std::move(n);
}

const std::string& contents(const std::string& path) {
    auto it = theFs().files.find(path);
    if (it == theFs().files.end()) fuzzFail(("no file " + path).c_str(), __FILE__, __LINE__);
    return it->second->data;
}

void stopAt(long n) {
    theFs().changes = 0;
    theFs().stopAtChange = n;
}

void restart() {
    fs& f = theFs();
    for (auto& [path, n] : f.files)
        if (n->data != n->synced) {
            n->data = n->synced;
            f.touch(*n);
        }
    stopAt(0);
}

void clear() {
    theFs().files.clear();
    stopAt(0);
}

}  // namespace memfs

// ---------------------------------------------------------------- fileio.h's platform part

const char pathSep = '/';

namespace {

bool memReplace(const std::string& from, const std::string& to) {
    fs& f = theFs();
    auto it = f.files.find(from);
    if (it == f.files.end() || !f.change()) return false;
    auto n = std::move(it->second);
    f.files.erase(it);
    f.files[to] = std::move(n);
    return true;
}

}  // namespace

bool (*fileReplace)(const std::string& from, const std::string& to) = memReplace;

FILE* fileOpen(const std::string& path, const char* mode) {
    fs& f = theFs();
    const bool read = mode[0] == 'r', truncate = mode[0] == 'w', append = mode[0] == 'a';
    auto it = f.files.find(path);
    std::shared_ptr<node> n = it == f.files.end() ? nullptr : it->second;
    if (!n && read) return nullptr;
    if (!n || truncate) {
        // Creating a file and cutting one to nothing are changes of the disk.
        if (!f.change()) return nullptr;
        if (!n) {
            n = f.create();
            f.files[path] = n;
        }
        n->data.clear();
        n->synced.clear();
        f.touch(*n);
    }
    auto* s = new stream{n, 0, append, nullptr};
    FILE* file = fopencookie(s, mode, {streamRead, streamWrite, streamSeek, streamClose});
    if (!file) {
        delete s;
        return nullptr;
    }
    s->file = file;
    openStreams()[file] = s;
    return file;
}

bool fileSync(FILE* file) {
    if (std::fflush(file) != 0) return false;
    auto it = openStreams().find(file);
    if (it == openStreams().end() || !theFs().change()) return false;
    node& n = *it->second->n;
    n.synced = n.data;
    return true;
}

bool fileRemove(const std::string& path) {
    fs& f = theFs();
    auto it = f.files.find(path);
    if (it == f.files.end() || !f.change()) return false;
    f.files.erase(it);
    return true;
}

bool fileExists(const std::string& path) { return theFs().files.count(path) != 0; }

std::optional<fileStamp> fileStampOf(const std::string& path) {
    auto it = theFs().files.find(path);
    if (it == theFs().files.end()) return std::nullopt;
    const node& n = *it->second;
    return fileStamp{0, n.id, n.data.size(), int64_t(n.version), int64_t(n.version)};
}

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
