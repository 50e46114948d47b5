// The program as start-up makes it, for the Windows-layer tests of its
// windows: a fresh data folder and settings file, the option values with
// notifications off (no notification-area icon), the four window classes
// and the wiring of the fetch and history cycles. The test makes the main
// window; the rig ends every window and what they left.
#pragma once
#include <windows.h>

#include "app.h"
#include "fetchcycle.h"
#include "mainwin.h"
#include "options.h"
#include "optionswin.h"
#include "popup.h"
#include "promptwin.h"
#include "statswin.h"
#include "tray.h"
#include "wintempdir.h"

struct programRig {
    winTempDir td;
    programRig() {
        iniPath = td.file("Zeigwerk.ini");
        dataDir = td.path + "\\";
        opt = options{};
        opt.notifyOn = false;
        tray = trayIcon{[](DWORD, const NOTIFYICONDATAW&) { return true; }};
        registerClass(L"ZeigwerkMain", mainProc, nullptr, nullptr);
        registerClass(L"ZeigwerkPanel", panelProc, nullptr, nullptr);
        registerClass(L"ZeigwerkStats", statsProc, nullptr, nullptr);
        registerClass(L"ZeigwerkPrompt", promptProc, nullptr, nullptr);
        wireFetchCycle();
        wireHAHistory();
    }
    ~programRig() {
        optClose();
        statsClose();
        promptClose();
        DestroyWindow(hwndMain);
        MSG m;
        while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}  // the main window's PostQuitMessage
        hwndMain = nullptr;
        tray = trayIcon{};
        icons.windows.clear();
        fetchCycle.lastUsage.reset();
        localHist.clear();
    }
};
