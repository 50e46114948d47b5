// What the end-to-end tests cannot see or make from X alone.
//   zw_probe              the main window's state as Windows keeps it:
//                         "iconic=0|1 topmost=0|1" for the first window of
//                         class "ZeigwerkMain", or "none"
//   zw_probe state WINDOW the same for the window WINDOW names (below)
//   zw_probe protect TEXT the stored form of a token (protected for the
//                         current user, then Base64), as the settings hold it
//   zw_probe balloons     the text of every notification balloon on show,
//                         one per line: the shell's visible tooltip windows
//   zw_probe access TITLE the accessible elements of the window with that
//                         title, read the way a screen reader reads them
//                         (AccessibleObjectFromWindow, AccessibleChildren):
//                         one line "role<TAB>name<TAB>value<TAB>state" each,
//                         role and state as numbers (ROLE_SYSTEM_*, STATE_SYSTEM_*
//                         bits in hex); exit 1 when the window or its object
//                         is not there
//   zw_probe tree WINDOW  the whole accessible tree of the window of that
//                         class (or else that title; "ZeigwerkMain@NAME" is
//                         the main window of profile NAME), the object itself first,
//                         then depth first: one JSON object a line, {"path":
//                         [i, j, ...] (indexes from the top; the parent is the
//                         path without its last index), "role", "state"
//                         (ROLE_SYSTEM_*, STATE_SYSTEM_* as numbers), "name",
//                         "value", "description", "rect": [x, y, w, h] on the
//                         screen}; a flat list is a tree of depth one, child
//                         objects and simple elements read alike; exit 1 when
//                         the window or its object is not there
//   zw_probe uia WINDOW   the UI Automation tree of the window of that class
//                         (or else that title), read as a UI Automation client
//                         reads it (UiaNodeFromHandle, UiaNavigate,
//                         UiaGetPropertyValue): one JSON object a line for
//                         each element below the window, members after their
//                         group, {"depth", "type" (the control type id),
//                         "id" (AutomationId), "name"}; exit 1 when the window
//                         or its provider is not there
//   zw_probe zorder       the class of each of the program's visible windows,
//                         one per line, the topmost first
//   zw_probe raise CLASS  puts the program's window of that class above its
//                         others, without activating it
//   zw_probe com          "com=1" when the main window's thread has joined a
//                         COM apartment (its hidden OLE window exists), else "com=0"
//   zw_probe close        asks every main window (of every profile) to close,
//                         as its close button does (a killed program would
//                         leave its notification icon behind, which slows
//                         every later start)
//   zw_probe resume       what Windows sends after a wake from sleep (Wine
//                         never sleeps): WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC
//   zw_probe session N    WM_WTSSESSION_CHANGE with N (7 locked, 8 unlocked)
//   zw_probe netchanged   what the network watch posts when an interface changes
//   zw_probe endsession   Windows ending the session: WM_QUERYENDSESSION, whose
//                         answer it prints ("query=1": may end), then
//                         WM_ENDSESSION with TRUE
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>
#include <string_view>

#include "credentials.h"
#include "mainwin.h"
#include "sysnews.h"
#include "uiaread.h"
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

std::string text(IAccessible* a, const VARIANT& child, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR b = nullptr;
    std::string out;
    if ((a->*get)(child, &b) == S_OK && b) out = u8(b);
    SysFreeString(b);
    return out;
}

long number(IAccessible* a, const VARIANT& child, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT v;
    VariantInit(&v);
    long n = (a->*get)(child, &v) == S_OK && v.vt == VT_I4 ? v.lVal : -1;
    VariantClear(&v);
    return n;
}

int dumpAccess(const wchar_t* title) {
    HWND w = FindWindowW(nullptr, title);
    if (!w) return 1;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* a = nullptr;
    // The interface id spelled out: MinGW's IID_IAccessible links as an import thunk.
    if (FAILED(AccessibleObjectFromWindow(w, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&a))))
        return 1;
    long n = 0;
    a->get_accChildCount(&n);
    std::vector<VARIANT> kids(size_t(n > 0 ? n : 0));
    long got = 0;
    if (n > 0) AccessibleChildren(a, 0, n, kids.data(), &got);
    for (long i = 0; i < got; i++) {
        const VARIANT& c = kids[size_t(i)];
        if (c.vt == VT_I4)
            std::printf("%ld\t%s\t%s\t%lx\n", number(a, c, &IAccessible::get_accRole),
                        text(a, c, &IAccessible::get_accName).c_str(), text(a, c, &IAccessible::get_accValue).c_str(),
                        number(a, c, &IAccessible::get_accState));
        VariantClear(&kids[size_t(i)]);
    }
    a->Release();
    std::fflush(stdout);
    return 0;
}

