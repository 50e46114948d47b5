// The release check's wiring to Windows and the shell.
#include "releasewin.h"

#include <windows.h>
#include <shellapi.h>

#include "app.h"
#include "options.h"
#include "optionswin.h"
#include "popup.h"
#include "release.h"
#include "winsend.h"
#include "winstr.h"

std::optional<std::string> winEnv(const char* name) {
    std::wstring n = u16(name), v;
    // The value may grow between asking its size and reading it; a few tries
    // cover that, and a value that keeps changing reads as unset.
    for (int tries = 0; tries < 3; ++tries) {
        SetLastError(ERROR_SUCCESS);
        DWORD got = GetEnvironmentVariableW(n.c_str(), v.data(), DWORD(v.size()));
        if (got == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();  // set, but empty
        }
        if (got < v.size()) return u8(std::wstring_view(v.data(), got));
        v.assign(got, L'\0');  // got is the size needed, its terminating NUL included
    }
    return std::nullopt;
}

void wireReleaseCheck() {
    updHost& h = releaseCheck.host;
    h.now = nowLocal;
    h.opts = []() -> const options& { return opt; };
    h.iniPath = iniPath;
    h.env = winEnv;
    h.send = winSend;
    h.postDone = [] { PostMessageW(hwndMain, msgReleaseDone, 0, 0); };
    h.invalidateMain = [] { invalidate(hwndMain); };
    h.invalidatePanel = [] { invalidate(panelHwnd); };
}

bool shellOpen(std::string_view target) {
    if (!shellSafeURL(target)) return false;
    ShellExecuteW(nullptr, L"open", u16(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}

void updOpenPage() { shellOpen(pageToOpen(releaseCheck.latest)); }
