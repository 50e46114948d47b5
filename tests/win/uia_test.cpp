// What UI Automation clients get of a popup, read in process by calling the
// provider's interfaces as UI Automation does: every state of the gallery
// as a fragment tree (control types, names, AutomationIds, rectangles at 96
// and 144 DPI, exactly the patterns each role asks for), the patterns doing
// what a click or typing does, gone elements, the tokens, the root's hit
// test and focus, and the events from the scene diff.
//
// From a second process (the tree reader's UI Automation mode), all three
// windows' trees in both languages. What Wine 8 cannot show: it serves no
// pattern across processes and no BoundingRectangle there, which the tests
// therefore read in process, and it raises no events at all, since its
// UiaClientsAreListening always says FALSE; the events are checked through
// the server's record of system calls, with a listener of the test's own.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "app.h"
#include "fetchcycle.h"
#include "credentials.h"
#include "gallery.h"
#include "mainwin.h"
#include "options.h"
#include "optionswin.h"
#include "popup.h"
#include "programrig.h"
#include "serving.h"
#include "statswin.h"
#include "testpopup.h"
#include "uiaserver.h"
#include "winstr.h"

namespace {

// ================================================================ reading fragments

std::string textOf(IRawElementProviderSimple* n, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    std::string s;
    if (SUCCEEDED(n->GetPropertyValue(id, &v)) && v.vt == VT_BSTR && v.bstrVal) s = u8(v.bstrVal);
    VariantClear(&v);
    return s;
}

long numberOf(IRawElementProviderSimple* n, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    long out = -1;
    if (SUCCEEDED(n->GetPropertyValue(id, &v))) {
        if (v.vt == VT_I4) out = v.lVal;
        if (v.vt == VT_BOOL) out = v.boolVal ? 1 : 0;
    }
    VariantClear(&v);
    return out;
}

template <class I>
I* as(IUnknown* u) {
    I* out = nullptr;
    if (u) u->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&out));
    return out;
}

// A fragment's neighbour in a direction, as a simple provider (released by the caller).
IRawElementProviderSimple* go(IRawElementProviderSimple* n, NavigateDirection d) {
    IRawElementProviderFragment* f = as<IRawElementProviderFragment>(n);
    if (!f) return nullptr;
    IRawElementProviderFragment* to = nullptr;
    f->Navigate(d, &to);
    f->Release();
    IRawElementProviderSimple* s = as<IRawElementProviderSimple>(to);
    if (to) to->Release();
    return s;
}

const PATTERNID patternIds[] = {UIA_InvokePatternId,         UIA_TogglePatternId,     UIA_SelectionPatternId,
                                UIA_SelectionItemPatternId, UIA_RangeValuePatternId, UIA_ValuePatternId};

std::set<PATTERNID> patternsOf(IRawElementProviderSimple* n) {
    std::set<PATTERNID> out;
    for (PATTERNID p : patternIds) {
        IUnknown* u = nullptr;
        if (SUCCEEDED(n->GetPatternProvider(p, &u)) && u) {
            out.insert(p);
            u->Release();
        }
    }
    return out;
}

template <class P>
P* pattern(IRawElementProviderSimple* n, PATTERNID id) {
    IUnknown* u = nullptr;
    n->GetPatternProvider(id, &u);
    P* p = as<P>(u);
    if (u) u->Release();
    return p;
}

// Every fragment below n in the order a client walks them (first child,
// then next siblings), each with its depth.
void walk(IRawElementProviderSimple* n, int depth, std::vector<std::pair<int, IRawElementProviderSimple*>>& out) {
    for (IRawElementProviderSimple* k = go(n, NavigateDirection_FirstChild); k && out.size() < 400;) {
        out.push_back({depth, k});
        walk(k, depth + 1, out);
        k = go(k, NavigateDirection_NextSibling);
    }
}

// ================================================================ what the roles ask for

// Written out apart from the server's own table: a role's control type and
// its patterns, as Windows' guidance for each control type names them.
CONTROLTYPEID typeWanted(accRole r) {
    switch (r) {
    case accRole::pushButton:
    case accRole::toggleButton: return 50000;  // Button
    case accRole::checkBox: return 50002;
    case accRole::radioButton: return 50013;
    case accRole::pageTab: return 50019;       // TabItem
    case accRole::pageTabList: return 50018;   // Tab
    case accRole::grouping: return 50026;
    case accRole::titleBar: return 50037;
    case accRole::statusBar: return 50017;
    case accRole::progressBar: return 50012;
    case accRole::staticText: return 50020;
    case accRole::graphic: return 50006;       // Image
    case accRole::text: return 50004;          // Edit
    }
    return 0;
}

