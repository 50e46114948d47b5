// The accessible tree of a window, read from another process the way a
// screen reader reads it (AccessibleObjectFromWindow, AccessibleChildren,
// child objects for the elements that have members), for the Windows-layer
// tests.
//   zw_treereader TITLE   one line per element of the window with that
//                         title, its members after it:
//                         "depth<TAB>role<TAB>name<TAB>value<TAB>state", role
//                         and state as numbers (ROLE_SYSTEM_*, STATE_SYSTEM_*
//                         bits in hex); exit 1 when the window or its object
//                         is not there
//   zw_treereader uia WINDOW
//                         the same window's UI Automation tree (window of
//                         that class, or else that title), read as a UI
//                         Automation client reads it (UiaNodeFromHandle,
//                         UiaNavigate, UiaGetPropertyValue): one line per
//                         element below the window, its members after it:
//                         "depth<TAB>control type<TAB>AutomationId<TAB>name
//                         <TAB>help text<TAB>class name<TAB>focusable
//                         <TAB>enabled"; exit 1 when the window or its
//                         provider is not there
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dllload.h"
#include "uiadefs.h"
#include "winstr.h"

namespace {

std::string text(IAccessible* a, long child, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    VARIANT c;
    VariantInit(&c);
    c.vt = VT_I4;
    c.lVal = child;
    BSTR b = nullptr;
    std::string out;
    if ((a->*get)(c, &b) == S_OK && b) out = u8(b);
    SysFreeString(b);
    return out;
}

long number(IAccessible* a, long child, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT c, v;
    VariantInit(&c);
    VariantInit(&v);
    c.vt = VT_I4;
    c.lVal = child;
    const long n = (a->*get)(c, &v) == S_OK && v.vt == VT_I4 ? v.lVal : -1;
    VariantClear(&v);
    return n;
}

void line(int depth, IAccessible* a, long child) {
    std::printf("%d\t%ld\t%s\t%s\t%lx\n", depth, number(a, child, &IAccessible::get_accRole),
                text(a, child, &IAccessible::get_accName).c_str(), text(a, child, &IAccessible::get_accValue).c_str(),
                number(a, child, &IAccessible::get_accState));
}

// The members of an object, each after its line; at most 8 levels deep.
void members(IAccessible* a, int depth) {
    long n = 0;
    if (depth > 8 || FAILED(a->get_accChildCount(&n)) || n <= 0) return;
    std::vector<VARIANT> kids(static_cast<size_t>(n));
    long got = 0;
    AccessibleChildren(a, 0, n, kids.data(), &got);
    for (long i = 0; i < got; i++) {
        VARIANT& c = kids[size_t(i)];
        IAccessible* sub = nullptr;
        if (c.vt == VT_I4) {
            line(depth, a, c.lVal);
        } else if (c.vt == VT_DISPATCH && c.pdispVal &&
                   SUCCEEDED(c.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&sub)))) {
            line(depth, sub, CHILDID_SELF);
            members(sub, depth + 1);
            sub->Release();
        }
        VariantClear(&c);
    }
}

// ================================================================ UI Automation

// The client's functions, which no import library offers.
struct uiaClient {
    template <typename F>
    static F fn(const char* name) {
        return systemFunction<F>(L"uiautomationcore.dll", name);
    }
    uiaNodeFromHandleFn fromHandle = fn<uiaNodeFromHandleFn>("UiaNodeFromHandle");
    uiaGetPropertyValueFn property = fn<uiaGetPropertyValueFn>("UiaGetPropertyValue");
    uiaNavigateFn navigate = fn<uiaNavigateFn>("UiaNavigate");
    uiaHUiaNodeFromVariantFn fromVariant = fn<uiaHUiaNodeFromVariantFn>("UiaHUiaNodeFromVariant");
    uiaNodeReleaseFn release = fn<uiaNodeReleaseFn>("UiaNodeRelease");
    bool ok() const { return fromHandle && property && navigate && fromVariant && release; }
};

std::string propertyText(const uiaClient& c, HUIANODE n, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    std::string out;
    if (SUCCEEDED(c.property(n, id, &v))) {
        if (v.vt == VT_BSTR && v.bstrVal) out = u8(v.bstrVal);
        if (v.vt == VT_I4) out = std::to_string(v.lVal);
        if (v.vt == VT_BOOL) out = v.boolVal ? "1" : "0";
    }
    VariantClear(&v);
    return out;
}

// The node beside or below n in a direction, or null; the caller releases it.
HUIANODE step(const uiaClient& c, HUIANODE n, NavigateDirection d) {
    UiaCondition all{ConditionType_True};
    UiaCacheRequest req{&all, TreeScope_Element, nullptr, 0, nullptr, 0, AutomationElementMode_Full};
    SAFEARRAY* data = nullptr;
    BSTR shape = nullptr;
    HUIANODE out = nullptr;
    if (SUCCEEDED(c.navigate(n, d, &all, &req, &data, &shape)) && data) {
        LONG at[2] = {0, 0};
        VARIANT v;
        VariantInit(&v);
        if (SUCCEEDED(SafeArrayGetElement(data, at, &v)) && FAILED(c.fromVariant(&v, &out))) out = nullptr;
        SafeArrayDestroy(data);  // the node stays: its reference came with the array
    }
    SysFreeString(shape);
    return out;
}

// The elements below n, each after its line; at most 8 levels and 500 lines.
void uiaMembers(const uiaClient& c, HUIANODE n, int depth, int& lines) {
    if (depth > 8) return;
    for (HUIANODE k = step(c, n, NavigateDirection_FirstChild); k && lines < 500;) {
        ++lines;
        std::printf("%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", depth, propertyText(c, k, UIA_ControlTypePropertyId).c_str(),
                    propertyText(c, k, UIA_AutomationIdPropertyId).c_str(), propertyText(c, k, UIA_NamePropertyId).c_str(),
                    propertyText(c, k, UIA_HelpTextPropertyId).c_str(), propertyText(c, k, UIA_ClassNamePropertyId).c_str(),
                    propertyText(c, k, UIA_IsKeyboardFocusablePropertyId).c_str(),
                    propertyText(c, k, UIA_IsEnabledPropertyId).c_str());
        uiaMembers(c, k, depth + 1, lines);
        HUIANODE next = step(c, k, NavigateDirection_NextSibling);
        c.release(k);
        k = next;
    }
}

int dumpUia(HWND w) {
    const uiaClient c;
    HUIANODE root = nullptr;
    if (!c.ok() || FAILED(c.fromHandle(w, &root)) || !root) return 1;
    int lines = 0;
    uiaMembers(c, root, 0, lines);
    c.release(root);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"uia") {
        HWND w = FindWindowW(argv[2], nullptr);
        if (!w) w = FindWindowW(nullptr, argv[2]);
        if (!w) return 1;
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const int rc = dumpUia(w);
        std::fflush(stdout);
        return rc;
    }
    if (argc != 2) return 2;
    HWND w = FindWindowW(nullptr, argv[1]);
    if (!w) return 1;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* a = nullptr;
    // The interface id spelled out: MinGW's IID_IAccessible links as an import thunk.
    if (FAILED(AccessibleObjectFromWindow(w, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&a))))
        return 1;
    members(a, 0);
    a->Release();
    std::fflush(stdout);
    return 0;
}
