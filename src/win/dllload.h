// Where the program's DLLs come from, and what a missing one does.
//
// Every DLL loaded after start (the delay-loaded winhttp, crypt32, shell32,
// oleacc, oleaut32 and dwmapi, and whatever COM and those DLLs load in turn)
// comes from System32 only, never from the exe's folder: a portable exe in
// a downloads folder must not run a DLL that something else put beside it.
//
// A delay-loaded DLL or function that is missing makes each call into it
// fail the way that function reports failure (zero: FALSE, a null handle, no
// string; a failing HRESULT where zero would mean success), with
// ERROR_PROC_NOT_FOUND as the last error. The feature then shows its own
// error (no fetch: "Keine Verbindung"; no accessible object) instead of the
// delay-load helper raising an exception that nothing in a window procedure
// or on a background thread catches.
#pragma once

// First thing at start, before any DLL is loaded on demand.
void guardDllLoads();

// A function of a system DLL that some systems lack, or null: the DLL comes
// from System32 only, is loaded on first use and stays for the process's
// life. Such functions are never imported, so that the exe starts where
// one is missing.
void* systemProc(const wchar_t* dll, const char* name);
template <typename F>
F systemFunction(const wchar_t* dll, const char* name) {
    return reinterpret_cast<F>(systemProc(dll, name));
}