std::set<PATTERNID> patternsWanted(const scene& s, const elem& e) {
    const bool acts = !e.action.empty();
    switch (e.role) {
    case accRole::pushButton: return acts ? std::set<PATTERNID>{UIA_InvokePatternId} : std::set<PATTERNID>{};
    case accRole::checkBox:
    case accRole::toggleButton: return acts ? std::set<PATTERNID>{UIA_TogglePatternId} : std::set<PATTERNID>{};
    case accRole::radioButton: return {UIA_SelectionItemPatternId};
    case accRole::pageTab: return {UIA_InvokePatternId, UIA_SelectionItemPatternId};
    case accRole::pageTabList: return {UIA_SelectionPatternId};
    case accRole::progressBar: return {UIA_RangeValuePatternId};
    case accRole::text: return {UIA_ValuePatternId};
    case accRole::grouping:
        for (int i : membersOf(s, e.id))
            if (s.elems[size_t(i)].role == accRole::radioButton) return {UIA_SelectionPatternId};
        return {};
    default: return {};
    }
}

// ================================================================ a window of the test's own

// A popup showing whatever scene the test gives it, at a DPI.
struct uiaRig {
    popup p;
    HWND hwnd = nullptr;
    std::vector<std::string> clicks, values;
    explicit uiaRig(std::function<scene()> make, int dpi = 96) {
        p.build = std::move(make);
        p.click = [this](HWND, std::string_view id) { clicks.emplace_back(id); };
        p.setValue = [this](HWND, std::string_view id, std::string_view v) { values.push_back(std::string(id) + "=" + std::string(v)); };
        registerClass(L"ZwUiaTest", testPopupProc, nullptr, nullptr);
        testPopup = &p;
        hwnd = createPopup(L"ZwUiaTest", "Probe", 0, 100, 100, 900, 700);
        p.dpi = dpi;  // as a WM_DPICHANGED would set it: Wine runs every monitor at one DPI
    }
    ~uiaRig() {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        testPopup = nullptr;
    }
    IRawElementProviderSimple* root() { return uiaRootOf(p, hwnd); }
    // The fragment with that AutomationId (released by the caller).
    IRawElementProviderSimple* find(std::string_view id) {
        IRawElementProviderSimple* r = root();
        std::vector<std::pair<int, IRawElementProviderSimple*>> all;
        walk(r, 0, all);
        r->Release();
        IRawElementProviderSimple* found = nullptr;
        for (auto& [d, n] : all) {
            if (!found && textOf(n, UIA_AutomationIdPropertyId) == id) {
                found = n;
                continue;
            }
            n->Release();
        }
        return found;
    }
};

scene smallScene(bool on, bool withCard) {
    scene s{300, 200, {}};
    if (withCard) {
        s.elems.push_back(element("card:session", accRole::progressBar, "Session", {10, 40, 100, 30}));
        s.elems.back().pct = 37.5, s.elems.back().value = "38 %";
    }
    s.elems.push_back(element("go", accRole::pushButton, "Los", {10, 80, 50, 20}, "go"));
    s.elems.push_back(element("sw", accRole::checkBox, "Schalter", {70, 80, 50, 20}, "sw"));
    if (on) s.elems.back().state = accChecked;
    s.elems.push_back(element("field", accRole::text, "Adresse", {10, 110, 100, 20}, "field"));
    s.elems.back().value = "http://a.lan";
    s.elems.push_back(element("ro", accRole::text, "Token", {120, 110, 100, 20}));
    s.elems.back().value = "sk-\u2026", s.elems.back().state = accReadOnly;
    s.elems.push_back(element("off", accRole::text, "Aus", {120, 140, 100, 20}));
    s.elems.back().state = accReadOnly | accDisabled;
    s.elems.push_back(element("choice", accRole::grouping, "Abruf", {10, 160, 180, 30}));
    for (int i = 0; i < 2; ++i) {
        const std::string id = "seg" + std::to_string(i);
        s.elems.push_back(element(id, accRole::radioButton, i ? "5 Min" : "2 Min", {20 + 90 * i, 165, 80, 20}, id));
        s.elems.back().parent = "choice";
        if (i == 1) s.elems.back().state = accChecked | accSelected;
    }
    return s;
}

// ================================================================ the trees