// ---------------------------------------------------------------- the tree as JSON lines

// Every character past ASCII is escaped, so no code page stands between the
// names and the reader.
void jsonString(std::string& out, const char* key, const wchar_t* s) {
    out += ",\"";
    out += key;
    out += "\":\"";
    for (const wchar_t* c = s; c && *c; c++) {
        if (*c == L'"' || *c == L'\\') {
            out += '\\';
            out += char(*c);
        } else if (*c >= 0x20 && *c < 0x7f) {
            out += char(*c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", unsigned(*c));
            out += esc;
        }
    }
    out += '"';
}

void jsonText(std::string& out, const char* key, IAccessible* a, const VARIANT& child,
              HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR b = nullptr;
    jsonString(out, key, (a->*get)(child, &b) == S_OK ? b : nullptr);
    SysFreeString(b);
}

void printNode(IAccessible* a, const VARIANT& child, const std::vector<long>& path) {
    std::string line = "{\"path\":[";
    for (size_t i = 0; i < path.size(); i++) line += (i ? "," : "") + std::to_string(path[i]);
    line += "],\"role\":" + std::to_string(number(a, child, &IAccessible::get_accRole));
    line += ",\"state\":" + std::to_string(number(a, child, &IAccessible::get_accState));
    jsonText(line, "name", a, child, &IAccessible::get_accName);
    jsonText(line, "value", a, child, &IAccessible::get_accValue);
    jsonText(line, "description", a, child, &IAccessible::get_accDescription);
    long x = 0, y = 0, w = 0, h = 0;
    a->accLocation(&x, &y, &w, &h, child);
    line += ",\"rect\":[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
            std::to_string(h) + "]}";
    std::puts(line.c_str());
}

IAccessible* objectOf(IDispatch* d) {
    IAccessible* a = nullptr;
    if (d && FAILED(d->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&a)))) a = nullptr;
    if (d) d->Release();
    return a;
}

// An object prints itself, then its children: a child object (from
// AccessibleChildren or accChild) is walked in turn, a simple element is one
// line. Depth and breadth are bounded, so a server that loops ends the walk.
void walk(IAccessible* a, std::vector<long>& path) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    printNode(a, self, path);
    long n = 0;
    if (path.size() >= 12 || FAILED(a->get_accChildCount(&n)) || n <= 0) return;
    std::vector<VARIANT> kids(size_t(n < 2000 ? n : 2000));
    long got = 0;
    if (FAILED(AccessibleChildren(a, 0, long(kids.size()), kids.data(), &got))) got = 0;
    for (long i = 0; i < got; i++) {
        VARIANT& c = kids[size_t(i)];
        path.push_back(i);
        IDispatch* d = nullptr;
        if (c.vt == VT_DISPATCH) {
            d = c.pdispVal;
            c.pdispVal = nullptr;
            c.vt = VT_EMPTY;
        } else if (c.vt == VT_I4 && a->get_accChild(c, &d) != S_OK) {
            d = nullptr;
        }
        if (IAccessible* sub = objectOf(d)) {
            walk(sub, path);
            sub->Release();
        } else if (c.vt == VT_I4) {
            printNode(a, c, path);
        }
        path.pop_back();
        VariantClear(&c);
    }
}

// A window by class, else by title; "ZeigwerkMain@NAME" by profile, as a
// second start of that profile finds it.
HWND windowOf(const std::wstring& which) {
    const size_t at = which.find(L'@');
    if (at != std::wstring::npos) return profileMain(u8(which.substr(at + 1)));
    HWND w = FindWindowW(which.c_str(), nullptr);
    return w ? w : FindWindowW(nullptr, which.c_str());
}

