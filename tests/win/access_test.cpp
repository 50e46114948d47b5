// What screen readers and the keyboard get of a popup: its IAccessible read
// in process and from a second process (the end-to-end probe), the default
// action and the focus running the window's own clicks, the keyboard, the
// focus cues and the WinEvents, over a window with a hand-made element list.
// Wine has no screen reader; the probe reads the tree the way one does.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "accserver.h"
#include "app.h"
#include "appicon.h"
#include "fetchcycle.h"
#include "mainwin.h"
#include "options.h"
#include "popup.h"
#include "serving.h"
#include "statswin.h"
#include "testpopup.h"
#include "testwindow.h"
#include "winstr.h"
#include "wintempdir.h"

namespace {

const wchar_t* const rigTitle = L"Zugriffsprobe";

// Child ids: 1 a card, 2 a button, 3 a switch that is on, 4 a text. The
// caption is the top 30 units; the hit function names the two controls.
std::vector<accElem> rigElems(std::string_view focus) {
    std::vector<accElem> e = {
        {accRole::progressBar, "Session (5 Std.)", "38 %", "Zurückgesetzt in 2 Std.", 0, 10, 40, 100, 30, "", 0},
        {accRole::pushButton, "Statistik", "", "", 0, 10, 80, 50, 20, "stats", 0},
        {accRole::checkBox, "Hinweise", "", "", accChecked, 70, 80, 50, 20, "notify", 0},
        {accRole::staticText, "Stand 12:00", "", "", 0, 10, 110, 100, 14, "", 0},
    };
    for (accElem& x : e)
        if (!focus.empty() && x.action == focus) x.state |= accFocused;
    return e;
}

struct accessRig {
    std::vector<std::string> clicks;
    popup p;
    HWND hwnd = nullptr;
    explicit accessRig(int dpi = 96) {
        p.hit = [](int x, int y) {
            if (y < 30) return std::string("caption");
            if (y >= 80 && y < 100) return std::string(x >= 10 && x < 60 ? "stats" : x >= 70 && x < 120 ? "notify" : "");
            return std::string();
        };
        p.paint = [](canvas&, int, int) {};
        p.handCursor = [](std::string_view) { return false; };
        p.click = [this](HWND, std::string_view id) { clicks.emplace_back(id); };
        p.access = [this] { return rigElems(p.focus); };
        registerClass(L"ZwAccessTest", testPopupProc, nullptr, nullptr);
        testPopup = &p;
        const double k = scaleOf(dpi);
        hwnd = createPopup(L"ZwAccessTest", u8(rigTitle), 0, 100, 100, S(200, k), S(150, k));
        p.dpi = dpi;  // as a WM_DPICHANGED would set it: Wine runs every monitor at one DPI
    }
    ~accessRig() {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        testPopup = nullptr;
    }
    IAccessible* object() const {
        IAccessible* a = nullptr;
        AccessibleObjectFromWindow(hwnd, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&a));
        return a;
    }
    void key(WPARAM vk) { SendMessageW(hwnd, WM_KEYDOWN, vk, 0); }
};

VARIANT child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string bstrText(IAccessible* a, long id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR b = nullptr;
    (a->*get)(child(id), &b);
    std::string s = b ? u8(b) : "";
    SysFreeString(b);
    return s;
}

long i4(IAccessible* a, long id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT v;
    VariantInit(&v);
    (a->*get)(child(id), &v);
    return v.vt == VT_I4 ? v.lVal : -1;
}

// ================================================================ the object in process

