// DPI at start-up: once the process is per-monitor aware, as Zeigwerk.exe is
// by its manifest and this test program by its first initDPI
// (dpiaware.cpp), initDPI asks for no DLL. Which DLLs are loaded cannot show
// it under Wine, whose own GDI+ brings shcore into every process that uses
// it; so the test program's import of the loader's functions records what
// initDPI asks for.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "render.h"

// The test program's import slots of the two loader functions.
extern "C" {
extern decltype(&LoadLibraryW) __imp_LoadLibraryW;
extern decltype(&LoadLibraryExW) __imp_LoadLibraryExW;
}

namespace {

std::vector<std::wstring> asked;  // names given to the loader while recording

HMODULE WINAPI recordLoad(LPCWSTR name) {
    asked.emplace_back(name ? name : L"");
    return nullptr;
}

HMODULE WINAPI recordLoadEx(LPCWSTR name, HANDLE, DWORD) { return recordLoad(name); }

// Points an import slot elsewhere for a scope.
template <class fn>
struct slotSwap {
    fn* slot;
    fn old;
    slotSwap(fn* s, fn to) : slot(s), old(*s) { set(to); }
    ~slotSwap() { set(old); }
    void set(fn to) {
        DWORD was = 0;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was);
        *slot = to;
        VirtualProtect(slot, sizeof *slot, was, &was);
    }
};

int awareness() {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    auto current = reinterpret_cast<HANDLE(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
    auto kind = reinterpret_cast<int(WINAPI*)(HANDLE)>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    return current && kind ? kind(current()) : -1;
}

}  // namespace

TEST(DpiStart, APerMonitorAwareProcessLoadsNoDllForIt) {
    ASSERT_EQ(awareness(), 2) << "DPI_AWARENESS_PER_MONITOR_AWARE from the start";
    asked.clear();
    {
        slotSwap<decltype(&LoadLibraryW)> w(&__imp_LoadLibraryW, recordLoad);
        slotSwap<decltype(&LoadLibraryExW)> ex(&__imp_LoadLibraryExW, recordLoadEx);
        initDPI();
    }
    EXPECT_TRUE(asked.empty()) << "first asked for: " << std::string(asked.front().begin(), asked.front().end());
    EXPECT_EQ(awareness(), 2);
}
