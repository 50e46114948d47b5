// What screen readers and the keyboard get of a popup: its IAccessible tree
// read in process and from a second process (the end-to-end probe for the
// window's own children, the tree reader for the whole tree), the default
// action and the focus running the window's own clicks, the keyboard, the
// focus cues and the WinEvents; first over a window with a hand-made
// scene, then over the program's own windows. Wine has no screen reader;
// the readers read the tree the way one does.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "accserver.h"
#include "app.h"
#include "appicon.h"
#include "clipboard.h"
#include "fetchcycle.h"
#include "history.h"
#include "ini.h"
#include "lang.h"
#include "mainwin.h"
#include "options.h"
#include "optionswin.h"
#include "popup.h"
#include "serving.h"
#include "statswin.h"
#include "statswindow.h"
#include "textstyle.h"
#include "testpopup.h"
#include "testwindow.h"
#include "tray.h"
#include "uiaserver.h"
#include "programrig.h"
#include "render.h"
#include "winstr.h"

namespace {

const wchar_t* const rigTitle = L"Zugriffsprobe";

// Child ids of the client object: 1 a card, 2 a button, 3 a switch, 4 a
// text, 5 a choice whose members are two options, the second chosen. The
// caption is the top 30 units.
scene rigScene(bool notifyOn) {
    scene s{200, 170, {}};
    elem card = element("card", accRole::progressBar, "Session (5 Std.)", {10, 40, 100, 30});
    card.value = "38 %";
    card.description = "Zurückgesetzt in 2 Std.";
    s.elems.push_back(card);
    s.elems.push_back(element("stats", accRole::pushButton, "Statistik", {10, 80, 50, 20}, "stats"));
    s.elems.push_back(element("notify", accRole::checkBox, "Hinweise", {70, 80, 50, 20}, "notify"));
    if (notifyOn) s.elems.back().state = accChecked;
    s.elems.push_back(element("status", accRole::staticText, "Stand 12:00", {10, 110, 100, 14}));
    s.elems.push_back(element("choice", accRole::grouping, "Abruf alle", {10, 130, 180, 30}));
    for (int i = 0; i < 2; ++i) {
        const std::string id = "seg" + std::to_string(i);
        s.elems.push_back(element(id, accRole::radioButton, i ? "5 Min" : "2 Min", {20 + 90 * i, 135, 80, 20}, id));
        s.elems.back().parent = "choice";
        if (i == 1) s.elems.back().state = accChecked | accSelected;
    }
    return s;
}

struct accessRig {
    std::vector<std::string> clicks;
    bool notifyOn = true;
    popup p;
    HWND hwnd = nullptr;
    explicit accessRig(int dpi = 96) {
        p.build = [this] {
            scene s = rigScene(notifyOn);
            sceneMark(s, p.hover, p.focus, p.tip, p.cues);
            return s;
        };
        p.click = [this](HWND, std::string_view id) {
            clicks.emplace_back(id);
            if (id == "notify") notifyOn = !notifyOn;
        };
        registerClass(L"ZwAccessTest", testPopupProc, nullptr, nullptr);
        testPopup = &p;
        const double k = scaleOf(dpi);
        hwnd = createPopup(L"ZwAccessTest", u8(rigTitle), 0, 100, 100, S(200, k), S(170, k));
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

// The object a VARIANT holds, as IAccessible (the caller releases it).
IAccessible* objectIn(VARIANT& v) {
    IAccessible* a = nullptr;
    if (v.vt == VT_DISPATCH && v.pdispVal)
        v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&a));
    VariantClear(&v);
    return a;
}

IAccessible* childObject(IAccessible* a, long id) {
    IDispatch* d = nullptr;
    if (a->get_accChild(child(id), &d) != S_OK || !d) return nullptr;
    IAccessible* out = nullptr;
    d->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&out));
    d->Release();
    return out;
}

void pump(DWORD ms) { pumpUntil(ms, [] { return false; }); }

// The whole tree of the window with that title, as the tree reader prints it.
std::string treeOf(const wchar_t* title, int& rc) {
    return runServing(L"\"" + besideMe(L"zw_treereader.exe") + L"\" \"" + title + L"\"", rc);
}

// ================================================================ the object in process

TEST(AccessServer, ChildrenDescribeTheElements) {
    accessRig g;
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr) << "WM_GETOBJECT answers OBJID_CLIENT";
    long n = 0;
    EXPECT_EQ(a->get_accChildCount(&n), S_OK);
    EXPECT_EQ(n, 5);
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
        {5, ROLE_SYSTEM_GROUPING, "Abruf alle", "", "", "", 0},
        // Elements by their negative number, as WinEvents name them: the
        // seventh element the window's scenes held.
        {-7, ROLE_SYSTEM_RADIOBUTTON, "5 Min", "", "", "Auswählen",
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_SELECTED},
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
    EXPECT_EQ(a->get_accName(child(6), &b), E_INVALIDARG) << "one past the last child";
    EXPECT_EQ(a->get_accName(child(-8), &b), E_INVALIDARG) << "one past the last number";
    IDispatch* d = nullptr;
    EXPECT_EQ(a->get_accChild(child(2), &d), S_FALSE) << "simple elements have no object of their own";
    a->Release();
}

// In English the presses are named as Windows' own controls name them there.
TEST(AccessServer, DefaultActionsInEnglish) {
    accessRig g;
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    {
        scopedStyle en(enUS);
        EXPECT_EQ(bstrText(a, 2, &IAccessible::get_accDefaultAction), "Press");
        EXPECT_EQ(bstrText(a, 3, &IAccessible::get_accDefaultAction), "Toggle");
        EXPECT_EQ(bstrText(a, -7, &IAccessible::get_accDefaultAction), "Select");
        EXPECT_EQ(bstrText(a, 1, &IAccessible::get_accDefaultAction), "") << "no action, no name";
    }
    a->Release();
}