// Every state of the gallery, at 96 and at 144 DPI: the fragments a client
// walks are the scene's elements in reading order, each under its group,
// with its control type, name, AutomationId, rectangle in screen pixels
// of the window's DPI, and exactly the patterns its role asks for.
TEST(UiaTree, EveryGalleryStateAtTwoScales) {
    for (const auto& [what, make] : windowGallery(nowLocal()))
        for (int dpi : {96, 144}) {
            SCOPED_TRACE(what + " at " + std::to_string(dpi));
            uiaRig g(make, dpi);
            const scene& s = popupScene(g.p);
            IRawElementProviderSimple* root = g.root();
            EXPECT_EQ(numberOf(root, UIA_ControlTypePropertyId), 50032);  // Window
            std::vector<std::pair<int, IRawElementProviderSimple*>> all;
            walk(root, 0, all);
            ASSERT_EQ(all.size(), s.elems.size());
            RECT win;
            GetClientRect(g.hwnd, &win);
            MapWindowPoints(g.hwnd, nullptr, reinterpret_cast<POINT*>(&win), 1);
            const double k = scaleOf(dpi);
            for (size_t i = 0; i < all.size(); ++i) {
                const elem& e = s.elems[i];
                IRawElementProviderSimple* n = all[i].second;
                EXPECT_EQ(textOf(n, UIA_AutomationIdPropertyId), e.id);
                EXPECT_EQ(numberOf(n, UIA_ControlTypePropertyId), typeWanted(e.role)) << e.id;
                EXPECT_EQ(textOf(n, UIA_NamePropertyId), e.name) << e.id;
                EXPECT_EQ(textOf(n, UIA_HelpTextPropertyId), e.description) << e.id;
                EXPECT_EQ(numberOf(n, UIA_IsKeyboardFocusablePropertyId), e.action.empty() ? 0 : 1) << e.id;
                EXPECT_EQ(numberOf(n, UIA_IsEnabledPropertyId), (e.state & accDisabled) ? 0 : 1) << e.id;
                EXPECT_EQ(patternsOf(n), patternsWanted(s, e)) << e.id;
                EXPECT_EQ(all[i].first, e.parent.empty() ? 0 : all[size_t(sceneIndex(s, e.parent))].first + 1) << e.id;
                IRawElementProviderSimple* up = go(n, NavigateDirection_Parent);
                EXPECT_EQ(up ? textOf(up, UIA_AutomationIdPropertyId) : "?", e.parent) << e.id;
                if (up) up->Release();
                IRawElementProviderFragment* f = as<IRawElementProviderFragment>(n);
                UiaRect r{};
                f->get_BoundingRectangle(&r);
                f->Release();
                EXPECT_EQ(r.left, win.left + S(e.box.x, k)) << e.id;
                EXPECT_EQ(r.top, win.top + S(e.box.y, k)) << e.id;
                EXPECT_EQ(r.width, S(e.box.x + e.box.w, k) - S(e.box.x, k)) << e.id;
                EXPECT_EQ(r.height, S(e.box.y + e.box.h, k) - S(e.box.y, k)) << e.id;
            }
            for (auto& [d, n] : all) n->Release();
            root->Release();
        }
}

// The live elements: the status line and the session card are told
// politely when they change; nothing else is live.
TEST(UiaTree, LiveSettingOnTheStatusAndTheSessionCard) {
    mainView v;
    v.now = nowLocal();
    v.lastUsage = sampleUsage(v.now, 40, 20);
    uiaRig g([v] { return mainScene(v); });
    const scene& s = popupScene(g.p);
    for (const elem& e : s.elems) {
        IRawElementProviderSimple* n = g.find(e.id);
        ASSERT_NE(n, nullptr) << e.id;
        const bool live = e.id == "footer" || e.id == "card:session";
        EXPECT_EQ(numberOf(n, UIA_LiveSettingPropertyId), live ? 1 : -1) << e.id;
        n->Release();
    }
}

// ================================================================ the patterns

