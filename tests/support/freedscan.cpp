// The global operator new and delete of a test program, replaced so that
// freedScan can look into each block before it is freed. Allocation goes
// straight to malloc; only the search is added, and only while watching.
#include "freedscan.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string_view>

namespace {

struct watch {
    std::string narrow, wide;  // the needle's bytes, and those of its wchar_t form
    int hits = 0, blocks = 0;
};

std::atomic<bool> armed{false};
std::mutex mu;           // guards current and its counts
watch* current = nullptr;

bool holds(const void* p, size_t n, const std::string& needle) {
    return !needle.empty() && std::string_view(static_cast<const char*>(p), n).find(needle) != std::string_view::npos;
}

size_t usable(void* p) {
#ifdef _WIN32
    return _msize(p);
#else
    return malloc_usable_size(p);
#endif
}

void scan(void* p, size_t n) {
    if (!p || !armed.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lk(mu);
    if (!current) return;
    ++current->blocks;
    if (holds(p, n, current->narrow) || holds(p, n, current->wide)) ++current->hits;
}

void* allocate(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

freedScan::freedScan(const std::string& needle) {
    auto* w = new watch;
    w->narrow = needle;
    {
        std::wstring wide(needle.begin(), needle.end());  // freed before watching starts
        w->wide.assign(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    }
    std::lock_guard<std::mutex> lk(mu);
    current = w;
    armed.store(true, std::memory_order_release);
}

freedScan::~freedScan() {
    watch* w;
    {
        std::lock_guard<std::mutex> lk(mu);
        armed.store(false, std::memory_order_release);
        w = current;
        current = nullptr;
    }
    delete w;
}

int freedScan::hits() const {
    std::lock_guard<std::mutex> lk(mu);
    return current ? current->hits : 0;
}

int freedScan::blocks() const {
    std::lock_guard<std::mutex> lk(mu);
    return current ? current->blocks : 0;
}

void* operator new(size_t n) { return allocate(n); }
void* operator new[](size_t n) { return allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }

void operator delete(void* p) noexcept {
    if (p) scan(p, usable(p));
    std::free(p);
}
void operator delete[](void* p) noexcept {
    if (p) scan(p, usable(p));
    std::free(p);
}
void operator delete(void* p, size_t n) noexcept {
    scan(p, n);
    std::free(p);
}
void operator delete[](void* p, size_t n) noexcept {
    scan(p, n);
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete[](p); }