// A group is an object of its own: its members count from 1 inside it, and
// its parent is the client object.
TEST(AccessServer, GroupsAreObjectsWithTheirMembers) {
    accessRig g;
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    IAccessible* choice = childObject(a, 5);
    ASSERT_NE(choice, nullptr) << "the choice has an object";
    EXPECT_EQ(bstrText(choice, CHILDID_SELF, &IAccessible::get_accName), "Abruf alle");
    EXPECT_EQ(i4(choice, CHILDID_SELF, &IAccessible::get_accRole), ROLE_SYSTEM_GROUPING);
    long n = 0;
    EXPECT_EQ(choice->get_accChildCount(&n), S_OK);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(bstrText(choice, 1, &IAccessible::get_accName), "2 Min");
    EXPECT_EQ(i4(choice, 1, &IAccessible::get_accState) & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(i4(choice, 2, &IAccessible::get_accState) & STATE_SYSTEM_CHECKED, STATE_SYSTEM_CHECKED);
    VARIANT sel;
    EXPECT_EQ(choice->get_accSelection(&sel), S_OK);
    EXPECT_EQ(sel.lVal, 2) << "the chosen option";
    IDispatch* up = nullptr;
    ASSERT_EQ(choice->get_accParent(&up), S_OK);
    IAccessible* parent = nullptr;
    up->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&parent));
    up->Release();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(i4(parent, CHILDID_SELF, &IAccessible::get_accRole), ROLE_SYSTEM_CLIENT);
    IAccessible* again = childObject(a, 5);
    EXPECT_EQ(again, choice) << "one object per group";
    again->Release();
    parent->Release();
    choice->Release();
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
        {accDisabled, STATE_SYSTEM_UNAVAILABLE}, {stHot | stTip, 0},
    };
    unsigned bits = 0;
    g.p.build = [&bits] {
        scene s{200, 170, {element("t", accRole::text, "Token", {0, 40, 50, 20})}};
        s.elems[0].value = "sk-…abcd";
        s.elems[0].state = bits;
        return s;
    };
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    for (const auto& r : rows) {
        bits = r.bits;
        invalidate(g.hwnd);  // a new snapshot
        EXPECT_EQ(i4(a, 1, &IAccessible::get_accState), r.sys) << "bits " << r.bits;
    }
    a->Release();
}

// At 144 DPI the window's device pixels are 1.5 layout units; the location
// is in screen pixels of the window's own DPI from its top-left corner at
// (100, 100). A point over a group's member answers the group, and the
// group the member.
TEST(AccessServer, LocationsAndHitTestsInScreenPixels) {
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const double k = scaleOf(dpi);
        auto S = [k](double v) { return ::S(v, k); };
        accessRig g(dpi);
        IAccessible* a = g.object();
        ASSERT_NE(a, nullptr);
        const scene s = rigScene(true);
        for (long id = 1; id <= 5; id++) {
            const area& e = s.elems[size_t(membersOf(s, "")[size_t(id - 1)])].box;
            long x = 0, y = 0, w = 0, h = 0;
            EXPECT_EQ(a->accLocation(&x, &y, &w, &h, child(id)), S_OK);
            EXPECT_EQ(x, 100 + S(e.x)) << id;
            EXPECT_EQ(y, 100 + S(e.y)) << id;
            EXPECT_EQ(w, S(e.x + e.w) - S(e.x)) << id;
            EXPECT_EQ(h, S(e.y + e.h) - S(e.y)) << id;
            VARIANT v;
            EXPECT_EQ(a->accHitTest(x + w / 2, y + h / 2, &v), S_OK);
            if (id < 5) {
                EXPECT_EQ(v.vt, VT_I4);
                EXPECT_EQ(v.lVal, id) << "the centre of child " << id;
            } else {
                EXPECT_EQ(v.vt, VT_DISPATCH) << "the group's object";
                VariantClear(&v);
            }
        }
        // The option "5 Min" at (110, 135) 80 x 20.
        VARIANT v;
        ASSERT_EQ(a->accHitTest(100 + S(150), 100 + S(145), &v), S_OK);
        IAccessible* choice = objectIn(v);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->accHitTest(100 + S(150), 100 + S(145), &v), S_OK);
        EXPECT_EQ(v.vt, VT_I4);
        EXPECT_EQ(v.lVal, 2);
        EXPECT_EQ(choice->accHitTest(100 + S(15), 100 + S(155), &v), S_OK);
        EXPECT_EQ(v.lVal, CHILDID_SELF) << "the group between its options";
        EXPECT_EQ(choice->accHitTest(100 + S(150), 100 + S(90), &v), S_FALSE) << "outside the group";
        choice->Release();
        EXPECT_EQ(a->accHitTest(100 + S(5), 100 + S(5), &v), S_OK);
        EXPECT_EQ(v.lVal, CHILDID_SELF) << "the caption is the window itself";
        EXPECT_EQ(a->accHitTest(50, 50, &v), S_FALSE);
        EXPECT_EQ(v.vt, VT_EMPTY) << "outside the window";
        a->Release();
    }
}

TEST(AccessServer, NavigationFollowsTheTree) {
    accessRig g;
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    const struct {
        long dir, from, to;  // to 0: nowhere (S_FALSE); -1: the group's object
    } rows[] = {
        {NAVDIR_FIRSTCHILD, 0, 1}, {NAVDIR_LASTCHILD, 0, -1}, {NAVDIR_NEXT, 1, 2}, {NAVDIR_PREVIOUS, 2, 1},
        {NAVDIR_NEXT, 4, -1},      {NAVDIR_NEXT, 5, 0},       {NAVDIR_PREVIOUS, 1, 0}, {NAVDIR_DOWN, 3, 4},
    };
    for (const auto& r : rows) {
        VARIANT v;
        HRESULT hr = a->accNavigate(r.dir, child(r.from), &v);
        EXPECT_EQ(hr, r.to ? S_OK : S_FALSE) << r.dir << " from " << r.from;
        if (r.to > 0) {
            EXPECT_EQ(v.vt, VT_I4);
            EXPECT_EQ(v.lVal, r.to) << r.dir << " from " << r.from;
        } else if (r.to < 0) {
            IAccessible* o = objectIn(v);
            ASSERT_NE(o, nullptr) << r.dir << " from " << r.from;
            EXPECT_EQ(bstrText(o, CHILDID_SELF, &IAccessible::get_accName), "Abruf alle");
            o->Release();
        }
    }
    // Inside the group, and from the group to what lies before it.
    IAccessible* choice = childObject(a, 5);
    ASSERT_NE(choice, nullptr);
    VARIANT v;
    EXPECT_EQ(choice->accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &v), S_OK);
    EXPECT_EQ(v.lVal, 1);
    EXPECT_EQ(choice->accNavigate(NAVDIR_NEXT, child(1), &v), S_OK);
    EXPECT_EQ(v.lVal, 2);
    EXPECT_EQ(choice->accNavigate(NAVDIR_NEXT, child(2), &v), S_FALSE);
    EXPECT_EQ(choice->accNavigate(NAVDIR_PREVIOUS, child(CHILDID_SELF), &v), S_OK);
    IAccessible* before = objectIn(v);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(bstrText(before, CHILDID_SELF, &IAccessible::get_accName), "Stand 12:00");
    before->Release();
    choice->Release();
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
    EXPECT_EQ(i4(a, 3, &IAccessible::get_accState), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSED)
        << "a focused switch that is on still reports checked";
    EXPECT_EQ(a->accSelect(SELFLAG_TAKEFOCUS, child(4)), S_FALSE) << "a text takes no focus";
    EXPECT_EQ(g.p.focus, "notify");
    // A focused option inside a group: the client object names the group.
    IAccessible* choice = childObject(a, 5);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->accSelect(SELFLAG_TAKEFOCUS, child(1)), S_OK);
    EXPECT_EQ(g.p.focus, "seg0");
    EXPECT_EQ(a->get_accFocus(&v), S_OK);
    IAccessible* holder = objectIn(v);
    EXPECT_EQ(holder, choice);
    if (holder) holder->Release();
    EXPECT_EQ(choice->get_accFocus(&v), S_OK);
    EXPECT_EQ(v.lVal, 1);
    choice->Release();
    a->Release();
}

