// Serving this thread's windows while another process reads them: the
// accessibility tests run the end-to-end probe against their own windows.
#pragma once
#include <windows.h>

#include <string>

// Processes the thread's messages for at most `ms` or until done() holds;
// calls from other processes and out-of-context WinEvents arrive this way.
template <class cond>
inline bool pumpUntil(DWORD ms, cond done) {
    const DWORD end = GetTickCount() + ms;
    while (!done()) {
        if (LONG(GetTickCount() - end) >= 0) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    return true;
}

inline std::wstring besideMe(const wchar_t* file) {
    wchar_t buf[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring p = buf;
    return p.substr(0, p.find_last_of(L"\\/") + 1) + file;
}

// Runs a program, serving this thread's windows meanwhile, and returns what
// it wrote without carriage returns; exit code in rc (-1: did not end
// within ms, then ended).
inline std::string runServing(const std::wstring& cmdline, int& rc, int ms = 30000) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE rd = nullptr, wr = nullptr;
    CreatePipe(&rd, &wr, &sa, 1 << 18);  // larger than any dump, so the child never blocks on it
    SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = wr;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = cmdline;
    rc = -1;
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(rd);
        CloseHandle(wr);
        return "";
    }
    CloseHandle(wr);
    bool ended = pumpUntil(ms, [&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; });
    if (!ended) TerminateProcess(pi.hProcess, 1);
    WaitForSingleObject(pi.hProcess, 5000);
    DWORD code = 0;
    if (ended && GetExitCodeProcess(pi.hProcess, &code)) rc = int(code);
    std::string out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(rd, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(rd);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    for (size_t i; (i = out.find('\r')) != std::string::npos;) out.erase(i, 1);
    return out;
}