// Invoke, Toggle, Select and SetValue run what a click or typing runs; a
// read-only field refuses a value, one that is off refuses it as not
// enabled, and a card's level is read-only from 0 to 100.
TEST(UiaPatterns, DoWhatAClickOrTypingDoes) {
    bool on = false;
    uiaRig g([&] { return smallScene(on, true); });
    g.p.click = [&](HWND, std::string_view id) {
        g.clicks.emplace_back(id);
        if (id == "sw") on = !on;
    };
    IRawElementProviderSimple* go = g.find("go");
    IInvokeProvider* inv = pattern<IInvokeProvider>(go, UIA_InvokePatternId);
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->Invoke(), S_OK);
    inv->Release();
    go->Release();

    IRawElementProviderSimple* sw = g.find("sw");
    IToggleProvider* tog = pattern<IToggleProvider>(sw, UIA_TogglePatternId);
    ASSERT_NE(tog, nullptr);
    ToggleState st = ToggleState_Indeterminate;
    tog->get_ToggleState(&st);
    EXPECT_EQ(st, ToggleState_Off);
    EXPECT_EQ(tog->Toggle(), S_OK);
    tog->get_ToggleState(&st);
    EXPECT_EQ(st, ToggleState_On) << "the new scene, as the click made it";
    tog->Release();
    sw->Release();

    IRawElementProviderSimple* seg = g.find("seg0");
    ISelectionItemProvider* item = pattern<ISelectionItemProvider>(seg, UIA_SelectionItemPatternId);
    ASSERT_NE(item, nullptr);
    BOOL sel = TRUE;
    item->get_IsSelected(&sel);
    EXPECT_FALSE(sel);
    EXPECT_EQ(item->AddToSelection(), uiaInvalidOperation) << "one option at a time";
    EXPECT_EQ(item->Select(), S_OK);
    IRawElementProviderSimple* group = nullptr;
    item->get_SelectionContainer(&group);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(textOf(group, UIA_AutomationIdPropertyId), "choice");
    ISelectionProvider* choice = pattern<ISelectionProvider>(group, UIA_SelectionPatternId);
    ASSERT_NE(choice, nullptr);
    SAFEARRAY* chosen = nullptr;
    ASSERT_EQ(choice->GetSelection(&chosen), S_OK);
    LONG at = 0;
    IUnknown* u = nullptr;
    ASSERT_EQ(chosen->rgsabound[0].cElements, 1u);
    SafeArrayGetElement(chosen, &at, &u);
    IRawElementProviderSimple* one = as<IRawElementProviderSimple>(u);
    EXPECT_EQ(textOf(one, UIA_AutomationIdPropertyId), "seg1");
    one->Release();
    u->Release();
    SafeArrayDestroy(chosen);
    choice->Release();
    group->Release();
    item->Release();
    seg->Release();
    EXPECT_EQ(g.clicks, (std::vector<std::string>{"go", "sw", "seg0"}));

    const struct {
        const char* id;
        HRESULT hr;
        bool readOnly;
    } fields[] = {{"field", S_OK, false}, {"ro", uiaInvalidOperation, true}, {"off", uiaElementNotEnabled, true}};
    for (const auto& f : fields) {
        IRawElementProviderSimple* n = g.find(f.id);
        IValueProvider* val = pattern<IValueProvider>(n, UIA_ValuePatternId);
        ASSERT_NE(val, nullptr) << f.id;
        BOOL ro = FALSE;
        val->get_IsReadOnly(&ro);
        EXPECT_EQ(bool(ro), f.readOnly) << f.id;
        EXPECT_EQ(val->SetValue(L"ha.lan"), f.hr) << f.id;
        val->Release();
        n->Release();
    }
    EXPECT_EQ(g.values, std::vector<std::string>{"field=ha.lan"});

    IRawElementProviderSimple* card = g.find("card:session");
    IRangeValueProvider* range = pattern<IRangeValueProvider>(card, UIA_RangeValuePatternId);
    ASSERT_NE(range, nullptr);
    double v = 0, lo = -1, hi = -1;
    BOOL ro = FALSE;
    range->get_Value(&v);
    range->get_Minimum(&lo);
    range->get_Maximum(&hi);
    range->get_IsReadOnly(&ro);
    EXPECT_EQ(v, 37.5);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_TRUE(ro);
    EXPECT_EQ(range->SetValue(50), uiaInvalidOperation);
    range->Release();
    card->Release();
}

// The root answers a point by the scene's hit test, as a click finds it,
// and the focus by the window's; SetFocus on a fragment moves the keyboard
// there as Tab would.
TEST(UiaPatterns, PointAndFocusOnTheRoot) {
    uiaRig g([&] {
        scene s = smallScene(false, true);
        sceneMark(s, g.p.hover, g.p.focus, g.p.tip, g.p.cues);
        return s;
    });
    ShowWindow(g.hwnd, SW_SHOW);
    SetFocus(g.hwnd);
    RECT win;
    GetClientRect(g.hwnd, &win);
    MapWindowPoints(g.hwnd, nullptr, reinterpret_cast<POINT*>(&win), 1);
    IRawElementProviderSimple* root = g.root();
    IRawElementProviderFragmentRoot* fr = as<IRawElementProviderFragmentRoot>(root);
    ASSERT_NE(fr, nullptr);
    const struct {
        int x, y;
        const char* id;  // "" the root itself; nullptr nothing
    } points[] = {{35, 90, "go"}, {170, 175, "seg1"}, {15, 185, "choice"}, {200, 20, ""}, {-50, -50, nullptr}};
    for (const auto& pt : points) {
        IRawElementProviderFragment* at = nullptr;
        EXPECT_EQ(fr->ElementProviderFromPoint(win.left + pt.x, win.top + pt.y, &at), S_OK);
        if (!pt.id) {
            EXPECT_EQ(at, nullptr);
            continue;
        }
        ASSERT_NE(at, nullptr) << pt.x << "," << pt.y;
        IRawElementProviderSimple* s = as<IRawElementProviderSimple>(at);
        EXPECT_EQ(textOf(s, UIA_AutomationIdPropertyId), pt.id);
        s->Release();
        at->Release();
    }
    IRawElementProviderFragment* f = nullptr;
    EXPECT_EQ(fr->GetFocus(&f), S_OK);
    EXPECT_EQ(f, nullptr) << "no element has the focus yet";
    IRawElementProviderSimple* sw = g.find("sw");
    IRawElementProviderFragment* swf = as<IRawElementProviderFragment>(sw);
    EXPECT_EQ(swf->SetFocus(), S_OK);
    EXPECT_EQ(g.p.focus, "sw");
    EXPECT_EQ(numberOf(sw, UIA_HasKeyboardFocusPropertyId), 1);
    EXPECT_EQ(fr->GetFocus(&f), S_OK);
    ASSERT_NE(f, nullptr);
    IRawElementProviderSimple* fs = as<IRawElementProviderSimple>(f);
    EXPECT_EQ(textOf(fs, UIA_AutomationIdPropertyId), "sw");
    fs->Release();
    f->Release();
    IRawElementProviderSimple* card = g.find("card:session");
    IRawElementProviderFragment* cf = as<IRawElementProviderFragment>(card);
    EXPECT_EQ(cf->SetFocus(), uiaInvalidOperation) << "a card takes no focus";
    cf->Release();
    card->Release();
    swf->Release();
    sw->Release();
    fr->Release();
    root->Release();
}