TEST(AccessServer, ChildrenDescribeTheElements) {
    accessRig g;
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr) << "WM_GETOBJECT answers OBJID_CLIENT";
    long n = 0;
    EXPECT_EQ(a->get_accChildCount(&n), S_OK);
    EXPECT_EQ(n, 4);
    const struct {
        long id, role;
        const char *name, *value, *description, *action;
        long state;
    } want[] = {
        {0, ROLE_SYSTEM_CLIENT, "Zugriffsprobe", "", "", "", STATE_SYSTEM_FOCUSABLE},
        {1, ROLE_SYSTEM_PROGRESSBAR, "Session (5 Std.)", "38 %", "Zurückgesetzt in 2 Std.", "", 0},
        {2, ROLE_SYSTEM_PUSHBUTTON, "Statistik", "", "", "Drücken", STATE_SYSTEM_FOCUSABLE},
        {3, ROLE_SYSTEM_CHECKBUTTON, "Hinweise", "", "", "Umschalten", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED},
        {4, ROLE_SYSTEM_STATICTEXT, "Stand 12:00", "", "", "", 0},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.id);
        EXPECT_EQ(i4(a, w.id, &IAccessible::get_accRole), w.role);
        EXPECT_EQ(bstrText(a, w.id, &IAccessible::get_accName), w.name);
        EXPECT_EQ(bstrText(a, w.id, &IAccessible::get_accValue), w.value);
        EXPECT_EQ(bstrText(a, w.id, &IAccessible::get_accDescription), w.description);
        EXPECT_EQ(bstrText(a, w.id, &IAccessible::get_accDefaultAction), w.action);
        EXPECT_EQ(i4(a, w.id, &IAccessible::get_accState), w.state);
    }
    BSTR b = nullptr;
    EXPECT_EQ(a->get_accName(child(5), &b), E_INVALIDARG) << "one past the last child";
    IDispatch* d = nullptr;
    EXPECT_EQ(a->get_accChild(child(2), &d), S_FALSE) << "simple elements have no object of their own";
    a->Release();
}

TEST(AccessServer, StatesFromEveryBit) {
    accessRig g;
    const struct {
        unsigned bits;
        long sys;
    } rows[] = {
        {accChecked, STATE_SYSTEM_CHECKED},   {accSelected, STATE_SYSTEM_SELECTED},
        {accFocused, STATE_SYSTEM_FOCUSED},   {accReadOnly, STATE_SYSTEM_READONLY},
        {accDisabled, STATE_SYSTEM_UNAVAILABLE},
    };
    unsigned bits = 0;
    g.p.access = [&bits] {
        return std::vector<accElem>{{accRole::text, "Token", "sk-…abcd", "", bits, 0, 40, 50, 20, "", 0}};
    };
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    for (const auto& r : rows) {
        bits = r.bits;
        EXPECT_EQ(i4(a, 1, &IAccessible::get_accState), r.sys) << "bits " << r.bits;
    }
    a->Release();
}

// At 144 DPI the window's device pixels are 1.5 layout units; the location
// is in screen pixels of the window's own DPI from its top-left corner at
// (100, 100).
TEST(AccessServer, LocationsAndHitTestsInScreenPixels) {
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const double k = scaleOf(dpi);
        auto S = [k](double v) { return ::S(v, k); };
        accessRig g(dpi);
        IAccessible* a = g.object();
        ASSERT_NE(a, nullptr);
        const auto el = rigElems("");
        for (long id = 1; id <= long(el.size()); id++) {
            const accElem& e = el[size_t(id - 1)];
            long x = 0, y = 0, w = 0, h = 0;
            EXPECT_EQ(a->accLocation(&x, &y, &w, &h, child(id)), S_OK);
            EXPECT_EQ(x, 100 + S(e.x)) << id;
            EXPECT_EQ(y, 100 + S(e.y)) << id;
            EXPECT_EQ(w, S(e.x + e.w) - S(e.x)) << id;
            EXPECT_EQ(h, S(e.y + e.h) - S(e.y)) << id;
            VARIANT v;
            EXPECT_EQ(a->accHitTest(x + w / 2, y + h / 2, &v), S_OK);
            EXPECT_EQ(v.vt, VT_I4);
            EXPECT_EQ(v.lVal, id) << "the centre of child " << id;
        }
        VARIANT v;
        EXPECT_EQ(a->accHitTest(100 + S(5), 100 + S(5), &v), S_OK);
        EXPECT_EQ(v.lVal, CHILDID_SELF) << "the caption is the window itself";
        EXPECT_EQ(a->accHitTest(50, 50, &v), S_FALSE);
        EXPECT_EQ(v.vt, VT_EMPTY) << "outside the window";
        a->Release();
    }
}