// A client may keep the objects after the window is gone; they must answer, not crash.
TEST(AccessServer, ObjectsOutliveTheirWindow) {
    accessRig g;
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    IAccessible* choice = childObject(a, 5);
    ASSERT_NE(choice, nullptr);
    DestroyWindow(g.hwnd);
    EXPECT_EQ(g.p.server, nullptr);
    long n = 0;
    EXPECT_EQ(a->get_accChildCount(&n), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(a->accDoDefaultAction(child(2)), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(choice->get_accChildCount(&n), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(choice->accDoDefaultAction(child(1)), CO_E_OBJNOTCONNECTED);
    EXPECT_TRUE(g.clicks.empty());
    choice->Release();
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

// The end-to-end probe lists the client object's simple children; the tree
// reader walks the whole tree, the choice's object included.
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
    EXPECT_EQ(out, want);

    out = treeOf(rigTitle, rc);
    EXPECT_EQ(rc, 0) << out;
    const long radio = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    std::snprintf(want, sizeof want, "0\t%ld\tAbruf alle\t\t0\n1\t%ld\t2 Min\t\t%lx\n1\t%ld\t5 Min\t\t%lx\n",
                  long(ROLE_SYSTEM_GROUPING), long(ROLE_SYSTEM_RADIOBUTTON), radio, long(ROLE_SYSTEM_RADIOBUTTON),
                  radio | STATE_SYSTEM_CHECKED | STATE_SYSTEM_SELECTED);
    EXPECT_NE(out.find(want), std::string::npos) << out;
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

// Out of context, as a screen reader in its own process hooks them; the
// events come as messages to this thread.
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

// The element an event names, read as a screen reader reads it.
std::string eventName(const winEvent& e) {
    IAccessible* a = nullptr;
    VARIANT c;
    VariantInit(&c);
    if (FAILED(AccessibleObjectFromEvent(e.hwnd, DWORD(e.object), DWORD(e.child), &a, &c)) || !a) return "";
    BSTR b = nullptr;
    a->get_accName(c, &b);
    std::string s = b ? u8(b) : "";
    SysFreeString(b);
    a->Release();
    return s;
}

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
    EXPECT_TRUE(pumpUntil(3000, [&] { return hook.saw(g.hwnd, -2); })) << "EVENT_OBJECT_FOCUS for element 2";
    g.key(VK_SPACE);
    g.key(VK_TAB);
    EXPECT_EQ(g.p.focus, "notify");
    g.key(VK_RETURN);
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"stats", "notify"}));
    EXPECT_TRUE(pumpUntil(3000, [&] { return hook.saw(g.hwnd, -3); })) << "EVENT_OBJECT_FOCUS for element 3";
    g.key(VK_TAB);
    EXPECT_EQ(g.p.focus, "seg1") << "the choice, at its chosen option";
    EXPECT_TRUE(pumpUntil(3000, [&] { return hook.saw(g.hwnd, -7); })) << "EVENT_OBJECT_FOCUS for the option";
    g.key(VK_TAB);
    EXPECT_EQ(g.p.focus, "stats") << "Tab wraps around";
    g.key('A');
    EXPECT_EQ(g.p.focus, "stats");
}