// A fragment whose element left the scene answers UIA_E_ELEMENTNOTAVAILABLE
// from every method, and again its own once the element is back (with its
// runtime id, the element's number); once the window ends, every fragment
// and the root answer so.
TEST(UiaPatterns, GoneElementsAreNotAvailable) {
    bool card = true;
    uiaRig g([&] { return smallScene(false, card); });
    IRawElementProviderSimple* n = g.find("card:session");
    ASSERT_NE(n, nullptr);
    IRawElementProviderFragment* f = as<IRawElementProviderFragment>(n);
    IRangeValueProvider* range = pattern<IRangeValueProvider>(n, UIA_RangeValuePatternId);
    ASSERT_NE(range, nullptr);
    SAFEARRAY* rid = nullptr;
    ASSERT_EQ(f->GetRuntimeId(&rid), S_OK);
    int parts[2] = {};
    for (LONG i = 0; i < 2; ++i) SafeArrayGetElement(rid, &i, &parts[i]);
    SafeArrayDestroy(rid);
    EXPECT_EQ(parts[0], 3) << "UiaAppendRuntimeId";
    EXPECT_EQ(parts[1], popupNumber(g.p, "card:session"));

    card = false;
    invalidate(g.hwnd);
    VARIANT v;
    VariantInit(&v);
    IRawElementProviderFragment* to = nullptr;
    UiaRect r;
    double d = 0;
    IUnknown* u = nullptr;
    EXPECT_EQ(n->GetPropertyValue(UIA_NamePropertyId, &v), uiaElementNotAvailable);
    EXPECT_EQ(n->GetPatternProvider(UIA_RangeValuePatternId, &u), uiaElementNotAvailable);
    EXPECT_EQ(f->Navigate(NavigateDirection_Parent, &to), uiaElementNotAvailable);
    EXPECT_EQ(f->get_BoundingRectangle(&r), uiaElementNotAvailable);
    EXPECT_EQ(f->GetRuntimeId(&rid), uiaElementNotAvailable);
    EXPECT_EQ(range->get_Value(&d), uiaElementNotAvailable);

    card = true;
    invalidate(g.hwnd);
    EXPECT_EQ(textOf(n, UIA_NamePropertyId), "Session") << "back, the same fragment";

    IRawElementProviderSimple* root = g.root();
    DestroyWindow(g.hwnd);
    EXPECT_EQ(g.p.uia, nullptr);
    EXPECT_EQ(root->GetPropertyValue(UIA_NamePropertyId, &v), uiaElementNotAvailable);
    EXPECT_EQ(n->GetPropertyValue(UIA_NamePropertyId, &v), uiaElementNotAvailable);
    EXPECT_EQ(range->get_Value(&d), uiaElementNotAvailable);
    range->Release();
    f->Release();
    n->Release();
    root->Release();
}

// ================================================================ the program's windows

// A fragment of a program window by AutomationId (released by the caller).
IRawElementProviderSimple* fragmentOf(HWND hwnd, std::string_view id) {
    popup* p = popupOf(hwnd);
    IRawElementProviderSimple* root = uiaRootOf(*p, hwnd);
    std::vector<std::pair<int, IRawElementProviderSimple*>> all;
    walk(root, 0, all);
    root->Release();
    IRawElementProviderSimple* found = nullptr;
    for (auto& [d, n] : all)
        if (!found && textOf(n, UIA_AutomationIdPropertyId) == id)
            found = n;
        else
            n->Release();
    return found;
}

