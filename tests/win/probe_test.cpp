// The end-to-end probe's tree reader against a window whose accessible tree
// is nested: child objects (a grouping) beside simple elements, read from
// another process the way the end-to-end tests read the program's windows.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "serving.h"
#include "testwindow.h"
#include "winstr.h"

namespace {

// One object of a hand-made tree: its own name, role and rectangle, and
// its children, each a simple element (obj null) or an object of its own.
struct node final : IAccessible {
    // Any item answers for its child id through the parent. One with obj set can also be fetched
    // as an object, and its own name, role and rectangle are then just what a reader sees that
    // fails to fetch it.
    struct item {
        std::string name;
        long role;
        RECT r;
        // Not owned: the pointed-to node must outlive this one, which holds here because both are
        // globals.
        node* obj;
    };
    std::string name;
    long role;
    RECT r;
    std::vector<item> kids;

    node(std::string n, long ro, RECT rc, std::vector<item> k) : name(std::move(n)), role(ro), r(rc), kids(std::move(k)) {}

    // The tree lives as long as the test; references are not counted.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // The three interfaces form a single inheritance chain, so one pointer serves for all of
        // them.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            return S_OK;
        }
        *out = nullptr;
        // COM wants the out pointer null on failure, hence the assignment before this return.
        return E_NOINTERFACE;
    }
    // The fixed counts never reach zero and Release deletes nothing, so surplus or missing
    // releases by COM's proxies cannot end a global node.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // Child ids count from 1: with three kids, id 1 gives kids[0], id 3 gives kids[2], and 0 or 4
    // gives null. CHILDID_SELF is 0 and so gives null too, which is why callers test self() as
    // well before they reject an id.
    const item* at(const VARIANT& c) const {
        return c.vt == VT_I4 && c.lVal >= 1 && size_t(c.lVal) <= kids.size() ? &kids[size_t(c.lVal - 1)] : nullptr;
    }
    static bool self(const VARIANT& c) { return c.vt == VT_I4 && c.lVal == CHILDID_SELF; }

    // Even the grouping names no parent, so this tree can be walked downwards only.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
        *n = long(kids.size());
        return S_OK;
    }
    // Three outcomes: an unknown id, CHILDID_SELF included, is an error; a simple element gives
    // S_FALSE and null, telling the caller to go on asking this object with the child id; a child
    // object is handed out without AddRef, as no counts are kept.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** out) override {
        *out = nullptr;
        const item* k = at(c);
        if (!k) return E_INVALIDARG;
        if (!k->obj) return S_FALSE;
        *out = static_cast<IAccessible*>(k->obj);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT c, BSTR* out) override {
        const item* k = at(c);
        // Past this check a null k can only mean the object itself.
        if (!self(c) && !k) return E_INVALIDARG;
        *out = SysAllocString(u16(k ? k->name : name).c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* out) override {
        const item* k = at(c);
        if (!self(c) && !k) return E_INVALIDARG;
        VariantInit(out);
        out->vt = VT_I4;
        out->lVal = k ? k->role : role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* out) override {
        // Filled before the id is checked, so the caller gets an initialised VARIANT even with
        // E_INVALIDARG.
        VariantInit(out);
        out->vt = VT_I4;
        out->lVal = 0;
        return self(c) || at(c) ? S_OK : E_INVALIDARG;
    }
    // Gives width and height, not the right and bottom edges: {170, 5, 195, 30} becomes 170, 5,
    // 25, 25. The window's position is not added.
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override {
        const item* k = at(c);
        if (!self(c) && !k) return E_INVALIDARG;
        const RECT& rc = k ? k->r : r;
        *x = rc.left, *y = rc.top, *w = rc.right - rc.left, *h = rc.bottom - rc.top;
        return S_OK;
    }
    // What this tree has nothing of.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* out) override { return none(out); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* out) override { return none(out); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override { return none(out); }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* out) override { return none(out); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* out) override { return none(out); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR*, VARIANT, long*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return empty(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override { return empty(out); }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accHitTest(long, long, VARIANT* out) override { return empty(out); }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* out) override { return empty(out); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
    // S_FALSE with a null string means "no such text"; the expected output has it as an empty
    // value and description.
    static HRESULT none(BSTR* out) {
        *out = nullptr;
        return S_FALSE;
    }
    // VT_EMPTY with S_FALSE: no focus, no selection, nothing hit.
    static HRESULT empty(VARIANT* out) {
        VariantInit(out);
        return S_FALSE;
    }
};