TEST(AccessServer, NavigationGoesInReadingOrder) {
    accessRig g;
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    const struct {
        long dir, from, to;  // to 0: nowhere (S_FALSE)
    } rows[] = {
        {NAVDIR_FIRSTCHILD, 0, 1}, {NAVDIR_LASTCHILD, 0, 4}, {NAVDIR_NEXT, 1, 2},
        {NAVDIR_PREVIOUS, 2, 1},   {NAVDIR_NEXT, 4, 0},      {NAVDIR_PREVIOUS, 1, 0},
    };
    for (const auto& r : rows) {
        VARIANT v;
        HRESULT hr = a->accNavigate(r.dir, child(r.from), &v);
        EXPECT_EQ(hr, r.to ? S_OK : S_FALSE) << r.dir << " from " << r.from;
        if (r.to) {
            EXPECT_EQ(v.lVal, r.to) << r.dir << " from " << r.from;
        }
    }
    a->Release();
}

TEST(AccessServer, DefaultActionAndFocusRunTheWindowsOwn) {
    accessRig g;
    ShowWindow(g.hwnd, SW_SHOW);
    SetFocus(g.hwnd);
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->accDoDefaultAction(child(2)), S_OK);
    EXPECT_EQ(a->accDoDefaultAction(child(1)), DISP_E_MEMBERNOTFOUND) << "a card does nothing";
    EXPECT_EQ(g.clicks, std::vector<std::string>{"stats"});

    VARIANT v;
    EXPECT_EQ(a->get_accFocus(&v), S_OK);
    EXPECT_EQ(v.lVal, CHILDID_SELF) << "no element has the focus yet";
    EXPECT_EQ(a->accSelect(SELFLAG_TAKEFOCUS, child(3)), S_OK);
    EXPECT_EQ(g.p.focus, "notify");
    EXPECT_EQ(a->get_accFocus(&v), S_OK);
    EXPECT_EQ(v.lVal, 3);
    EXPECT_EQ(i4(a, 3, &IAccessible::get_accState) & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(a->accSelect(SELFLAG_TAKEFOCUS, child(4)), S_FALSE) << "a text takes no focus";
    EXPECT_EQ(g.p.focus, "notify");
    a->Release();
}

// A client may keep the object after the window is gone; it must answer, not crash.
TEST(AccessServer, ObjectOutlivesItsWindow) {
    accessRig g;
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    DestroyWindow(g.hwnd);
    EXPECT_EQ(g.p.server, nullptr);
    long n = 0;
    EXPECT_EQ(a->get_accChildCount(&n), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(a->accDoDefaultAction(child(2)), CO_E_OBJNOTCONNECTED);
    EXPECT_TRUE(g.clicks.empty());
    a->Release();
}

// The press that ends the window (a close button) runs inside a call on the
// object; the call must come back without touching what was freed.
TEST(AccessServer, DefaultActionThatEndsTheWindow) {
    accessRig g;
    g.p.click = [](HWND h, std::string_view) { DestroyWindow(h); };
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->accDoDefaultAction(child(2)), S_OK);
    EXPECT_FALSE(IsWindow(g.hwnd));
    long n = 0;
    EXPECT_EQ(a->get_accChildCount(&n), CO_E_OBJNOTCONNECTED);
    a->Release();
}

// ================================================================ a second process

TEST(AccessServer, ReadFromAnotherProcess) {
    accessRig g;
    ShowWindow(g.hwnd, SW_SHOWNOACTIVATE);
    int rc = 0;
    std::string out = runServing(L"\"" + besideMe(L"zw_probe.exe") + L"\" access " + rigTitle, rc);
    EXPECT_EQ(rc, 0) << out;
    char want[512];
    std::snprintf(want, sizeof want, "%ld\tSession (5 Std.)\t38 %%\t0\n%ld\tStatistik\t\t%lx\n%ld\tHinweise\t\t%lx\n%ld\tStand 12:00\t\t0\n",
                  long(ROLE_SYSTEM_PROGRESSBAR), long(ROLE_SYSTEM_PUSHBUTTON), long(STATE_SYSTEM_FOCUSABLE),
                  long(ROLE_SYSTEM_CHECKBUTTON), long(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED),
                  long(ROLE_SYSTEM_STATICTEXT));
    std::string got = out;
    for (size_t i; (i = got.find('\r')) != std::string::npos;) got.erase(i, 1);
    EXPECT_EQ(got, want);
}

