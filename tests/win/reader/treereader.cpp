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

#include "uiaread.h"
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

int dumpUia(HWND w) {
    const bool read = uiaWalk(w, [](int depth, const uiaClient& c, HUIANODE k) {
        std::printf("%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", depth, propertyText(c, k, UIA_ControlTypePropertyId).c_str(),
                    propertyText(c, k, UIA_AutomationIdPropertyId).c_str(), propertyText(c, k, UIA_NamePropertyId).c_str(),
                    propertyText(c, k, UIA_HelpTextPropertyId).c_str(), propertyText(c, k, UIA_ClassNamePropertyId).c_str(),
                    propertyText(c, k, UIA_IsKeyboardFocusablePropertyId).c_str(),
                    propertyText(c, k, UIA_IsEnabledPropertyId).c_str());
    });
    return read ? 0 : 1;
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
