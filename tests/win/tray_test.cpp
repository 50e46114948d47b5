// The notification-area icon: the calls it makes through its seam on its
// own and as the main window drives it (added at start, changed with the
// gauge, a balloon per note, added again after a shell restart, removed
// with the window or when notifications are switched off), a click bringing
// the window up, and real Shell_NotifyIconW calls under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app.h"
#include "appicon.h"
#include "fetchcycle.h"
#include "ini.h"
#include "mainwin.h"
#include "options.h"
#include "popup.h"
#include "testwindow.h"
#include "textstyle.h"
#include "tray.h"
#include "winstr.h"
#include "wintempdir.h"

namespace {

// One Shell_NotifyIconW call as the shell would see it.
struct shellCall {
    DWORD msg;
    UINT flags;
    HWND hwnd;
    HICON icon;
    std::string tip, title, info;
};

struct shellLog {
    std::vector<shellCall> calls;  // all but the version requests
    std::vector<DWORD> order;      // every call's message, those too
    bool accept = true;
    bool takesV4 = true;  // Wine's shell refuses NIM_SETVERSION
    trayShellFn fn() {
        return [this](DWORD msg, const NOTIFYICONDATAW& d) {
            EXPECT_EQ(d.cbSize, sizeof d);
            EXPECT_EQ(d.uID, 1u);
            if (d.uFlags & NIF_MESSAGE) {
                EXPECT_EQ(d.uCallbackMessage, msgTray);
            }
            if (d.uFlags & NIF_INFO) {
                EXPECT_EQ(d.dwInfoFlags, DWORD(NIIF_INFO));
            }
            order.push_back(msg);
            if (msg == NIM_SETVERSION) {
                EXPECT_EQ(d.uVersion, UINT(NOTIFYICON_VERSION_4));
                return accept && takesV4;
            }
            calls.push_back({msg, d.uFlags, d.hWnd, d.hIcon, u8(d.szTip), u8(d.szInfoTitle), u8(d.szInfo)});
            return accept;
        };
    }
    // "add", "modify", "note" (a modify with NIF_INFO) or "delete", in order.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const shellCall& c : calls)
            out.push_back(c.msg == NIM_ADD      ? "add"
                          : c.msg == NIM_DELETE ? "delete"
                          : c.flags & NIF_INFO  ? "note"
                                                : "modify");
        return out;
    }
};

using kinds = std::vector<std::string>;

HWND plainWindow() { return testWindow(L"ZwTrayTest", 10, 10); }