// Shift+Tab goes back while Shift is held down, whatever its toggle state
// (which GetKeyState reports in the low bit). The keys reach the window as
// they do from the keyboard: the thread's key state, then WM_KEYDOWN.
TEST(AccessKeys, ShiftTabGoesBackWhateverTheToggleState) {
    accessRig g;
    BYTE keys[256] = {};
    auto tabWith = [&](BYTE shift) {
        GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift;
        SetKeyboardState(keys);
        g.key(VK_TAB);
    };
    const struct {
        BYTE shift;
        const char* after;  // from "notify"
    } rows[] = {
        {0x00, "seg1"},   // no Shift: ahead
        {0x80, "stats"},  // held down, not toggled: back
        {0x81, "stats"},  // held down and toggled: back
        {0x01, "seg1"},   // toggled only, not held: ahead
    };
    for (const auto& r : rows) {
        g.p.focus = "notify";
        tabWith(r.shift);
        EXPECT_EQ(g.p.focus, r.after) << "Shift state " << int(r.shift);
    }
    tabWith(0x00);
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

// Each window keeps its focused element and its cues while another one has
// the keyboard, but only the one with the keyboard draws its ring: with the
// main window and the statistics both used by keyboard, the ring follows
// the keyboard focus from one to the other and back.
TEST(AccessKeys, OnlyTheWindowWithTheKeyboardDrawsItsRing) {
    systemCues off(FALSE);
    programRig rig;
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    ASSERT_NE(hwndMain, nullptr);
    ShowWindow(hwndMain, SW_SHOW);
    SetFocus(hwndMain);
    SendMessageW(hwndMain, WM_KEYDOWN, VK_TAB, 0);
    statsOpen();
    ASSERT_NE(statsHwnd, nullptr);
    SetFocus(statsHwnd);
    SendMessageW(statsHwnd, WM_KEYDOWN, VK_TAB, 0);
    popup *main = popupOf(hwndMain), *stats = popupOf(statsHwnd);
    ASSERT_TRUE(main && stats);
    ASSERT_FALSE(main->focus.empty());
    ASSERT_FALSE(stats->focus.empty());
    ASSERT_TRUE(main->cues && stats->cues) << "both were used by keyboard";
    // The ring is drawn where the scene says its cues show.
    auto ring = [](popup* p) { return popupScene(*p).cues; };
    EXPECT_FALSE(ring(main));
    EXPECT_TRUE(ring(stats));
    SetFocus(hwndMain);
    EXPECT_TRUE(ring(main));
    EXPECT_FALSE(ring(stats));
    EXPECT_NE(sceneFind(popupScene(*stats), stats->focus), nullptr) << "the statistics keep their focused element";
    SetFocus(statsHwnd);
    EXPECT_FALSE(ring(main));
    EXPECT_TRUE(ring(stats));
}

TEST(AccessEvents, TitleChangeAnnouncedOnce) {
    HWND w = testWindow(L"ZwAccessTitle", 100, 100);
    ASSERT_NE(w, nullptr);
    appIcons icons;
    usage u;
    u.session.pct = 37.5, u.week.pct = 12.4;
    eventHook hook(EVENT_OBJECT_NAMECHANGE);
    auto count = [&] {
        pump(300);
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

// A change of the snapshot tells screen readers what changed in the scene,
// by id: the events arrive in the order they were fired, each naming the
// element that changed, inside a group too.
TEST(AccessEvents, ChangesOfTheSceneAnnounced) {
    accessRig g;
    IAccessible* a = g.object();  // the object exists, as once a screen reader asked for it
    ASSERT_NE(a, nullptr);
    const struct {
        const char* what;
        std::function<void(scene&)> edit;
        std::vector<std::pair<DWORD, std::string>> want;  // event and the name it reads as
    } rows[] = {
        {"nothing changed", [](scene&) {}, {}},
        {"a value and a text",
         [](scene& s) {
             s.elems[0].value = "39 %";
             s.elems[3].name = "Stand 12:05";
         },
         {{EVENT_OBJECT_VALUECHANGE, "Session (5 Std.)"}, {EVENT_OBJECT_NAMECHANGE, "Stand 12:05"}}},
        {"an option chosen",
         [](scene& s) {
             s.elems[5].state = accChecked | accSelected;
             s.elems[6].state = 0;
         },
         {{EVENT_OBJECT_STATECHANGE, "2 Min"}, {EVENT_OBJECT_SELECTION, "2 Min"}, {EVENT_OBJECT_STATECHANGE, "5 Min"}}},
        {"an option gone", [](scene& s) { s.elems.pop_back(); }, {{EVENT_OBJECT_REORDER, "Abruf alle"}}},
        {"a card more",
         [](scene& s) { s.elems.insert(s.elems.begin() + 1, element("opus", accRole::progressBar, "Opus", {0, 0, 1, 1})); },
         {{EVENT_OBJECT_REORDER, "Zugriffsprobe"}}},
    };
    for (const auto& r : rows) {
        scene next = rigScene(true);
        r.edit(next);
        g.p.build = [&] { return next; };
        std::vector<std::pair<DWORD, std::string>> got;
        {
            eventHook hook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE);
            invalidate(g.hwnd);
            pump(300);
            for (const winEvent& e : events)
                if (e.hwnd == g.hwnd && e.object == OBJID_CLIENT) got.emplace_back(e.event, eventName(e));
        }
        EXPECT_EQ(got, r.want) << r.what;
        g.p.build = [] { return rigScene(true); };
        invalidate(g.hwnd);
        pump(100);
    }
    a->Release();
}

// An event names its element by the element's number for the window's
// life: scenes made between the event and the reader's question, with
// elements added before the element (a card, a group with members) still
// find it by that number; once it is
// gone the number names nothing, not even what came in its place.
TEST(AccessEvents, AnEventsNumberStillNamesItsElement) {
    accessRig g;
    IAccessible* a = g.object();
    ASSERT_NE(a, nullptr);
    std::vector<elem> before;  // what the next scenes hold before the rig's own elements
    bool gone = false;
    g.p.build = [&] {
        scene s = rigScene(g.notifyOn);
        if (gone) s.elems[2] = element("other", accRole::checkBox, "Anderes", s.elems[2].box, "other");
        s.elems.insert(s.elems.begin(), before.begin(), before.end());
        return s;
    };
    invalidate(g.hwnd);
    pump(100);
    long notify = 0, option = 0;
    {
        eventHook hook(EVENT_OBJECT_STATECHANGE);
        EXPECT_EQ(a->accDoDefaultAction(child(3)), S_OK);  // "Hinweise" off
        IAccessible* choice = childObject(a, 5);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->accSelect(SELFLAG_TAKEFOCUS, child(1)), S_OK);
        choice->Release();
        pump(300);
        for (const winEvent& e : events)
            if (e.hwnd == g.hwnd && e.object == OBJID_CLIENT && eventName(e) == "Hinweise") notify = e.child;
    }
    ASSERT_NE(notify, 0) << "the switch's state change";
    option = accChildOf(g.p, "seg1");
    ASSERT_NE(option, 0);
    const struct {
        const char* what;
        std::vector<elem> add;
    } rows[] = {
        {"a card before it", {element("opus", accRole::progressBar, "Opus", {10, 40, 100, 30})}},
        {"a group with members before it",
         {element("ranges", accRole::pageTabList, "Zeitraum", {0, 0, 50, 20}),
          [] {
              elem t = element("rng0", accRole::pageTab, "24 Std.", {0, 0, 20, 20}, "rng0");
              t.parent = "ranges";
              return t;
          }()}},
    };
    for (const auto& r : rows) {
        before = r.add;
        invalidate(g.hwnd);
        pump(100);
        EXPECT_EQ(bstrText(a, notify, &IAccessible::get_accName), "Hinweise") << r.what;
        EXPECT_EQ(bstrText(a, option, &IAccessible::get_accName), "5 Min") << r.what;
        EXPECT_NE(accChildOf(g.p, r.add.front().id), notify) << r.what;
    }
    gone = true;
    invalidate(g.hwnd);
    pump(100);
    BSTR b = nullptr;
    EXPECT_EQ(a->get_accName(child(notify), &b), E_INVALIDARG) << "the switch is gone; its number names nothing";
    EXPECT_NE(accChildOf(g.p, "other"), notify) << "a newcomer gets a number of its own";
    gone = false;
    invalidate(g.hwnd);
    pump(100);
    EXPECT_EQ(bstrText(a, notify, &IAccessible::get_accName), "Hinweise") << "back, with the number it had";
    a->Release();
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

// ================================================================ the program's windows

// The program with its main window in the large layout, whose cards carry
// the full labels.
struct largeRig : programRig {
    largeRig() {
        opt.compactOpt = false;
        hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    }
};

// The element named so anywhere in the tree below a, with the object whose
// child it is and its child id there (the caller releases the object).
bool findNamed(IAccessible* a, std::string_view name, IAccessible*& owner, long& id) {
    long n = 0;
    a->get_accChildCount(&n);
    for (long k = 1; k <= n; k++) {
        if (IAccessible* sub = childObject(a, k)) {
            const bool found = findNamed(sub, name, owner, id);
            sub->Release();
            if (found) return true;
        } else if (bstrText(a, k, &IAccessible::get_accName) == name) {
            a->AddRef();
            owner = a, id = k;
            return true;
        }
    }
    return false;
}

// The main window as the program runs it: a fetch that changes a card's
// value is announced for that card only, and a screen reader's press on
// "Statistik", in the status bar, opens the statistics window as a click does.
TEST(AccessMain, ValuesAnnouncedAndStatistikOpensTheStatistics) {
    largeRig rig;
    ASSERT_NE(hwndMain, nullptr);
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
    auto changed = [&](std::shared_ptr<usage> u) {  // the cards announced by one fetch
        events.clear();
        std::shared_ptr<const usage> before = fetchCycle.lastUsage;
        fetchCycle.lastUsage = u;
        fetchCycle.host.applied(u.get(), {}, before.get());
        pump(500);
        std::vector<std::string> names;
        for (const winEvent& e : events)
            if (e.hwnd == hwndMain && e.object == OBJID_CLIENT && e.child != CHILDID_SELF) names.push_back(eventName(e));
        return names;
    };
    changed(rec(37.5));
    IAccessible* owner = nullptr;
    long session = 0;
    ASSERT_TRUE(findNamed(a, "Session, 5 Stunden", owner, session));
    EXPECT_EQ(bstrText(owner, session, &IAccessible::get_accValue), "38 %");
    owner->Release();
    EXPECT_EQ(changed(rec(37.5)), std::vector<std::string>{}) << "the same numbers again";
    EXPECT_EQ(changed(rec(41)), std::vector<std::string>{"Session, 5 Stunden"});

    long stats = 0;
    ASSERT_TRUE(findNamed(a, "Statistik", owner, stats));
    EXPECT_EQ(bstrText(owner, CHILDID_SELF, &IAccessible::get_accName), "Statusleiste");
    EXPECT_EQ(owner->accDoDefaultAction(child(stats)), S_OK);
    owner->Release();
    EXPECT_NE(statsHwnd, nullptr) << "the statistics window is open";
    a->Release();
}

// The program's own windows keep their numbers through their own changes:
// a new card before the status bar's buttons, a tab switch that puts other
// members before the statistics window's footer.
TEST(AccessMain, NumbersStayThroughTheWindowsOwnChanges) {
    largeRig rig;
    ASSERT_NE(hwndMain, nullptr);
    auto fetched = [](bool opus) {
        auto u = std::make_shared<usage>();
        u->session = {"five_hour", "Session (5 Std.)", 20, addSeconds(nowLocal(), 3600), true};
        u->week = {"seven_day", "Woche (alle Modelle)", 12, addSeconds(nowLocal(), 86400), true};
        if (opus) u->extra.push_back({"seven_day_opus", "Woche \u00b7 Opus", 30, addSeconds(nowLocal(), 86400), true});
        fetchCycle.lastUsage = u;
        invalidate(hwndMain);
        pump(100);
    };
    fetched(false);
    IAccessible* a = nullptr;
    AccessibleObjectFromWindow(hwndMain, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&a));
    ASSERT_NE(a, nullptr);
    const long stats = accChildOf(*popupOf(hwndMain), "stats");
    ASSERT_NE(stats, 0);
    fetched(true);
    ASSERT_NE(sceneFind(popupScene(*popupOf(hwndMain)), "card:seven_day_opus"), nullptr);
    EXPECT_EQ(bstrText(a, stats, &IAccessible::get_accName), "Statistik") << "after a new card";
    a->Release();

    statsOpen();
    ASSERT_NE(statsHwnd, nullptr);
    popup& p = *popupOf(statsHwnd);
    AccessibleObjectFromWindow(statsHwnd, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&a));
    ASSERT_NE(a, nullptr);
    popupScene(p);
    const long footer = accChildOf(p, "footer");
    const std::string name = sceneFind(popupScene(p), "footer")->name;
    for (const char* tab : {"tab1", "tab2", "tab0"}) {
        popupPress(p, statsHwnd, tab);
        EXPECT_EQ(bstrText(a, footer, &IAccessible::get_accName), name) << tab;
    }
    a->Release();
}

