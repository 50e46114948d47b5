// What the end-to-end tests cannot see from X alone: the main window's
// state as Windows keeps it. Prints "iconic=0|1 topmost=0|1" for the first
// window of class "ZeigwerkMain", or "none".
#include <windows.h>

#include <cstdio>

int main() {
    HWND w = FindWindowW(L"ZeigwerkMain", nullptr);
    if (!w) {
        std::puts("none");
        return 1;
    }
    bool top = (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("iconic=%d topmost=%d\n", IsIconic(w) ? 1 : 0, top ? 1 : 0);
    return 0;
}
