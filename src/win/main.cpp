// Entry point of Zeigwerk.exe: where DLLs come from, single instance, data
// folder and settings, DPI and GDI+, the first fetch, the main window at its
// remembered place and its first paint, the history and the first answer,
// then COM for the shell, the window classes, the notification icon, the
// one-second timer, the system's news and the message loop.
#include <windows.h>
#include <objbase.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datafolder.h"
#include "dllload.h"
#include "exepath.h"
#include "fetchcycle.h"
#include "fileio.h"
#include "ini.h"
#include "mainwin.h"
#include "options.h"
#include "optionswin.h"
#include "popup.h"
#include "profile.h"
#include "promptwin.h"
#include "release.h"
#include "releasewin.h"
#include "render.h"
#include "statswin.h"
#include "sysnews.h"
#include "theme.h"
#include "userlocale.h"
#include "winstr.h"

// An exception nothing caught ends the program as abort() does. libstdc++'s
// own handler would first write the exception's demangled type to stderr,
// which a program without a console never shows, and it brings the whole
// C++ demangler into the exe (about 45 kB).
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace {

constexpr DWORD firstAnswerWaitMs = 100;

// The C runtime's split of the command line, as UTF-8, so that the shell's
// DLL is not needed before the window shows.
std::vector<std::string> commandArgs() {
    std::vector<std::string> out;
    for (int i = 1; __wargv && i < __argc; i++) out.push_back(u8(__wargv[i]));
    return out;
}

// A second copy of the same profile raises that profile's window and ends;
// another profile's copy runs beside it. The first copy keeps its mutex
// handle until the process ends.
bool secondInstance() {
    CreateMutexW(nullptr, FALSE, u16(profileMutex(profileName)).c_str());
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    if (HWND first = profileMain(profileName)) bringUp(first);
    return true;
}

// The default profile's folder: beside the exe in portable mode, else in APPDATA.
dataPlace usualFolder() {
    const wchar_t* appdata = _wgetenv(L"APPDATA");
    return dataFolder(u8(exePath()), appdata ? u8(appdata) : "", fileExists);
}

std::string dataFolderNow(const dataPlace& p) {
    const std::string dir = profileDir(p.dir, profileName);
    if (p.portable && profileName.empty()) return dir;
    // Each folder along the path (beside the exe only those of the profile),
    // so missing parents come too; those that exist fail harmlessly, and any
    // other failure shows later as settings and history that do not stick.
    for (size_t i = dir.find('\\', p.portable ? p.dir.size() : 3); i != std::string::npos; i = dir.find('\\', i + 1))
        CreateDirectoryW(u16(dir.substr(0, i)).c_str(), nullptr);
    return dir;
}

// A profile name the rule refuses is said and nothing else is done: no
// folder, no settings, no window. The message is in the language of the
// default profile's settings, which are only read.
void refuseProfile(const std::string& given, const std::string& usualIni) {
    options o;
    optionLoad(usualIni, o, optLanguage);
    setTextStyle(userTextStyle(o.language));
    const std::string first = given.empty() ? std::string(tr("Nach \u201e--profile\u201c fehlt der Name des Profils."))
                                            : tr("\u201e{1}\u201c taugt nicht als Profilname.", given);
    const std::string text = first + "\n\n" + std::string(tr(profileRule));
    MessageBoxW(nullptr, u16(text).c_str(), L"Zeigwerk", MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE self, HINSTANCE, PWSTR, int) {
    guardDllLoads();  // before anything loads a DLL on demand
    const startArgs args = parseArgs(commandArgs());
    const dataPlace usual = usualFolder();
    if (args.refused) {
        refuseProfile(args.given, usual.dir + "Zeigwerk.ini");
        return 2;
    }
    autostarted = args.autostart;
    profileName = args.profile;
    if (secondInstance()) return 0;
    dataDir = dataFolderNow(usual);
    iniPath = dataDir + "Zeigwerk.ini";
    optionsLoad(iniPath);
    themeRefresh();
    wireReleaseCheck();
    updLoad(releaseCheck, opt);
    setTextStyle(userTextStyle(opt.language));
    initDPI();
    msgTaskbarCreated = RegisterWindowMessageW(L"TaskbarButtonCreated");
    msgShellRestarted = RegisterWindowMessageW(L"TaskbarCreated");

    registerClass(L"ZeigwerkMain", mainProc, nullptr, nullptr);  // its icon follows the first paint

    // Sized for the primary monitor first; a window that opens on a monitor
    // of another scale takes its size there once it knows its DPI.
    mainView v = mainViewNow();
    const int dpi = systemDpi();
    const double k = scaleOf(dpi);
    const int w = S(winW(v), k), h = S(winHeight(v), k);
    winPos pos = startPos(iniRead(iniPath, secWindow, "X", posUnset), iniRead(iniPath, secWindow, "Y", posUnset), w,
                          GetSystemMetrics(SM_CXSCREEN), k, onScreen);
    if (!profileName.empty() && pos == startPos(posUnset, posUnset, w, GetSystemMetrics(SM_CXSCREEN), k, onScreen))
        pos = besideOtherProfiles(usual.dir + "Zeigwerk.ini", w, h, k);
    wireFetchCycle();
    wireHAHistory();
    // The first fetch runs while the window is made and painted, so that its
    // answer is there when the window stands. A Home Assistant token would
    // be unprotected here, bringing DPAPI in before the window: that source
    // is asked once the window shows.
    const bool fetchFirst = !haSource(opt);
    if (fetchFirst) startFetch(fetchCycle);
    hwndMain = createPopup(L"ZeigwerkMain", profiled("Zeigwerk"), opt.onTop ? WS_EX_TOPMOST : 0, pos.x, pos.y, w, h);
    if (!hwndMain) return 1;  // nothing to show
    mainStands();
    if (mainDpi() != dpi) resizeMain();
    // An answer that came while the window was made is in its first paint,
    // at no cost to it: the icons and the title it makes are the ones the
    // window wears anyway. The notification icon still waits for the
    // window; the history read after the paint holds the answer's line.
    MSG msg;
    if (PeekMessageW(&msg, hwndMain, msgFetchDone, msgFetchDone, PM_REMOVE)) {
        auto withTray = std::exchange(fetchCycle.host.updateIcon, updateWindowIcon);
        applyFetch(fetchCycle);
        fetchCycle.host.updateIcon = std::move(withTray);
    } else {
        updateWindowIcon();
    }
    ShowWindow(hwndMain, autostarted && opt.startMin ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    // Start-up order: the window shows and paints first; what its first paint
    // does not draw from comes after. Before any answer there is nothing the
    // history would forecast, but it is there before the first answer is
    // shown; the notification icon waits for the shell; the timer's first
    // tick starts the release check; the icon resource and the classes of
    // the other windows come when the numbers stand.
    UpdateWindow(hwndMain);
    loadHistory();
    if (!fetchFirst) startFetch(fetchCycle);
    // An answer from 127.0.0.1 or a near server comes within milliseconds:
    // it is shown before the rest of start-up, which waits for it a moment
    // (no longer, whatever the network does).
    const ULONGLONG waitEnd = GetTickCount64() + firstAnswerWaitMs;
    for (ULONGLONG t = GetTickCount64(); fetchRunning(fetchCycle) && t < waitEnd; t = GetTickCount64())
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(waitEnd - t), QS_POSTMESSAGE);
    if (PeekMessageW(&msg, hwndMain, msgFetchDone, msgFetchDone, PM_REMOVE)) DispatchMessageW(&msg);
    // Before the message loop, so before any click can hand an address to
    // the shell (ShellExecuteW wants COM on the calling thread). Never
    // uninitialised: the apartment lasts as long as the window thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The program icon (nine sizes) takes a few milliseconds to load; the
    // main window already wears its generated icons, the other two classes
    // are first used later.
    HICON appIcon = HICON(LoadImageW(self, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    SetClassLongPtrW(hwndMain, GCLP_HICON, LONG_PTR(appIcon));
    registerClass(L"ZeigwerkPanel", panelProc, appIcon, nullptr);
    registerClass(L"ZeigwerkStats", statsProc, appIcon, nullptr);
    registerClass(L"ZeigwerkPrompt", promptProc, appIcon, nullptr);
    syncTray();
    SetTimer(hwndMain, mainTimer, 1000, nullptr);
    sysNewsStart(hwndMain);

    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
