// System32 as the only DLL folder, and the delay-load failure hook.
#include "dllload.h"

#include <windows.h>
// needs the types of windows.h
#include <delayimp.h>

#include <cstring>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// Stand-ins for a missing function. x64 has one calling convention, in
// which the caller owns the arguments, so a stand-in without parameters
// serves every signature; its result is sign-extended to the full register,
// so a caller reading an HRESULT and one reading an LRESULT both see failure.
INT_PTR WINAPI missingCall() {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return 0;
}

INT_PTR WINAPI missingHresultCall() {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return INT_PTR(HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND));
}

// The delay-loaded functions for which zero would read as success: they
// answer with an HRESULT, whose S_OK is 0 (LresultFromObject: a negative
// HRESULT on failure). Every other one reports failure with zero.
constexpr const char* hresultCalls[] = {"AccessibleObjectFromWindow", "LresultFromObject", "DwmSetWindowAttribute"};

FARPROC WINAPI delayFailed(unsigned what, PDelayLoadInfo d) {
    // A missing DLL: the exe's own image stands in for it. It exports
    // nothing, so each of the DLL's functions then comes back here as missing.
    if (what == dliFailLoadLib) return reinterpret_cast<FARPROC>(&__ImageBase);
    if (what != dliFailGetProc) return nullptr;
    if (d->dlp.fImportByName)
        for (const char* name : hresultCalls)
            if (std::strcmp(d->dlp.szProcName, name) == 0) return missingHresultCall;
    return missingCall;
}

}  // namespace

void guardDllLoads() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    __pfnDliFailureHook2 = delayFailed;
}

void* systemProc(const wchar_t* dll, const char* name) {
    HMODULE m = GetModuleHandleW(dll);
    if (!m) m = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return m ? reinterpret_cast<void*>(GetProcAddress(m, name)) : nullptr;
}