// A choice as a grouping of its options, between a button and a text.
node choice("Abruf alle", ROLE_SYSTEM_GROUPING, {10, 40, 190, 70},
            {{"2 Min", ROLE_SYSTEM_RADIOBUTTON, {12, 42, 60, 68}, nullptr},
             {"5 Min", ROLE_SYSTEM_RADIOBUTTON, {62, 42, 110, 68}, nullptr}});
// The middle item is blank on purpose: the expected role 20 and name "Abruf alle" at path [1] can
// come only from the choice object, not from the item. Paths count from 0, so child id 2 is path
// [1].
node top("Baumprobe", ROLE_SYSTEM_CLIENT, {0, 0, 200, 150},
         {{"Schlie\u00dfen", ROLE_SYSTEM_PUSHBUTTON, {170, 5, 195, 30}, nullptr},
          {"", 0, {}, &choice},
          {"Stand 12:00", ROLE_SYSTEM_STATICTEXT, {10, 120, 110, 134}, nullptr}});

LRESULT CALLBACK treeProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    // The object id is a negative 32-bit number, OBJID_CLIENT being -4. Cutting lp to 32 bits
    // first makes 0xFFFFFFFC match whether or not the sender extended the sign to 64 bits.
    if (m == WM_GETOBJECT && LONG(DWORD(lp)) == OBJID_CLIENT)
        return LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(&top));
    return DefWindowProcW(h, m, wp, lp);
}

TEST(ProbeTree, WalksChildObjectsAndSimpleElementsAlike) {
    // In a single-threaded apartment, calls from the other process arrive as messages on this
    // thread, the one that owns the window.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The class name must equal the last argument of the command line below, by which the probe is
    // told its window.
    HWND w = testWindow(L"ZwProbeTree", 200, 150, treeProc);
    ASSERT_NE(w, nullptr);
    int rc = 0;
    // The window and the tree answer only while this thread handles messages, so a plain blocking
    // wait for the probe would stall both sides. The quotes keep a path with spaces in one piece.
    std::string out = runServing(L"\"" + besideMe(L"zw_probe.exe") + L"\" tree ZwProbeTree", rc);
    DestroyWindow(w);
    EXPECT_EQ(rc, 0) << out;
    // Takes out each carriage return, so that "}\r\n" compares equal to the "}\n" expected below;
    // i is set in the condition before its first use.
    for (size_t i; (i = out.find('\r')) != std::string::npos;) out.erase(i, 1);
    // The window is not shown: rectangles are as the tree gives them.
    EXPECT_EQ(out,
              "{\"path\":[],\"role\":10,\"state\":0,\"name\":\"Baumprobe\",\"value\":\"\",\"description\":\"\","
              "\"rect\":[0,0,200,150]}\n"
              "{\"path\":[0],\"role\":43,\"state\":0,\"name\":\"Schlie\\u00dfen\",\"value\":\"\","
              "\"description\":\"\",\"rect\":[170,5,25,25]}\n"
              "{\"path\":[1],\"role\":20,\"state\":0,\"name\":\"Abruf alle\",\"value\":\"\",\"description\":\"\","
              "\"rect\":[10,40,180,30]}\n"
              "{\"path\":[1,0],\"role\":45,\"state\":0,\"name\":\"2 Min\",\"value\":\"\",\"description\":\"\","
              "\"rect\":[12,42,48,26]}\n"
              "{\"path\":[1,1],\"role\":45,\"state\":0,\"name\":\"5 Min\",\"value\":\"\",\"description\":\"\","
              "\"rect\":[62,42,48,26]}\n"
              "{\"path\":[2],\"role\":41,\"state\":0,\"name\":\"Stand 12:00\",\"value\":\"\",\"description\":\"\","
              "\"rect\":[10,120,100,14]}\n");
}

}  // namespace