// The forecast reaches a screen reader as the session card's description,
// as the mouse sees it in the card's tooltip: computed once for the
// snapshot the scene is made of, from the history on show.
TEST(AccessMain, TheSessionCardDescribesTheForecast) {
    largeRig rig;
    ASSERT_NE(hwndMain, nullptr);
    const timept now = nowLocal();
    for (int m = 0; m <= 90; m += 5) {  // 20 an hour, 80 % now: the limit before the reset
        sample s;
        s.t = addSeconds(now, (m - 90) * 60);
        s.sess = 50 + m / 3.0, s.week = 20;
        s.sReset = addSeconds(now, 7200);
        historyInsert(localHist, s);
    }
    auto u = std::make_shared<usage>();
    u->session = {"five_hour", "Session (5 Std.)", 80, addSeconds(now, 7200), true};
    u->week = {"seven_day", "Woche (alle Modelle)", 20, addSeconds(now, 86400), true};
    fetchCycle.lastUsage = u;
    invalidate(hwndMain);
    IAccessible* a = nullptr;
    AccessibleObjectFromWindow(hwndMain, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&a));
    ASSERT_NE(a, nullptr);
    IAccessible* owner = nullptr;
    long card = 0;
    ASSERT_TRUE(findNamed(a, "Session, 5 Stunden", owner, card));
    const std::string d = bstrText(owner, card, &IAccessible::get_accDescription);
    EXPECT_NE(d.find(" \u00b7 Bei diesem Tempo Limit "), std::string::npos) << d;
    owner->Release();
    a->Release();
}

// The options panel by keyboard: a Space on a focused switch turns it on
// and raises EVENT_OBJECT_STATECHANGE for it (hooked out of context), and
// the focused switch that is on reports checked as well as focused.
TEST(AccessOptions, SpaceOnASwitchRaisesItsStateChange) {
    largeRig rig;
    ASSERT_NE(hwndMain, nullptr);
    optionsOpen();
    ASSERT_NE(panelHwnd, nullptr);
    popup* p = popupOf(panelHwnd);
    ASSERT_NE(p, nullptr);
    popupFocus(*p, panelHwnd, "tog:top");
    pump(200);
    eventHook hook(EVENT_OBJECT_STATECHANGE);
    SendMessageW(panelHwnd, WM_KEYDOWN, VK_SPACE, 0);
    std::vector<winEvent> mine;
    pumpUntil(3000, [&] {
        mine.clear();
        for (const winEvent& e : events)
            if (e.hwnd == panelHwnd && e.object == OBJID_CLIENT) mine.push_back(e);
        return !mine.empty();
    });
    ASSERT_EQ(mine.size(), 1u) << "one EVENT_OBJECT_STATECHANGE";
    EXPECT_EQ(eventName(mine[0]), "Immer im Vordergrund");
    IAccessible* a = nullptr;
    VARIANT c;
    ASSERT_EQ(AccessibleObjectFromEvent(panelHwnd, DWORD(OBJID_CLIENT), DWORD(mine[0].child), &a, &c), S_OK);
    VARIANT st;
    VariantInit(&st);
    a->get_accState(c, &st);
    EXPECT_EQ(st.lVal & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSED), STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSED);
    a->Release();
}

// The options panel open over Home Assistant at "http://old.lan", and its
// address field as a screen reader finds it; characters reach the panel as
// WM_CHAR does.
struct addressPanel {
    largeRig rig;
    popup* p = nullptr;
    IAccessible* client = nullptr;
    IAccessible* group = nullptr;
    long id = 0;
    addressPanel() {
        opt.sourceOpt = 2;
        opt.haURL = "http://old.lan";
        optionsOpen();
        if (!panelHwnd) return;
        p = popupOf(panelHwnd);
        AccessibleObjectFromWindow(panelHwnd, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&client));
        if (client && !findNamed(client, "Home Assistant: Adresse", group, id)) group = nullptr;
    }
    ~addressPanel() {
        if (group) group->Release();
        if (client) client->Release();
    }
    addressPanel(const addressPanel&) = delete;
    bool ready() const { return p && group; }
    std::string value() const { return bstrText(group, id, &IAccessible::get_accValue); }
    std::string description() const { return bstrText(group, id, &IAccessible::get_accDescription); }
    static void chars(const std::wstring& w) {
        for (wchar_t c : w) SendMessageW(panelHwnd, WM_CHAR, c, 0);
    }
};