TEST(Tray, AddModifyNoteAndDeleteThroughTheSeam) {
    shellLog log;
    trayIcon t{log.fn()};
    HWND w = plainWindow();
    ASSERT_NE(w, nullptr);
    HICON a = makeIcon(16, iconSession, true, 40, 10), b = makeIcon(16, iconSession, true, 82, 12);
    trayNote(t, "vorher");  // no icon yet: nowhere to show it
    trayShow(t, w, a, "Claude 40 %");
    trayShow(t, w, b, "Claude 82 %");
    trayNote(t, "Session bei 82 %");
    trayLost(t);  // "TaskbarCreated"
    trayShow(t, w, b, "Claude 82 %");
    trayHide(t);
    trayHide(t);
    trayNote(t, "danach");
    EXPECT_EQ(log.kinds(), (kinds{"add", "modify", "note", "add", "delete"}));
    ASSERT_EQ(log.calls.size(), 5u);
    const shellCall& add = log.calls[0];
    EXPECT_EQ(add.flags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(add.hwnd, w);
    EXPECT_EQ(add.icon, a);
    EXPECT_EQ(add.tip, "Claude 40 %");
    EXPECT_EQ(log.calls[1].icon, b);
    EXPECT_EQ(log.calls[1].tip, "Claude 82 %");
    const shellCall& note = log.calls[2];
    EXPECT_EQ(note.flags, UINT(NIF_INFO)) << "a balloon leaves picture and tip alone";
    EXPECT_EQ(note.title, "Zeigwerk");
    EXPECT_EQ(note.info, "Session bei 82 %");
    EXPECT_EQ(log.calls[4].hwnd, w);
    EXPECT_EQ(t.hwnd, nullptr);
    // A named profile's balloons say which profile they come from.
    t.title = "Zeigwerk \u00b7 Arbeit";
    trayShow(t, w, a, "Claude 40 % \u00b7 Arbeit");
    trayNote(t, "Session bei 82 %");
    EXPECT_EQ(log.calls.back().title, "Zeigwerk \u00b7 Arbeit");
    trayHide(t);
    DestroyIcon(a);
    DestroyIcon(b);
    DestroyWindow(w);
}

// Autostart before the shell runs: the add is refused and tried again with
// the next update; until then notes and removal call nothing.
TEST(Tray, RefusedAddIsTriedAgain) {
    shellLog log;
    log.accept = false;
    trayIcon t{log.fn()};
    HWND w = plainWindow();
    ASSERT_NE(w, nullptr);
    trayShow(t, w, nullptr, "Zeigwerk");
    trayNote(t, "x");
    trayHide(t);
    log.accept = true;
    trayShow(t, w, nullptr, "Zeigwerk");
    trayShow(t, w, nullptr, "Zeigwerk");
    EXPECT_EQ(log.kinds(), (kinds{"add", "add", "modify"}));
    DestroyWindow(w);
}

// Tip (128) and balloon text (256) are cut to their fields, ended, and
// never inside a character that needs two UTF-16 units.
TEST(Tray, LongTextsAreCutWhole) {
    shellLog log;
    trayIcon t{log.fn()};
    HWND w = plainWindow();
    ASSERT_NE(w, nullptr);
    const std::string face = "\xF0\x9F\x98\x80";  // two UTF-16 units
    trayShow(t, w, nullptr, std::string(126, 'a') + face + "b");
    trayNote(t, std::string(300, 'n'));
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].tip, std::string(126, 'a'));
    EXPECT_EQ(log.calls[1].info, std::string(255, 'n'));
    DestroyWindow(w);
}

// Every add asks for version 4 again, since the shell forgets it with the
// icon; the answer decides how its messages are read.
TEST(Tray, EachAddAsksForVersion4) {
    shellLog log;
    trayIcon t{log.fn()};
    HWND w = plainWindow();
    ASSERT_NE(w, nullptr);
    trayShow(t, w, nullptr, "Zeigwerk");
    EXPECT_TRUE(t.v4);
    trayShow(t, w, nullptr, "Zeigwerk");
    trayLost(t);
    log.takesV4 = false;
    trayShow(t, w, nullptr, "Zeigwerk");
    EXPECT_FALSE(t.v4);
    EXPECT_EQ(log.order, (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION, NIM_MODIFY, NIM_ADD, NIM_SETVERSION}));
    DestroyWindow(w);
}

// What each message asks for, in both forms: version 4 packs the event into
// LOWORD(lParam) (the icon's id above it) and the anchor into wParam, and
// sends the raw mouse messages besides, which must not act twice.
TEST(Tray, WhatEachMessageAsksFor) {
    constexpr LPARAM id = LPARAM(1) << 16;
    const WPARAM anchor = MAKEWPARAM(1200, 790);
    const struct {
        bool v4;
        LPARAM lp;
        trayAsk ask;
    } rows[] = {
        {false, WM_LBUTTONUP, trayAsk::show},          {false, NIN_BALLOONUSERCLICK, trayAsk::show},
        {false, WM_RBUTTONUP, trayAsk::menu},          {false, WM_CONTEXTMENU, trayAsk::menu},
        {false, WM_LBUTTONDOWN, trayAsk::nothing},     {false, WM_MOUSEMOVE, trayAsk::nothing},
        {false, WM_RBUTTONDOWN, trayAsk::nothing},     {false, NIN_BALLOONSHOW, trayAsk::nothing},
        {false, NIN_BALLOONTIMEOUT, trayAsk::nothing}, {true, id | NIN_SELECT, trayAsk::show},
        {true, id | NIN_KEYSELECT, trayAsk::show},     {true, id | NIN_BALLOONUSERCLICK, trayAsk::show},
        {true, id | WM_CONTEXTMENU, trayAsk::menu},    {true, id | WM_LBUTTONUP, trayAsk::nothing},
        {true, id | WM_RBUTTONUP, trayAsk::nothing},   {true, id | WM_MOUSEMOVE, trayAsk::nothing},
        {true, id | NIN_BALLOONHIDE, trayAsk::nothing},
    };
    for (const auto& r : rows) {
        trayIcon t;
        t.v4 = r.v4;
        POINT at{-1, -1};
        EXPECT_EQ(trayAskOf(t, r.v4 ? anchor : 1, r.lp, at), r.ask) << r.v4 << " " << std::hex << r.lp;
        if (r.v4 && r.ask == trayAsk::menu) {
            EXPECT_EQ(at.x, 1200);
            EXPECT_EQ(at.y, 790) << "the shell's anchor, which the keyboard's menu key also gives";
        }
    }
}