int dumpTree(const wchar_t* window) {
    HWND w = windowOf(window);
    if (!w) return 1;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* a = nullptr;
    if (FAILED(AccessibleObjectFromWindow(w, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&a))))
        return 1;
    std::vector<long> path;
    walk(a, path);
    a->Release();
    std::fflush(stdout);
    return 0;
}

// Top-level windows are enumerated in their z-order, the topmost first.
BOOL CALLBACK eachOwnWindow(HWND w, LPARAM) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (IsWindowVisible(w) && std::wstring_view(cls).starts_with(L"Zeigwerk")) std::puts(u8(cls).c_str());
    return TRUE;
}

// A thread that joins a single-threaded COM apartment gets a message-only
// window of this class.
bool inApartment(DWORD thread) {
    for (HWND w = nullptr; (w = FindWindowExW(HWND_MESSAGE, w, L"OleMainThreadWndClass", nullptr));)
        if (GetWindowThreadProcessId(w, nullptr) == thread) return true;
    return false;
}

// ---------------------------------------------------------------- the UI Automation tree as JSON lines

int dumpUia(const wchar_t* window) {
    HWND w = FindWindowW(window, nullptr);
    if (!w) w = FindWindowW(nullptr, window);
    if (!w) return 1;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool read = uiaWalk(w, [](int depth, const uiaClient& c, HUIANODE n) {
        std::string line = "{\"depth\":" + std::to_string(depth);
        line += ",\"type\":" + std::to_string(std::atoi(propertyText(c, n, UIA_ControlTypePropertyId).c_str()));
        jsonString(line, "id", u16(propertyText(c, n, UIA_AutomationIdPropertyId)).c_str());
        jsonString(line, "name", u16(propertyText(c, n, UIA_NamePropertyId)).c_str());
        std::puts((line + "}").c_str());
    });
    std::fflush(stdout);
    return read ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"protect") {
        std::puts(encToken(u8(argv[2])).c_str());
        return 0;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"access") return dumpAccess(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"tree") return dumpTree(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"uia") return dumpUia(argv[2]);
    if (argc == 2 && std::wstring(argv[1]) == L"balloons") {
        EnumWindows(eachBalloon, 0);
        return 0;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"raise") {
        HWND w = FindWindowW(argv[2], nullptr);
        return w && SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) ? 0 : 1;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"zorder") {
        EnumWindows(eachOwnWindow, 0);
        return 0;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"close") {
        const std::vector<HWND> mains = mainWindows();
        bool posted = !mains.empty();
        for (HWND w : mains) posted &= PostMessageW(w, WM_CLOSE, 0, 0) != FALSE;
        return posted ? 0 : 1;
    }
    HWND w = argc == 3 && std::wstring(argv[1]) == L"state" ? windowOf(argv[2]) : FindWindowW(L"ZeigwerkMain", nullptr);
    if (!w) {
        std::puts("none");
        return 1;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"com") {
        std::printf("com=%d\n", inApartment(GetWindowThreadProcessId(w, nullptr)) ? 1 : 0);
        return 0;
    }
    DWORD_PTR answer = 0;
    auto send = [&](UINT msg, WPARAM wp, LPARAM lp) {
        return SendMessageTimeoutW(w, msg, wp, lp, SMTO_ABORTIFHUNG, 10000, &answer) != 0;
    };
    if (argc == 2 && std::wstring(argv[1]) == L"resume") return send(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0) ? 0 : 1;
    if (argc == 3 && std::wstring(argv[1]) == L"session")
        return send(WM_WTSSESSION_CHANGE, WPARAM(std::wcstol(argv[2], nullptr, 10)), 1) ? 0 : 1;
    if (argc == 2 && std::wstring(argv[1]) == L"netchanged") return PostMessageW(w, msgNetChanged, 0, 0) ? 0 : 1;
    if (argc == 2 && std::wstring(argv[1]) == L"endsession") {
        if (!send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF)) return 1;
        std::printf("query=%d\n", int(answer));
        std::fflush(stdout);
        return send(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF) ? 0 : 1;
    }
    bool top = (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("iconic=%d topmost=%d\n", IsIconic(w) ? 1 : 0, top ? 1 : 0);
    return 0;
}