// The address field by keyboard, as Windows delivers it: Tab's focus
// selects the address, characters (a surrogate pair too) replace it, the
// accessible field is editable and its value is the typed text; Backspace
// removes a whole character, Ctrl+A and Ctrl+C copy it. A token field
// never gives its text to Ctrl+C. Enter saves the typed address; a token
// typed there is refused, shown as the field's notice, and never saved. A
// screen reader's value goes through the same rule.
TEST(AccessOptions, TheAddressFieldTakesTheKeyboard) {
    addressPanel f;
    ASSERT_TRUE(f.ready());
    popup* p = f.p;
    IAccessible* client = f.client;
    IAccessible* group = f.group;
    const long id = f.id;
    auto chars = addressPanel::chars;
    auto value = [&] { return f.value(); };

    popupFocus(*p, panelHwnd, "text:haurl");
    pump(100);
    EXPECT_EQ(i4(group, id, &IAccessible::get_accState) & (STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE),
              STATE_SYSTEM_FOCUSABLE)
        << "editable";
    chars(L"ha.lan😀");
    EXPECT_EQ(value(), "ha.lan😀");
    chars(L"");
    EXPECT_EQ(value(), "ha.lan") << "the pair goes as one character";
    SendMessageW(panelHwnd, WM_KEYDOWN, VK_HOME, 0);
    // The system caret follows the drawn one (the field's text starts at 426
    // units; the panel is at 96 DPI here), for the magnifier and screen readers.
    SetFocus(panelHwnd);
    pump(50);
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &gi));
    EXPECT_EQ(gi.hwndCaret, panelHwnd);
    EXPECT_EQ(gi.rcCaret.left, 426);
    SendMessageW(panelHwnd, WM_KEYDOWN, VK_END, 0);
    pump(50);
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &gi));
    EXPECT_GT(gi.rcCaret.left, 426 + 30) << "after \"ha.lan\"";
    // The drawn caret blinks at the user's rate, and a key shows it again at once.
    auto caretDrawn = [&] {
        canvas c;
        paintScene(c, popupScene(*p));
        for (const drawCmd& d : c.cmds)
            if (d.kind == op::rect && d.w == 1 && d.h == 16) return true;
        return false;
    };
    EXPECT_TRUE(caretDrawn());
    const UINT rate = GetCaretBlinkTime();
    ASSERT_GT(rate, 0u);
    EXPECT_TRUE(pumpUntil(3 * rate, [&] { return !caretDrawn(); })) << "dark after " << rate << " ms";
    SendMessageW(panelHwnd, WM_KEYDOWN, VK_LEFT, 0);
    pump(20);
    EXPECT_TRUE(caretDrawn()) << "a key shows the caret";
    SendMessageW(panelHwnd, WM_KEYDOWN, VK_END, 0);
    SendMessageW(panelHwnd, WM_KEYDOWN, VK_HOME, 0);
    chars(L"https://");
    chars(L"");
    EXPECT_EQ(clipboardText(), "https://ha.lan") << "Ctrl+A, Ctrl+C";
    // Shift held (the thread's key state, as GetKeyState reads it): the arrows select.
    SendMessageW(panelHwnd, WM_KEYDOWN, VK_END, 0);
    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    for (int i = 0; i < 6; ++i) SendMessageW(panelHwnd, WM_KEYDOWN, VK_LEFT, 0);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    chars(L"");
    EXPECT_EQ(clipboardText(), "ha.lan") << "Shift+Left six times, Ctrl+C";

    // A token field's button has the focus: Ctrl+A and Ctrl+C give nothing away.
    ASSERT_TRUE(setClipboardText(hwndMain, "before"));
    popupFocus(*p, panelHwnd, "paste:hatok");
    chars(L"");
    EXPECT_EQ(clipboardText(), "before");
    pump(50);
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &gi));
    EXPECT_EQ(gi.hwndCaret, nullptr) << "no caret once the field is left";
    EXPECT_EQ(value(), "https://ha.lan") << "leaving the field kept the typed address";

    popupFocus(*p, panelHwnd, "text:haurl");
    pump(100);
    chars(L"eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJpc3MiOiIwMTIzNDU2Nzg5YWJjZGVmMDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlh.c2ln");
    SendMessageW(panelHwnd, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_NE(panelHwnd, nullptr) << "a refused address is not saved";
    EXPECT_EQ(value(), "Keine g\u00fcltige Adresse");
    EXPECT_EQ(iniRead(iniPath, secOptions, "HAUrl", ""), "");

    // A screen reader sets the value: the same rule, at once.
    BSTR b = SysAllocString(L" ha3.lan/ ");
    EXPECT_EQ(group->put_accValue(child(id), b), S_OK);
    SysFreeString(b);
    EXPECT_EQ(value(), "http://ha3.lan");
    IAccessible* tokens = nullptr;
    long tok = 0;
    ASSERT_TRUE(findNamed(client, "Home Assistant: Zugangstoken", tokens, tok));
    b = SysAllocString(L"typed-token");
    EXPECT_EQ(tokens->put_accValue(child(tok), b), DISP_E_MEMBERNOTFOUND) << "a token field takes no value";
    SysFreeString(b);
    EXPECT_NE(i4(tokens, tok, &IAccessible::get_accState) & STATE_SYSTEM_READONLY, 0);
    tokens->Release();

    popupFocus(*p, panelHwnd, "text:haurl");
    pump(100);
    EXPECT_EQ(value(), "http://ha3.lan") << "typing again starts from the address kept";
    // A click at the text's left edge (the field's text starts 12 units into
    // its box at 414, 255 in the right column) puts the caret before it.
    const double k = scaleOf(p->dpi);
    SendMessageW(panelHwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(S(414 + 12 + 1, k), S(255 + 15, k)));
    chars(L"x");
    EXPECT_EQ(value(), "xhttp://ha3.lan");
    chars(L"" L"192.168.1.5:8123/");
    SendMessageW(panelHwnd, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(panelHwnd, nullptr) << "Enter saves and closes";
    EXPECT_EQ(iniRead(iniPath, secOptions, "HAUrl", ""), "http://192.168.1.5:8123");
    EXPECT_EQ(opt.haURL, "http://192.168.1.5:8123");
}

// The editing keys of Windows' own fields reach the address field as
// Windows delivers them: Ctrl and Shift in the thread's key state (what
// GetKeyState reads) with WM_KEYDOWN, Ctrl+X, Ctrl+Z and Ctrl+Backspace as
// the control characters TranslateMessage makes of them; a press starts
// typing where it lands, a double press takes a word; a typed address the
// rule changes is described as changed.
TEST(AccessOptions, TheAddressFieldTakesWindowsEditingKeys) {
    addressPanel f;
    ASSERT_TRUE(f.ready());
    popup* p = f.p;
    auto chars = addressPanel::chars;
    auto value = [&] { return f.value(); };
    // What runs with Ctrl and Shift held or not, as the keyboard leaves the thread's state.
    auto held = [](bool ctrl, auto run, bool shift = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        run();
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    };
    auto key = [&](WPARAM vk, bool ctrl, bool shift) {
        held(ctrl, [vk] { SendMessageW(panelHwnd, WM_KEYDOWN, vk, 0); }, shift);
    };
    const struct {
        const char* what;
        WPARAM vk;  // 0: the character ch instead
        bool ctrl, shift;
        wchar_t ch;
        const char* value;
        const char* clip;  // nullptr: as before
    } steps[] = {
        {"End", VK_END, false, false, 0, "http://old.lan", nullptr},
        {"Ctrl+Shift+Left, Shift+Delete cuts", VK_LEFT, true, true, 0, "http://old.lan", nullptr},
        {"", VK_DELETE, false, true, 0, "http://old.", "lan"},
        {"Ctrl+Z", 0, false, false, 0x1A, "http://old.lan", nullptr},
        {"Ctrl+Backspace", 0, false, false, 0x7F, "http://old.", nullptr},
        {"Ctrl+Z again", 0, false, false, 0x1A, "http://old.lan", nullptr},
        {"Ctrl+Backspace as Wine sends it", 0, true, false, 0x08, "http://old.", nullptr},
        {"", 0, false, false, 0x1A, "http://old.lan", nullptr},
        {"Home, Ctrl+Right, Ctrl+Delete", VK_HOME, false, false, 0, "http://old.lan", nullptr},
        {"", VK_RIGHT, true, false, 0, "http://old.lan", nullptr},
        {"", VK_DELETE, true, false, 0, "httpold.lan", nullptr},
        {"", 0, false, false, 0x1A, "http://old.lan", nullptr},
        {"Ctrl+A, Ctrl+Insert copies", 0, false, false, 0x01, "http://old.lan", nullptr},
        {"", VK_INSERT, true, false, 0, "http://old.lan", "http://old.lan"},
        {"Ctrl+X cuts", 0, false, false, 0x18, "", "http://old.lan"},
        {"Shift+Insert pastes", VK_INSERT, false, true, 0, "http://old.lan", nullptr},
    };
    popupFocus(*p, panelHwnd, "text:haurl");
    pump(100);
    ASSERT_TRUE(setClipboardText(hwndMain, "before"));
    std::string clip = "before";
    for (const auto& st : steps) {
        if (st.vk)
            key(st.vk, st.ctrl, st.shift);
        else if (st.ctrl)
            held(true, [&] { chars(std::wstring(1, st.ch)); });
        else
            chars(std::wstring(1, st.ch));
        if (st.clip) clip = st.clip;
        EXPECT_EQ(value(), st.value) << st.what;
        EXPECT_EQ(clipboardText(), clip) << st.what;
    }

    // A press on "old", then the double press: the word is selected.
    const double k = scaleOf(p->dpi);
    HDC dc = GetDC(panelHwnd);
    const int toOld = dcMeasure(dc, p->dpi)("http://o", font(false, "Consolas", 8.5));
    ReleaseDC(panelHwnd, dc);
    const LPARAM onOld = MAKELPARAM(S(414 + 12 + toOld, k), S(255 + 15, k));
    SendMessageW(panelHwnd, WM_LBUTTONDOWN, MK_LBUTTON, onOld);
    SendMessageW(panelHwnd, WM_LBUTTONUP, 0, onOld);
    SendMessageW(panelHwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, onOld);
    chars(L"\x03");
    EXPECT_EQ(clipboardText(), "old") << "a double click selects the word";
    chars(L"ha");
    EXPECT_EQ(value(), "http://ha.lan");

    // Leaving the field: the rule changes nothing here. A long address
    // typed without its scheme gets one, and the field says so.
    const std::string longURL = "homeassistant.example.org:8123/lovelace";
    chars(L"\x01" + u16(longURL));
    popupFocus(*p, panelHwnd, "paste:hatok");
    pump(50);
    EXPECT_EQ(value(), "http://" + longURL);
    EXPECT_EQ(f.description(), "Angepasst: http://" + longURL);

    // A press into the field, not yet typed in, lands in the text as shown
    // (from its start), not in a view scrolled to its end.
    const LPARAM afterHttp = MAKELPARAM(S(414 + 12 + 1, k) + 1, S(255 + 15, k));
    SendMessageW(panelHwnd, WM_LBUTTONDOWN, MK_LBUTTON, afterHttp);
    chars(L"x");
    EXPECT_EQ(value().substr(0, 2), "xh") << value();
    EXPECT_EQ(f.description(), "") << "typing again ends the notice";
}

// ================================================================ building is pure

// Every property of every element below a, read in process as a screen
// reader reads a whole tree, the focus and the selection of each object too.
void readWholeTree(IAccessible* a, int depth = 0) {
    VARIANT v;
    a->get_accFocus(&v);
    VariantClear(&v);
    a->get_accSelection(&v);
    VariantClear(&v);
    long n = 0;
    a->get_accChildCount(&n);
    for (long k = 0; k <= n && depth < 8; k++) {
        for (auto get : {&IAccessible::get_accName, &IAccessible::get_accValue, &IAccessible::get_accDescription,
                         &IAccessible::get_accDefaultAction})
            bstrText(a, k, get);
        i4(a, k, &IAccessible::get_accRole);
        i4(a, k, &IAccessible::get_accState);
        long x, y, w, h;
        a->accLocation(&x, &y, &w, &h, child(k));
        if (k == 0) continue;
        if (IAccessible* sub = childObject(a, k)) {
            readWholeTree(sub, depth + 1);
            sub->Release();
        }
    }
}

// Every property and pattern of every fragment below n, as a UI Automation
// client reads a whole tree.
void readWholeUiaTree(IRawElementProviderSimple* n, int depth = 0) {
    for (PROPERTYID id = 30000; id <= 30174; ++id) {
        VARIANT v;
        VariantInit(&v);
        n->GetPropertyValue(id, &v);
        VariantClear(&v);
    }
    for (PATTERNID id = 10000; id <= 10033; ++id) {
        IUnknown* u = nullptr;
        n->GetPatternProvider(id, &u);
        if (u) u->Release();
    }
    IRawElementProviderFragment* f = nullptr;
    n->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&f));
    if (!f || depth > 8) {
        if (f) f->Release();
        return;
    }
    UiaRect r;
    f->get_BoundingRectangle(&r);
    IRawElementProviderFragment* k = nullptr;
    f->Navigate(NavigateDirection_FirstChild, &k);
    f->Release();
    while (k) {
        IRawElementProviderSimple* s = nullptr;
        k->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&s));
        if (s) {
            readWholeUiaTree(s, depth + 1);
            s->Release();
        }
        IRawElementProviderFragment* next = nullptr;
        k->Navigate(NavigateDirection_NextSibling, &next);
        k->Release();
        k = next;
    }
}