// ================================================================ keyboard, cues, events

struct winEvent {
    DWORD event;
    HWND hwnd;
    LONG object, child;
};
std::vector<winEvent> events;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD ev, HWND h, LONG obj, LONG ch, DWORD, DWORD) {
    events.push_back({ev, h, obj, ch});
}

// Out of context, as a screen reader in its own process hooks them.
struct eventHook {
    HWINEVENTHOOK h;
    explicit eventHook(DWORD first, DWORD last = 0) {
        events.clear();
        h = SetWinEventHook(first, last ? last : first, nullptr, onEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~eventHook() { UnhookWinEvent(h); }
    bool saw(HWND hwnd, LONG child) const {
        for (const winEvent& e : events)
            if (e.hwnd == hwnd && e.object == OBJID_CLIENT && e.child == child) return true;
        return false;
    }
};

// The user's "always show keyboard cues" for the length of a test; Wine's
// prefix has it on, Windows off.
struct systemCues {
    BOOL before = FALSE;
    explicit systemCues(BOOL on) {
        SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &before, 0);
        SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<void*>(intptr_t(on)), 0);
    }
    ~systemCues() { SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<void*>(intptr_t(before)), 0); }
};

TEST(AccessKeys, TabMovesTheFocusSpacePressesAndCuesShow) {
    systemCues off(FALSE);
    accessRig g;
    eventHook hook(EVENT_OBJECT_FOCUS);
    ASSERT_NE(hook.h, nullptr);
    EXPECT_FALSE(g.p.cues) << "no cues for mouse users";
    g.key(VK_SPACE);
    EXPECT_TRUE(g.clicks.empty()) << "nothing has the focus yet";
    g.key(VK_TAB);
    EXPECT_EQ(g.p.focus, "stats");
    EXPECT_TRUE(g.p.cues) << "the keyboard shows the focus";
    EXPECT_TRUE(pumpUntil(3000, [&] { return hook.saw(g.hwnd, 2); })) << "EVENT_OBJECT_FOCUS for child 2";
    g.key(VK_SPACE);
    g.key(VK_TAB);
    EXPECT_EQ(g.p.focus, "notify");
    g.key(VK_RETURN);
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"stats", "notify"}));
    EXPECT_TRUE(pumpUntil(3000, [&] { return hook.saw(g.hwnd, 3); })) << "EVENT_OBJECT_FOCUS for child 3";
    g.key(VK_TAB);
    EXPECT_EQ(g.p.focus, "stats") << "Tab wraps around";
    g.key('A');
    EXPECT_EQ(g.p.focus, "stats");
}

