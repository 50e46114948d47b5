// The notification-area icon through Shell_NotifyIconW.
#include "tray.h"

#include <algorithm>
#include <string>

#include "winstr.h"

namespace {

constexpr UINT trayId = 1;  // the program's only icon

// The text cut to the field, never inside a surrogate pair, always ended.
template <size_t N>
void copyField(wchar_t (&field)[N], std::string_view text) {
    const std::wstring w = u16(text);
    size_t n = std::min(w.size(), N - 1);
    // When the cut falls between the two halves of a pair, the lone first half is dropped too;
    // text that fits whole is left alone.
    if (n < w.size() && n > 0 && IS_HIGH_SURROGATE(w[n - 1])) --n;
    w.copy(field, n);
    field[n] = L'\0';
}

// Window and trayId together name the icon to the shell, so changing, hiding and balloons must
// pass the window it was added with. The flags say which other fields count.
NOTIFYICONDATAW base(HWND hwnd, UINT flags) {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = hwnd;
    d.uID = trayId;
    d.uFlags = flags;
    return d;
}

}  // namespace

bool shellNotify(DWORD msg, const NOTIFYICONDATAW& d) {
    return Shell_NotifyIconW(msg, const_cast<NOTIFYICONDATAW*>(&d)) != FALSE;
}

void trayShow(trayIcon& t, HWND hwnd, HICON icon, std::string_view tip) {
    NOTIFYICONDATAW d = base(hwnd, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    d.uCallbackMessage = msgTray;
    d.hIcon = icon;
    copyField(d.szTip, tip);
    // The window is recorded only after a successful add, so a refused one leaves the record empty
    // and the next call adds again.
    if (t.hwnd == hwnd)
        t.shell(NIM_MODIFY, d);
    else if (t.shell(NIM_ADD, d))
        t.hwnd = hwnd;
}

void trayHide(trayIcon& t) {
    if (!t.hwnd) return;
    // Removal needs only the icon's identity, hence no flags.
    t.shell(NIM_DELETE, base(t.hwnd, 0));
    t.hwnd = nullptr;
}

void trayNote(trayIcon& t, std::string_view text) {
    if (!t.hwnd) return;
    // With NIF_INFO alone, the picture and tip stay as they are.
    NOTIFYICONDATAW d = base(t.hwnd, NIF_INFO);
    copyField(d.szInfoTitle, "Zeigwerk");
    copyField(d.szInfo, text);
    d.dwInfoFlags = NIIF_INFO;
    t.shell(NIM_MODIFY, d);
}

void trayLost(trayIcon& t) { t.hwnd = nullptr; }

bool trayClicked(LPARAM lp) { return lp == WM_LBUTTONUP || lp == NIN_BALLOONUSERCLICK; }
