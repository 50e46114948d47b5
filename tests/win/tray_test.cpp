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
    std::vector<shellCall> calls;
    bool accept = true;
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

TEST(Tray, WhichMessagesAreClicks) {
    const struct {
        LPARAM lp;
        bool click;
    } rows[] = {{WM_LBUTTONUP, true},      {NIN_BALLOONUSERCLICK, true}, {WM_LBUTTONDOWN, false},
                {WM_MOUSEMOVE, false},     {WM_RBUTTONUP, false},        {NIN_BALLOONSHOW, false},
                {NIN_BALLOONTIMEOUT, false}};
    for (const auto& r : rows) EXPECT_EQ(trayClicked(r.lp), r.click) << r.lp;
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

    const size_t n = log.calls.size();
    DestroyWindow(hwndMain);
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
