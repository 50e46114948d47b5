// A window's UI Automation tree read from another process the way a client
// reads it: UiaNodeFromHandle for the window, UiaNavigate from node to node,
// UiaGetPropertyValue for what each says. Shared by the tree reader and the
// end-to-end probe.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "dllload.h"
#include "uiadefs.h"
#include "winstr.h"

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

// A property as text: strings as they are, numbers in decimal, booleans as 1
// or 0; empty where the element has none.
inline std::string propertyText(const uiaClient& c, HUIANODE n, PROPERTYID id) {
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
inline HUIANODE uiaStep(const uiaClient& c, HUIANODE n, NavigateDirection d) {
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

using uiaVisit = std::function<void(int depth, const uiaClient& c, HUIANODE n)>;

// The elements below n, each before its members; at most 8 levels and 500 elements.
inline void uiaMembers(const uiaClient& c, HUIANODE n, int depth, int& seen, const uiaVisit& each) {
    if (depth > 8) return;
    for (HUIANODE k = uiaStep(c, n, NavigateDirection_FirstChild); k;) {
        HUIANODE next = nullptr;
        if (++seen <= 500) {
            each(depth, c, k);
            uiaMembers(c, k, depth + 1, seen, each);
            next = uiaStep(c, k, NavigateDirection_NextSibling);
        }
        c.release(k);
        k = next;
    }
}

// Every element below the window, depth first; false when the window has no
// provider or the system no UI Automation client.
inline bool uiaWalk(HWND w, const uiaVisit& each) {
    const uiaClient c;
    HUIANODE root = nullptr;
    if (!c.ok() || FAILED(c.fromHandle(w, &root)) || !root) return false;
    int seen = 0;
    uiaMembers(c, root, 0, seen, each);
    c.release(root);
    return true;
}
