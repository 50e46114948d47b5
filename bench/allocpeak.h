// Counting the memory a parse allocates: the global operator new is replaced
// so that the bytes alive and their peak are known. Include from exactly one
// file of a benchmark program.
#pragma once
#include <cstdlib>
#include <new>

namespace {

size_t liveBytes = 0, peakBytes = 0;

// The peak of bytes allocated while f ran, beyond those alive when it began.
template <class F>
size_t peakExtra(F&& f) {
    size_t base = liveBytes;
    peakBytes = liveBytes;
    f();
    return peakBytes - base;
}

}  // namespace

void* operator new(size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = n;
    liveBytes += n;
    if (liveBytes > peakBytes) peakBytes = liveBytes;
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* b = static_cast<char*>(p) - 16;
    liveBytes -= *reinterpret_cast<size_t*>(b);
    std::free(b);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