// The options panel through its patterns: a switch toggled and an option
// chosen change the working copy as clicks do; the address set through
// Value goes through the address rule, and a token put there is refused;
// the statistics window's tab chosen by Select; the pin toggled keeps the
// main window on top.
TEST(UiaWindows, PatternsRunTheWindowsOwnClicks) {
    programRig rig;
    opt.compactOpt = false;
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    opt.sourceOpt = 2;
    optionsOpen();
    ASSERT_NE(panelHwnd, nullptr);
    auto run = [](HWND h, const char* id, auto act) {
        IRawElementProviderSimple* n = fragmentOf(h, id);
        ASSERT_NE(n, nullptr) << id;
        act(n);
        n->Release();
    };
    run(panelHwnd, "tog:top", [](IRawElementProviderSimple* n) {
        IToggleProvider* t = pattern<IToggleProvider>(n, UIA_TogglePatternId);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Toggle(), S_OK);
        ToggleState st;
        t->get_ToggleState(&st);
        EXPECT_EQ(st, flagOf(panelCopy(), "top") ? ToggleState_On : ToggleState_Off);
        EXPECT_NE(flagOf(panelCopy(), "top"), opt.onTop) << "toggled in the working copy";
        t->Release();
    });
    run(panelHwnd, "seg:interval:0", [](IRawElementProviderSimple* n) {
        ISelectionItemProvider* s = pattern<ISelectionItemProvider>(n, UIA_SelectionItemPatternId);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Select(), S_OK);
        BOOL sel = FALSE;
        s->get_IsSelected(&sel);
        EXPECT_TRUE(sel);
        s->Release();
    });
    run(panelHwnd, "text:haurl", [](IRawElementProviderSimple* n) {
        IValueProvider* v = pattern<IValueProvider>(n, UIA_ValuePatternId);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->SetValue(L" ha3.lan/ "), S_OK);
        BSTR b = nullptr;
        v->get_Value(&b);
        EXPECT_EQ(u8(b), "http://ha3.lan");
        SysFreeString(b);
        EXPECT_EQ(v->SetValue(L"eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJpc3MiOiIwMTIzNDU2Nzg5YWJjZGVmMDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlh.c2ln"), S_OK);
        v->get_Value(&b);
        EXPECT_EQ(u8(b), "Keine g\u00fcltige Adresse") << "refused by the address rule, as typed";
        SysFreeString(b);
        v->Release();
    });
    EXPECT_EQ(panelCopy().haURLEdit, "http://ha3.lan") << "the refused text is not kept";
    run(panelHwnd, "text:hatok", [](IRawElementProviderSimple* n) {
        IValueProvider* v = pattern<IValueProvider>(n, UIA_ValuePatternId);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->SetValue(L"typed-token"), uiaInvalidOperation) << "a token field takes no value";
        v->Release();
    });

    statsOpen();
    ASSERT_NE(statsHwnd, nullptr);
    run(statsHwnd, "tab1", [](IRawElementProviderSimple* n) {
        ISelectionItemProvider* s = pattern<ISelectionItemProvider>(n, UIA_SelectionItemPatternId);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Select(), S_OK);
        s->Release();
    });
    run(statsHwnd, "tabs", [](IRawElementProviderSimple* n) {
        ISelectionProvider* s = pattern<ISelectionProvider>(n, UIA_SelectionPatternId);
        ASSERT_NE(s, nullptr);
        SAFEARRAY* a = nullptr;
        ASSERT_EQ(s->GetSelection(&a), S_OK);
        LONG at = 0;
        IUnknown* u = nullptr;
        SafeArrayGetElement(a, &at, &u);
        IRawElementProviderSimple* t = as<IRawElementProviderSimple>(u);
        EXPECT_EQ(textOf(t, UIA_AutomationIdPropertyId), "tab1");
        t->Release();
        u->Release();
        SafeArrayDestroy(a);
        s->Release();
    });

    const bool top = opt.onTop;
    run(hwndMain, "pin", [](IRawElementProviderSimple* n) {
        IToggleProvider* t = pattern<IToggleProvider>(n, UIA_TogglePatternId);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Toggle(), S_OK);
        t->Release();
    });
    EXPECT_NE(opt.onTop, top);
}

// With both tokens stored, no property of any fragment of the panel and no
// pattern's value gives away any part of either token: a token field's
// value is the masked text it shows.
TEST(UiaWindows, NoPartOfATokenAnywhere) {
    programRig rig;
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    const std::string own = "sk-ant-oat01-SECRETSECRETSECRET-tail", ha = "eyJhbGciOiJIUzI1NiJ9.SECRET.sig";
    for (int src : {1, 2}) {
        SCOPED_TRACE(src);
        opt.sourceOpt = src;
        opt.ownTokenStored = encToken(own);
        opt.haTokenStored = encToken(ha);
        optionsOpen();
        ASSERT_NE(panelHwnd, nullptr);
        ASSERT_EQ(panelCopy().tokenEdit, own) << "the stored token, as the panel holds it";
        IRawElementProviderSimple* root = uiaRootOf(*popupOf(panelHwnd), panelHwnd);
        std::vector<std::pair<int, IRawElementProviderSimple*>> all;
        walk(root, 0, all);
        root->Release();
        size_t read = 0;
        for (auto& [d, n] : all) {
            for (PROPERTYID id = 30000; id <= 30174; ++id) {
                const std::string t = textOf(n, id);
                read += !t.empty();
                EXPECT_EQ(t.find("SECRET"), std::string::npos) << textOf(n, UIA_AutomationIdPropertyId) << " " << id;
            }
            if (IValueProvider* v = pattern<IValueProvider>(n, UIA_ValuePatternId)) {
                BSTR b = nullptr;
                v->get_Value(&b);
                EXPECT_EQ(u8(b ? b : L"").find("SECRET"), std::string::npos);
                SysFreeString(b);
                v->Release();
            }
            n->Release();
        }
        EXPECT_GT(read, all.size()) << "names, ids and more were read";
        optClose();
    }
}

