/* The yardstick of scripts/startup.sh: the least a Win32 program does to show
 * a window (register a class, create, show, paint once), so that Zeigwerk's
 * time to its first visible window can be put beside it under the same Wine.
 * It closes itself a moment after the first paint. */
#include <windows.h>

static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        FillRect(dc, &ps.rcPaint, (HBRUSH)GetStockObject(BLACK_BRUSH));
        EndPaint(w, &ps);
        SetTimer(w, 1, 300, NULL);
        return 0;
    }
    case WM_TIMER: DestroyWindow(w); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

int WINAPI wWinMain(HINSTANCE self, HINSTANCE prev, PWSTR cmd, int show) {
    (void)prev, (void)cmd, (void)show;
    WNDCLASSEXW wc = {sizeof wc};
    wc.lpfnWndProc = proc;
    wc.hInstance = self;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = L"MinWin";
    RegisterClassExW(&wc);
    HWND w = CreateWindowExW(0, L"MinWin", L"MinWin", WS_POPUP, 100, 100, 340, 200, NULL, NULL, self, NULL);
    ShowWindow(w, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