// What a window's handlers keep: the popup record's share of the snapshot,
// and for the panel its working copy with the typing in it.
std::string stateOf(HWND hwnd) {
    const popup* p = popupOf(hwnd);
    if (!p) return "no popup";
    std::string s = p->hover + "|" + p->focus + "|" + p->tip + "|" + std::to_string(p->cues) + "|" +
                    std::to_string(p->mouseX) + "," + std::to_string(p->mouseY) + "|" + std::to_string(p->dpi);
    if (hwnd != panelHwnd) return s;
    const workCopy& w = panelCopy();
    s += "|" + w.haURLEdit + "|" + std::to_string(w.haURLRefused) + "|" + std::to_string(intOf(w, "src"));
    if (w.urlTyping)
        s += "|typing " + w.urlTyping->edit.text + " " + std::to_string(w.urlTyping->edit.caret) + " " +
             std::to_string(w.urlTyping->edit.anchor) + " " + std::to_string(w.urlTyping->first);
    return s;
}

// Making a scene changes nothing: each window's scene made, its whole trees
// read (MSAA and UI Automation), and the scene made again leave the window as its handlers left it,
// in the states a handler puts it in (the focus on a button, the address
// field focused and typed in, the focus moved off it, a tab chosen).
TEST(AccessPure, MakingScenesAndReadingTreesChangeNoState) {
    largeRig rig;
    ASSERT_NE(hwndMain, nullptr);
    opt.sourceOpt = 2;
    opt.haURL = "http://old.lan";
    optionsOpen();
    statsOpen();
    promptOpen();
    ASSERT_NE(panelHwnd, nullptr);
    ASSERT_NE(statsHwnd, nullptr);
    ASSERT_NE(promptHwnd, nullptr);
    pump(100);
    auto focus = [](HWND h, const char* id) { popupFocus(*popupOf(h), h, id); };
    const struct {
        const char* what;
        std::function<HWND()> handler;  // what a handler did last, nothing pumped since
    } rows[] = {
        {"main, the focus on Statistik", [&] { focus(hwndMain, "stats"); return hwndMain; }},
        {"panel, the address field focused",
         [&] {
             focus(panelHwnd, typedField);
             return panelHwnd;
         }},
        {"panel, typed in",
         [&] {
             SendMessageW(panelHwnd, WM_CHAR, 'x', 0);
             return panelHwnd;
         }},
        {"panel, the focus moved off the field", [&] { focus(panelHwnd, "paste:hatok"); return panelHwnd; }},
        {"panel, a switch focused", [&] { focus(panelHwnd, "tog:top"); return panelHwnd; }},
        {"name window, a name typed",
         [&] {
             SendMessageW(promptHwnd, WM_CHAR, 'x', 0);
             return promptHwnd;
         }},
        {"name window, the focus on Starten", [&] { focus(promptHwnd, "start"); return promptHwnd; }},
        {"stats, a tab chosen",
         [&] {
             popupPress(*popupOf(statsHwnd), statsHwnd, "tab1");
             focus(statsHwnd, "tab1");
             return statsHwnd;
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const HWND h = r.handler();
        const std::string before = stateOf(h);
        popup& p = *popupOf(h);
        IAccessible* a = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(h, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&a)),
                  S_OK);
        popupScene(p);
        readWholeTree(a);
        IRawElementProviderSimple* root = uiaRootOf(p, h);
        readWholeUiaTree(root);
        root->Release();
        invalidate(h);
        popupScene(p);
        a->Release();
        EXPECT_EQ(stateOf(h), before);
        pump(50);
    }
    EXPECT_FALSE(panelCopy().urlTyping) << "the field was left";
}