// ================================================================ events

// A listener of the test's own, in the server's record of system calls:
// what each raise named, by AutomationId.
struct heard {
    std::vector<std::string> got;
    uiaCalls saved;
    explicit heard(bool listening = true) : saved(uiaSystem()) {
        uiaCalls& c = uiaSystem();
        c.listening = [listening] { return listening; };
        c.event = [this](IRawElementProviderSimple* n, EVENTID e) {
            got.push_back("event " + std::to_string(e) + " " + textOf(n, UIA_AutomationIdPropertyId));
            return S_OK;
        };
        c.property = [this](IRawElementProviderSimple* n, PROPERTYID id, VARIANT was, VARIANT now) {
            auto str = [](const VARIANT& v) {
                if (v.vt == VT_BSTR) return u8(v.bstrVal);
                if (v.vt == VT_R8) return std::to_string(int(v.dblVal));
                if (v.vt == VT_BOOL) return std::string(v.boolVal ? "true" : "false");
                return std::to_string(v.lVal);
            };
            got.push_back("property " + std::to_string(id) + " " + textOf(n, UIA_AutomationIdPropertyId) + " " +
                          str(was) + ">" + str(now));
            return S_OK;
        };
        c.structure = [this](IRawElementProviderSimple* n, StructureChangeType t, int* rid, int len) {
            got.push_back("structure " + std::to_string(int(t)) + " " + textOf(n, UIA_AutomationIdPropertyId) + " " +
                          (len == 2 ? std::to_string(rid[1]) : "?"));
            return S_OK;
        };
        c.notification = [this](IRawElementProviderSimple* n, NotificationKind, NotificationProcessing, BSTR s, BSTR) {
            got.push_back("notification " + textOf(n, UIA_AutomationIdPropertyId) + " " + u8(s));
            return S_OK;
        };
    }
    ~heard() { uiaSystem() = saved; }
};

// What a client hears between two scenes: each change raised on the
// element it concerns, with the values before and after.
TEST(UiaEvents, FromTheSceneDiff) {
    scene next;
    uiaRig g([&] { return next; });
    auto base = [] { return smallScene(false, true); };
    const struct {
        const char* what;
        std::function<void(scene&)> edit;
        std::vector<std::string> want;
    } rows[] = {
        {"nothing", [](scene&) {}, {}},
        {"a switch on", [](scene& s) { s.elems[2].state = accChecked; }, {"property 30086 sw 0>1"}},
        {"an option chosen",
         [](scene& s) {
             s.elems[7].state = accChecked | accSelected;
             s.elems[8].state = 0;
         },
         {"property 30079 seg0 false>true", "event 20012 seg0", "property 30079 seg1 true>false"}},
        {"the session card's level, live",
         [](scene& s) {
             s.elems[0].pct = 41, s.elems[0].value = "41 %";
         },
         {"property 30047 card:session 37>41", "event 20024 card:session"}},
        {"the limit reached",
         [](scene& s) {
             s.elems[0].pct = 100, s.elems[0].value = "100 %";
         },
         {"property 30047 card:session 37>100", "event 20024 card:session",
          "notification card:session Session: Limit erreicht"}},
        {"a field's text", [](scene& s) { s.elems[3].value = "http://b.lan"; },
         {"property 30045 field http://a.lan>http://b.lan"}},
        {"a name", [](scene& s) { s.elems[1].name = "Weiter"; }, {"property 30005 go Los>Weiter"}},
        {"the focus", [](scene& s) { s.elems[1].state = accFocused; }, {"event 20005 go"}},
        {"an element more", [](scene& s) {
             s.elems.insert(s.elems.begin() + 1, element("new", accRole::pushButton, "Neu", {0, 0, 5, 5}, "new"));
         },
         {"structure 0 new NEW"}},
        {"an option gone", [](scene& s) { s.elems.pop_back(); }, {"structure 1 choice SEG1"}},
    };
    next = base();
    popupScene(g.p);
    IRawElementProviderSimple* root = g.root();  // a client asked for the window
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        heard h;
        next = base();
        r.edit(next);
        invalidate(g.hwnd);
        popupScene(g.p);
        std::vector<std::string> want = r.want;
        for (std::string& w : want) {
            if (w.ends_with("NEW")) w.replace(w.size() - 3, 3, std::to_string(popupNumber(g.p, "new")));
            if (w.ends_with("SEG1")) w.replace(w.size() - 4, 4, std::to_string(popupNumber(g.p, "seg1")));
        }
        EXPECT_EQ(h.got, want);
        next = base();
        invalidate(g.hwnd);
        popupScene(g.p);
    }
    root->Release();
}

