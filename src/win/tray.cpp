// The notification-area icon through Shell_NotifyIconW.
#include "tray.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "lang.h"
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
    if (t.hwnd == hwnd) {
        t.shell(NIM_MODIFY, d);
    } else if (t.shell(NIM_ADD, d)) {
        t.hwnd = hwnd;
        // Asked again after every add, as the shell forgets it with the icon.
        NOTIFYICONDATAW v = base(hwnd, 0);
        v.uVersion = NOTIFYICON_VERSION_4;
        t.v4 = t.shell(NIM_SETVERSION, v);
    }
}

void trayHide(trayIcon& t) {
    if (!t.hwnd) return;
    // Removal needs only the icon's identity, hence no flags.
    t.shell(NIM_DELETE, base(t.hwnd, 0));
    t.hwnd = nullptr;
}

void trayNote(trayIcon& t, std::string_view text) {
    if (!t.hwnd) return;
    NOTIFYICONDATAW d = base(t.hwnd, NIF_INFO);
    copyField(d.szInfoTitle, t.title);
    copyField(d.szInfo, text);
    d.dwInfoFlags = NIIF_INFO;
    t.shell(NIM_MODIFY, d);
}

void trayLost(trayIcon& t) { t.hwnd = nullptr; }

trayAsk trayAskOf(const trayIcon& t, WPARAM wp, LPARAM lp, POINT& at) {
    const UINT event = t.v4 ? LOWORD(lp) : UINT(lp);
    GetCursorPos(&at);
    if (t.v4) {
        // The mouse messages come as well; the shell's own events stand for them.
        if (event == NIN_SELECT || event == NIN_KEYSELECT || event == NIN_BALLOONUSERCLICK) return trayAsk::show;
        if (event != WM_CONTEXTMENU) return trayAsk::nothing;
        at = {short(LOWORD(wp)), short(HIWORD(wp))};
        return trayAsk::menu;
    }
    if (event == WM_LBUTTONUP || event == NIN_BALLOONUSERCLICK) return trayAsk::show;
    if (event == WM_RBUTTONUP || event == WM_CONTEXTMENU) return trayAsk::menu;
    return trayAsk::nothing;
}

const trayItem trayItems[6] = {
    {"Anzeigen", "show"}, {"Aktualisieren", "refresh"},       {"Statistik", "stats"},
    {"Optionen", "opt"},  {"Neues Profil \u2026", "newprofile"}, {"Beenden", "close"},
};

UINT trackMenu(HMENU menu, HWND owner, POINT at) {
    const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON |
                       (GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
    const UINT id = UINT(TrackPopupMenuEx(menu, flags, at.x, at.y, owner, nullptr));
    // Without a message after it, the menu of a background window may not
    // open again on the next click.
    PostMessageW(owner, WM_NULL, 0, 0);
    return id;
}

std::string trayMenu(HWND owner, POINT at, const trayTrackFn& track) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return {};
    for (UINT i = 0; i < std::size(trayItems); ++i)
        AppendMenuW(menu, MF_STRING, i + 1, u16(tr(trayItems[i].text)).c_str());
    SetMenuDefaultItem(menu, 1, FALSE);  // "Anzeigen", what a click on the icon does
    SetForegroundWindow(owner);
    const UINT id = track(menu, owner, at);
    DestroyMenu(menu);
    return id >= 1 && id <= std::size(trayItems) ? trayItems[id - 1].action : "";
}