// Windows tells a window to show or hide its cues (the Alt key, say); a
// user who wants them always sees them from the start.
TEST(AccessKeys, CuesFollowTheUIState) {
    {
        systemCues off(FALSE);
        accessRig g;
        EXPECT_FALSE(g.p.cues);
        SendMessageW(g.hwnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
        EXPECT_FALSE(g.p.cues) << "access keys are not the focus";
        SendMessageW(g.hwnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
        EXPECT_TRUE(g.p.cues);
        SendMessageW(g.hwnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
        EXPECT_FALSE(g.p.cues);
    }
    systemCues on(TRUE);
    accessRig g;
    EXPECT_TRUE(g.p.cues);
}

TEST(AccessKeys, AWindowWithoutElementsLeavesKeysAlone) {
    accessRig g;
    g.p.access = nullptr;
    g.key(VK_TAB);
    EXPECT_EQ(g.p.focus, "");
    IAccessible* a = g.object();
    if (a) {  // the system's stand-in, not ours
        EXPECT_EQ(g.p.server, nullptr);
        a->Release();
    }
}

TEST(AccessEvents, TitleChangeAnnouncedOnce) {
    HWND w = testWindow(L"ZwAccessTitle", 100, 100);
    ASSERT_NE(w, nullptr);
    appIcons icons;
    usage u;
    u.session.pct = 37.5, u.week.pct = 12.4;
    eventHook hook(EVENT_OBJECT_NAMECHANGE);
    auto count = [&] {
        pumpUntil(300, [] { return false; });  // out-of-context events come as messages
        size_t n = 0;
        for (const winEvent& e : events) n += e.hwnd == w && e.object == OBJID_CLIENT && e.child == CHILDID_SELF;
        return n;
    };
    updateIcon(icons, w, {&u, false, iconSession, true}, 96);
    EXPECT_EQ(count(), 1u);
    updateIcon(icons, w, {&u, false, iconSession, true}, 96);
    EXPECT_EQ(count(), 1u) << "the same title again is no news";
    u.session.pct = 40;
    updateIcon(icons, w, {&u, false, iconSession, true}, 96);
    EXPECT_EQ(count(), 2u);
    detachIcons(icons, w);
    DestroyWindow(w);
}

// Out of context, so the events arrive in the order they were fired.
TEST(AccessEvents, ChangesAnnounced) {
    HWND w = testWindow(L"ZwAccessAnnounce", 100, 100);
    ASSERT_NE(w, nullptr);
    auto card = [](const char* name, const char* value) {
        return accElem{accRole::progressBar, name, value, "", 0, 0, 0, 10, 10, "", 0};
    };
    auto text = [](const char* name) { return accElem{accRole::staticText, name, "", "", 0, 0, 0, 10, 10, "", 0}; };
    const std::vector<accElem> before = {card("Session (5 Std.)", "38 %"), card("Opus", "10 %"), text("Stand 12:00")};
    using ev = std::pair<DWORD, LONG>;
    const struct {
        const char* what;
        std::vector<accElem> now;
        std::vector<ev> want;
    } rows[] = {
        {"nothing changed", before, {}},
        {"a value and a text",
         {card("Session (5 Std.)", "39 %"), card("Opus", "10 %"), text("Stand 12:05")},
         {{EVENT_OBJECT_VALUECHANGE, 1}, {EVENT_OBJECT_NAMECHANGE, 3}}},
        {"a new card", {card("Session (5 Std.)", "38 %"), card("Opus", "10 %"), card("Sonnet", "2 %"), text("x")},
         {{EVENT_OBJECT_REORDER, CHILDID_SELF}}},
    };
    for (const auto& r : rows) {
        {
            eventHook hook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE);
            accAnnounce(w, before, r.now);
            pumpUntil(300, [] { return false; });
        }
        std::vector<ev> got;
        for (const winEvent& e : events)
            if (e.hwnd == w && e.object == OBJID_CLIENT) got.emplace_back(e.event, e.child);
        EXPECT_EQ(got, r.want) << r.what;
    }
    DestroyWindow(w);
}

// Closing the active popup hands the keyboard back to the main window; a
// popup closed in the background takes nothing from the active window.
TEST(AccessKeys, EndingTheActivePopupActivatesTheMainWindow) {
    HWND main = testWindow(L"ZwAccessEnd", 100, 100), popup1 = testWindow(L"ZwAccessEnd", 100, 100),
         other = testWindow(L"ZwAccessEnd", 100, 100);
    for (HWND w : {main, other, popup1}) {  // other lies between the popup and the main window
        ShowWindow(w, SW_SHOW);
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    SetForegroundWindow(popup1);
    ASSERT_EQ(GetForegroundWindow(), popup1);
    endPopup(popup1, main);
    EXPECT_FALSE(IsWindow(popup1));
    EXPECT_EQ(GetForegroundWindow(), main);

    HWND popup2 = testWindow(L"ZwAccessEnd", 100, 100);
    ShowWindow(popup2, SW_SHOWNOACTIVATE);
    SetForegroundWindow(other);
    endPopup(popup2, main);
    EXPECT_EQ(GetForegroundWindow(), other);
    DestroyWindow(main);
    DestroyWindow(other);
}

// A high-contrast theme switched on or off reaches every top-level window
// as these messages; each must paint again with the new colours.
TEST(AccessColours, SystemColourChangesRepaint) {
    accessRig g;
    ShowWindow(g.hwnd, SW_SHOWNOACTIVATE);
    for (UINT msg : {UINT(WM_SETTINGCHANGE), UINT(WM_SYSCOLORCHANGE), UINT(WM_THEMECHANGED)}) {
        ValidateRect(g.hwnd, nullptr);
        ASSERT_FALSE(GetUpdateRect(g.hwnd, nullptr, FALSE));
        SendMessageW(g.hwnd, msg, 0, 0);
        EXPECT_TRUE(GetUpdateRect(g.hwnd, nullptr, FALSE)) << "message " << msg;
    }
}

// ================================================================ the main window

long childNamed(IAccessible* a, std::string_view name) {
    long n = 0;
    a->get_accChildCount(&n);
    for (long id = 1; id <= n; id++)
        if (bstrText(a, id, &IAccessible::get_accName) == name) return id;
    return 0;
}

// The main window as the program runs it: a fetch that changes a card's
// value is announced for that card only, and a screen reader's press on
// "Statistik" opens the statistics window as a click does.
TEST(AccessMain, ValuesAnnouncedAndStatistikOpensTheStatistics) {
    winTempDir td;
    iniPath = td.file("Zeigwerk.ini");
    dataDir = td.path + "\\";
    opt = options{};
    opt.notifyOn = false;
    opt.compactOpt = false;  // the large layout, whose cards carry the full labels
    registerClass(L"ZeigwerkMain", mainProc, nullptr, nullptr);
    registerClass(L"ZeigwerkStats", statsProc, nullptr, nullptr);
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    ASSERT_NE(hwndMain, nullptr);
    wireFetchCycle();
    wireHAHistory();
    IAccessible* a = nullptr;
    AccessibleObjectFromWindow(hwndMain, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&a));
    ASSERT_NE(a, nullptr);

    auto rec = [](double sess) {
        auto u = std::make_shared<usage>();
        u->session = {"five_hour", "Session (5 Std.)", sess, addSeconds(nowLocal(), 3600), true};
        u->week = {"seven_day", "Woche (alle Modelle)", 12, addSeconds(nowLocal(), 86400), true};
        return u;
    };
    eventHook hook(EVENT_OBJECT_VALUECHANGE);
    auto changed = [&](std::shared_ptr<usage> u) {  // the names of the cards announced by one fetch
        events.clear();
        std::shared_ptr<const usage> before = fetchCycle.lastUsage;
        fetchCycle.lastUsage = u;
        fetchCycle.host.applied(u.get(), {}, before.get());
        pumpUntil(500, [] { return false; });
        std::vector<std::string> names;
        for (const winEvent& e : events)
            if (e.hwnd == hwndMain && e.object == OBJID_CLIENT) names.push_back(bstrText(a, e.child, &IAccessible::get_accName));
        return names;
    };
    const long session = [&] {
        changed(rec(37.5));
        return childNamed(a, "Session (5 Std.)");
    }();
    ASSERT_NE(session, 0);
    EXPECT_EQ(bstrText(a, session, &IAccessible::get_accValue), "38 %");
    EXPECT_EQ(changed(rec(37.5)), std::vector<std::string>{}) << "the same numbers again";
    EXPECT_EQ(changed(rec(41)), std::vector<std::string>{"Session (5 Std.)"});

    const long stats = childNamed(a, "Statistik");
    ASSERT_NE(stats, 0);
    EXPECT_EQ(a->accDoDefaultAction(child(stats)), S_OK);
    EXPECT_NE(statsHwnd, nullptr) << "the statistics window is open";
    statsClose();
    a->Release();

    DestroyWindow(hwndMain);
    MSG m;
    while (PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}  // the window's PostQuitMessage
    hwndMain = nullptr;
    fetchCycle.lastUsage.reset();
}

}  // namespace