// Nothing is raised while no client listens (Wine 8's case, always), nor
// before a client asked for the window's root.
TEST(UiaEvents, OnlyWhileAClientListens) {
    bool on = false;
    uiaRig g([&] { return smallScene(on, true); });
    popupScene(g.p);
    {
        heard h;
        on = true;
        invalidate(g.hwnd);
        popupScene(g.p);
        EXPECT_TRUE(h.got.empty()) << "no root asked for yet";
    }
    IRawElementProviderSimple* root = g.root();
    {
        heard h(false);
        on = false;
        invalidate(g.hwnd);
        popupScene(g.p);
        EXPECT_TRUE(h.got.empty()) << "nobody listens";
    }
    {
        heard h;
        on = true;
        invalidate(g.hwnd);
        popupScene(g.p);
        EXPECT_EQ(h.got, std::vector<std::string>{"property 30086 sw 0>1"});
    }
    root->Release();
}

// ================================================================ a second process

// The lines the tree reader prints for a window's scene: each element's
// depth, control type, AutomationId, name, help text, class name (the
// window's), whether it takes the focus and whether it is enabled.
std::string uiaLines(HWND hwnd) {
    const scene& s = popupScene(*popupOf(hwnd));
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    std::string out;
    for (const elem& e : s.elems) {
        int depth = 0;
        for (const elem* up = sceneFind(s, e.parent); up; up = sceneFind(s, up->parent)) ++depth;
        out += std::to_string(depth) + "\t" + std::to_string(typeWanted(e.role)) + "\t" + e.id + "\t" + e.name + "\t" +
               e.description + "\t" + u8(cls) + "\t" + (e.action.empty() ? "0" : "1") + "\t" +
               ((e.state & accDisabled) ? "0" : "1") + "\n";
    }
    return out;
}

// Wine 8 serves a window's own provider to another process through
// UiaNodeFromHandle, UiaGetPropertyValue and UiaNavigate, and has no MSAA
// proxy of its own: without the provider, a UI Automation client there
// would find nothing. All three windows read so, in German and in English,
// are their scenes, with the same AutomationIds in both.
TEST(UiaRead, AllThreeWindowsFromAnotherProcessInBothLanguages) {
    programRig rig;
    opt.compactOpt = false;
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    ASSERT_NE(hwndMain, nullptr);
    auto u = std::make_shared<usage>();
    u->session = {"five_hour", "Session (5 Std.)", 37.5, addSeconds(nowLocal(), 3600), true};
    u->week = {"seven_day", "Woche (alle Modelle)", 12, addSeconds(nowLocal(), 86400), true};
    fetchCycle.lastUsage = u;
    optionsOpen();
    statsOpen();
    ASSERT_NE(panelHwnd, nullptr);
    ASSERT_NE(statsHwnd, nullptr);
    for (HWND h : {hwndMain, panelHwnd, statsHwnd}) ShowWindow(h, SW_SHOWNOACTIVATE);
    const struct {
        HWND* hwnd;
        const wchar_t* cls;
    } windows[] = {{&hwndMain, L"ZeigwerkMain"}, {&panelHwnd, L"ZeigwerkPanel"}, {&statsHwnd, L"ZeigwerkStats"}};
    std::vector<std::string> ids[2];
    for (lang l : {lang::de, lang::en}) {
        opt.language = l;
        applyLanguage();
        pumpUntil(100, [] { return false; });
        for (const auto& w : windows) {
            SCOPED_TRACE(u8(w.cls) + (l == lang::en ? " en" : " de"));
            const std::string want = uiaLines(*w.hwnd);
            int rc = 0;
            // Each property and each step is a call into this process: the
            // options panel's tree takes seconds, more on a loaded machine.
            const std::string got = runServing(L"\"" + besideMe(L"zw_treereader.exe") + L"\" uia " + w.cls, rc, 120000);
            EXPECT_EQ(rc, 0) << got;
            EXPECT_EQ(got, want);
            for (const elem& e : popupScene(*popupOf(*w.hwnd)).elems) ids[l == lang::en].push_back(e.id);
        }
    }
    EXPECT_EQ(ids[1], ids[0]);
    opt.language = lang::de;
    applyLanguage();
}

}  // namespace