// The menu as Windows gets it, and what each choice runs; a dismissed menu
// runs nothing.
std::vector<std::string> menuTexts(HMENU m) {
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        wchar_t buf[64] = {};
        GetMenuStringW(m, UINT(i), buf, 64, MF_BYPOSITION);
        out.push_back(u8(buf));
    }
    return out;
}

TEST(Tray, MenuItemsAndChoices) {
    HWND w = plainWindow();
    ASSERT_NE(w, nullptr);
    std::vector<std::string> texts;
    UINT defaultId = 0;
    for (UINT pick = 0; pick <= 7; ++pick) {
        const std::string action = trayMenu(w, POINT{100, 100}, [&](HMENU m, HWND owner, POINT at) {
            EXPECT_EQ(owner, w);
            EXPECT_EQ(at.x, 100);
            texts = menuTexts(m);
            defaultId = GetMenuDefaultItem(m, FALSE, 0);
            return pick;
        });
        static const char* const expected[] = {"", "show", "refresh", "stats", "opt", "newprofile", "close", ""};
        EXPECT_EQ(action, expected[pick]) << pick;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Anzeigen", "Aktualisieren", "Statistik", "Optionen",
                                               "Neues Profil \u2026", "Beenden"}));
    EXPECT_EQ(defaultId, 1u) << "\"Anzeigen\" in bold, as a click on the icon does it";
    // In English the same items, each in its own words.
    {
        scopedStyle en(enUS);
        EXPECT_EQ(trayMenu(w, POINT{100, 100}, [&](HMENU m, HWND, POINT) {
                      texts = menuTexts(m);
                      return 6u;
                  }),
                  "close");
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Show", "Refresh", "Statistics", "Options", "New profile \u2026", "Quit"}));
    DestroyWindow(w);
}

