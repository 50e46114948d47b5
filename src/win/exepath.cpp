// A module's path in a buffer that grows until the answer fits.
#include "exepath.h"

std::wstring modulePath(HMODULE module) {
    // GetModuleFileNameW cuts a path that does not fit and still succeeds,
    // reporting the buffer's whole size; only a shorter answer is whole.
    for (DWORD size = MAX_PATH; size <= 65536; size *= 2) {
        std::wstring buf(size, L'\0');
        const DWORD n = GetModuleFileNameW(module, buf.data(), size);
        if (n == 0) return {};
        if (n < size) {
            buf.resize(n);
            return buf;
        }
    }
    return {};
}
