// What the end-to-end tests cannot see or make from X alone.
//   zw_probe              the main window's state as Windows keeps it:
//                         "iconic=0|1 topmost=0|1" for the first window of
//                         class "ZeigwerkMain", or "none"
//   zw_probe protect TEXT the stored form of a token (protected for the
//                         current user, then Base64), as the settings hold it
//   zw_probe balloons     the text of every notification balloon on show,
//                         one per line: the shell's visible tooltip windows
//   zw_probe close        asks the main window to close, as its close button
//                         does (a killed program would leave its notification
//                         icon behind, which slows every later start)
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "credentials.h"
#include "winstr.h"

namespace {

// The shell's tooltips live in its process: the tool record and the text
// buffer are placed there, as its window reads and writes them in place.
std::string balloonText(HWND tip) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tip, &pid);
    HANDLE proc = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!proc) return "?";
    constexpr size_t chars = 512;
    auto* remote = static_cast<char*>(
        VirtualAllocEx(proc, nullptr, sizeof(TTTOOLINFOW) + chars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    std::string out = "?";
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    auto* rti = reinterpret_cast<TTTOOLINFOW*>(remote);
    auto* rtext = reinterpret_cast<wchar_t*>(remote + sizeof ti);
    if (remote && WriteProcessMemory(proc, rti, &ti, sizeof ti, nullptr) &&
        SendMessageW(tip, TTM_ENUMTOOLSW, 0, LPARAM(rti)) && ReadProcessMemory(proc, rti, &ti, sizeof ti, nullptr)) {
        ti.lpszText = rtext;
        wchar_t text[chars] = {};
        if (WriteProcessMemory(proc, rti, &ti, sizeof ti, nullptr) && WriteProcessMemory(proc, rtext, text, 2, nullptr)) {
            SendMessageW(tip, TTM_GETTEXTW, chars, LPARAM(rti));
            if (ReadProcessMemory(proc, rtext, text, sizeof text - 2, nullptr)) out = u8(text);
        }
    }
    if (remote) VirtualFreeEx(proc, remote, 0, MEM_RELEASE);
    CloseHandle(proc);
    return out;
}

BOOL CALLBACK eachBalloon(HWND w, LPARAM) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (IsWindowVisible(w) && std::wstring(cls) == L"tooltips_class32") std::puts(balloonText(w).c_str());
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"protect") {
        std::puts(encToken(u8(argv[2])).c_str());
        return 0;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"balloons") {
        EnumWindows(eachBalloon, 0);
        return 0;
    }
    HWND w = FindWindowW(L"ZeigwerkMain", nullptr);
    if (!w) {
        std::puts("none");
        return 1;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"close") return PostMessageW(w, WM_CLOSE, 0, 0) ? 0 : 1;
    bool top = (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("iconic=%d topmost=%d\n", IsIconic(w) ? 1 : 0, top ? 1 : 0);
    return 0;
}