// The main window as the program runs it: its procedure, the icon update
// after each fetch, the notifications' hook of the fetch cycle, the shell's
// restart message, a click on the icon and the window's end.
TEST(Tray, MainWindowKeepsTheIconThroughItsLife) {
    winTempDir td;
    iniPath = td.file("Zeigwerk.ini");
    dataDir = td.path + "\\";
    opt = options{};
    shellLog log;
    tray = trayIcon{log.fn()};
    msgShellRestarted = RegisterWindowMessageW(L"TaskbarCreated");
    registerClass(L"ZeigwerkMain", mainProc, nullptr, nullptr);
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 200, 200);
    ASSERT_NE(hwndMain, nullptr);
    wireFetchCycle();

    updateMainIcon();  // start-up
    ASSERT_EQ(log.kinds(), kinds{"add"});
    EXPECT_EQ(log.calls[0].icon, icons.small);
    EXPECT_EQ(log.calls[0].tip, "Zeigwerk");

    auto rec = [](double sess) {
        auto u = std::make_shared<usage>();
        u->session = {"five_hour", "Session", sess, addSeconds(nowLocal(), 3600), true};
        u->week.pct = 12;
        return u;
    };
    auto before = rec(70), now = rec(82);
    fetchCycle.lastUsage = now;
    fetchCycle.host.applied(now.get(), {}, before.get());  // what applyFetch calls, then the icon
    updateMainIcon();
    ASSERT_EQ(log.kinds(), (kinds{"add", "note", "modify"}));
    EXPECT_EQ(log.calls[1].info.rfind("Session bei 82 %", 0), 0u) << log.calls[1].info;
    EXPECT_EQ(log.calls[2].icon, icons.small) << "the new gauge";
    EXPECT_EQ(log.calls[2].tip, "Claude 82 % \u00B7 Woche 12 %");
    EXPECT_NE(iniRead(iniPath, "Gemeldet", "Session", ""), "") << "announced, so no repeat after a restart";
    fetchCycle.host.applied(now.get(), {}, now.get());
    EXPECT_EQ(log.calls.size(), 3u) << "the same threshold again says nothing";

    SendMessageW(hwndMain, msgShellRestarted, 0, 0);
    EXPECT_EQ(log.kinds().back(), "add");

    opt.notifyOn = false;  // switched off in the options panel, whose save updates the icon
    updateMainIcon();
    EXPECT_EQ(log.kinds().back(), "delete");
    fetchCycle.host.applied(rec(96).get(), {}, now.get());
    updateMainIcon();
    EXPECT_EQ(log.kinds().back(), "delete") << "no icon, no balloon while off";
    opt.notifyOn = true;
    updateMainIcon();
    EXPECT_EQ(log.kinds().back(), "add");

    ShowWindow(hwndMain, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(hwndMain));
    SendMessageW(hwndMain, msgTray, 0, WM_MOUSEMOVE);
    EXPECT_TRUE(IsIconic(hwndMain));
    SendMessageW(hwndMain, msgTray, 0, NIN_BALLOONUSERCLICK);
    EXPECT_FALSE(IsIconic(hwndMain)) << "a click on the balloon brings the window up";

    // The real menu, chosen by keys as a user would: Escape leaves it and
    // runs nothing; Up (from no item to the last one) and Enter end the
    // program as the close button does.
    static std::vector<WPARAM> keys;
    static bool menuSeen;
    auto openMenu = [](std::vector<WPARAM> k) {
        keys = std::move(k);
        menuSeen = false;
        SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR t, DWORD) {
            HWND m = FindWindowW(L"#32768", nullptr);
            if (!m || !IsWindowVisible(m)) return;
            menuSeen = true;
            KillTimer(nullptr, t);
            for (WPARAM k : keys) {
                PostMessageW(m, WM_KEYDOWN, k, 1);
                PostMessageW(m, WM_KEYUP, k, 0xC0000001);
            }
        });
        SendMessageW(hwndMain, msgTray, MAKEWPARAM(150, 150), (LPARAM(1) << 16) | WM_CONTEXTMENU);
    };
    openMenu({VK_ESCAPE});
    EXPECT_TRUE(menuSeen) << "a right click opens the menu";
    ASSERT_TRUE(IsWindow(hwndMain)) << "a dismissed menu runs nothing";
    const size_t n = log.calls.size();
    openMenu({VK_UP, VK_RETURN});
    EXPECT_TRUE(menuSeen);
    EXPECT_FALSE(IsWindow(hwndMain)) << "\"Beenden\" ends the program";
    EXPECT_NE(iniRead(iniPath, "Fenster", "X", ""), "") << "and keeps its place, as the close button does";
    ASSERT_EQ(log.calls.size(), n + 1);
    EXPECT_EQ(log.kinds().back(), "delete");
    EXPECT_EQ(log.calls.back().hwnd, hwndMain);
    MSG m;
    while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}  // the window's PostQuitMessage

    hwndMain = nullptr;
    fetchCycle.lastUsage.reset();
    tray = trayIcon{};
    icons.windows.clear();
}

// The real shell call under Wine: whatever it answers, adding, a balloon
// and removing must neither crash nor leave the record claiming an icon.
TEST(Tray, RealShellCalls) {
    std::vector<bool> answers;
    trayIcon t{[&](DWORD msg, const NOTIFYICONDATAW& d) {
        answers.push_back(shellNotify(msg, d));
        return answers.back();
    }};
    HWND w = plainWindow();
    HICON i = makeIcon(16, iconSession, true, 50, 20);
    trayShow(t, w, i, "Zeigwerk");
    DestroyIcon(i);  // the shell keeps its own copy
    trayNote(t, "Session bei 82 %");
    trayHide(t);
    EXPECT_EQ(t.hwnd, nullptr);
    EXPECT_FALSE(answers.empty());
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = w;
    d.uID = 1;
    shellNotify(NIM_DELETE, d);  // a delete of an icon that is not there is answered, not fatal
    DestroyWindow(w);
}

}  // namespace
