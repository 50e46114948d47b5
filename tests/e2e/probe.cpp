// What the end-to-end tests cannot see or make from X alone.
//   zw_probe              the main window's state as Windows keeps it:
//                         "iconic=0|1 topmost=0|1" for the first window of
//                         class "ZeigwerkMain", or "none"
//   zw_probe protect TEXT the stored form of a token (protected for the
//                         current user, then Base64), as the settings hold it
#include <windows.h>

#include <cstdio>
#include <string>

#include "credentials.h"
#include "winstr.h"

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"protect") {
        std::puts(encToken(u8(argv[2])).c_str());
        return 0;
    }
    HWND w = FindWindowW(L"ZeigwerkMain", nullptr);
    if (!w) {
        std::puts("none");
        return 1;
    }
    bool top = (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("iconic=%d topmost=%d\n", IsIconic(w) ? 1 : 0, top ? 1 : 0);
    return 0;
}