// The whole tree of the statistics window, read from a second process, is
// made of one scene: one analyse of the history, not one per property.
// The panel's tree carries its choices as named groups of checked radio
// buttons, the chart its bars.
TEST(AccessStats, ReadingTheWholeTreeMakesOneScene) {
    largeRig rig;
    ASSERT_NE(hwndMain, nullptr);
    const timept now = nowLocal();
    for (int i = 0; i < 40; ++i) {
        sample s;
        s.t = addSeconds(now, -1800 * (40 - i));
        s.sess = i, s.week = 20;
        historyInsert(localHist, s);
    }
    statsOpen();
    ASSERT_NE(statsHwnd, nullptr);
    popup* p = popupOf(statsHwnd);
    ASSERT_NE(p, nullptr);
    SendMessageW(statsHwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tabArea(1).x + 5, tabArea(1).y + 5));  // "Wochentage"
    pump(200);
    invalidate(statsHwnd);  // a new snapshot, not yet made into a scene
    const unsigned before = p->builds;
    int rc = 0;
    const std::string tree = treeOf(L"Statistik \u2013 Zeigwerk", rc);
    EXPECT_EQ(rc, 0) << tree;
    EXPECT_EQ(p->builds, before + 1) << "one scene for the whole reading";
    auto has = [&](const std::string& line) { return tree.find(line) != std::string::npos; };
    EXPECT_TRUE(has("0\t" + std::to_string(ROLE_SYSTEM_PAGETABLIST) + "\tAnsicht\t")) << tree;
    EXPECT_TRUE(has("1\t" + std::to_string(ROLE_SYSTEM_PAGETAB) + "\tWochentage\t")) << tree;
    EXPECT_TRUE(has("0\t" + std::to_string(ROLE_SYSTEM_GRAPHIC) + "\tDurchschnittlicher Verbrauch pro Wochentag")) << tree;
    for (const char* day : {"Montag", "Dienstag", "Sonntag"})
        EXPECT_TRUE(has("1\t" + std::to_string(ROLE_SYSTEM_STATICTEXT) + "\t" + day + "\t")) << day << "\n" << tree;

    optionsOpen();
    ASSERT_NE(panelHwnd, nullptr);
    const std::string panel = treeOf(L"Optionen \u2013 Zeigwerk", rc);
    EXPECT_EQ(rc, 0) << panel;
    char chosen[128];
    std::snprintf(chosen, sizeof chosen, "1\t%ld\t5 Minuten\t\t%lx\n", long(ROLE_SYSTEM_RADIOBUTTON),
                  long(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_SELECTED));
    const std::string group = "0\t" + std::to_string(ROLE_SYSTEM_GROUPING) + "\tAbruf alle\t\t0\n";
    ASSERT_NE(panel.find(group), std::string::npos) << panel;
    EXPECT_NE(panel.find(chosen, panel.find(group)), std::string::npos) << panel;
    EXPECT_NE(panel.find("0\t" + std::to_string(ROLE_SYSTEM_GROUPING) + "\tEigener Token\t"), std::string::npos) << panel;
}

}  // namespace
