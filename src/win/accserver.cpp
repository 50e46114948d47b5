// The IAccessible of a popup's client area and the WinEvents around it.
#include "accserver.h"

#include <oleacc.h>

#include "popup.h"
#include "winstr.h"

// ================================================================ units

namespace {

// Every conversion between the elements' layout units and the device pixels
// a screen reader gets goes through these two, at the window's own DPI; a
// point converts as the mouse does, so accHitTest answers what a click hits.
int px(double layout, int dpi) { return S(layout, scaleOf(dpi)); }
int layoutOf(int devicePx, int dpi) { return unitAt(devicePx, scaleOf(dpi)); }

// ================================================================ roles, states, texts

long roleOf(accRole r) {
    // Linear lookup from the popup's own roles to the system's; a role without a row falls through
    // to static text, so a new accRole needs a row here to be read out as anything else.
    static const struct {
        accRole role;
        long sys;
    } roles[] = {
        {accRole::pushButton, ROLE_SYSTEM_PUSHBUTTON}, {accRole::checkBox, ROLE_SYSTEM_CHECKBUTTON},
        {accRole::radioButton, ROLE_SYSTEM_RADIOBUTTON}, {accRole::pageTab, ROLE_SYSTEM_PAGETAB},
        {accRole::progressBar, ROLE_SYSTEM_PROGRESSBAR}, {accRole::staticText, ROLE_SYSTEM_STATICTEXT},
        {accRole::graphic, ROLE_SYSTEM_GRAPHIC}, {accRole::text, ROLE_SYSTEM_TEXT},
    };
    for (const auto& m : roles)
        if (m.role == r) return m.sys;
    return ROLE_SYSTEM_STATICTEXT;
}

// The result is a sum of bits: an action makes an element focusable, the table translates its
// flags, and the role adds selectable. A selected tab with an action thus ends as FOCUSABLE,
// SELECTED and SELECTABLE; a plain text without flags ends as 0.
long stateOf(const accElem& e) {
    static const struct {
        unsigned bit;
        long sys;
    } states[] = {
        {accChecked, STATE_SYSTEM_CHECKED},   {accSelected, STATE_SYSTEM_SELECTED},
        {accFocused, STATE_SYSTEM_FOCUSED},   {accReadOnly, STATE_SYSTEM_READONLY},
        {accDisabled, STATE_SYSTEM_UNAVAILABLE},
    };
    long s = e.action.empty() ? 0 : STATE_SYSTEM_FOCUSABLE;
    for (const auto& m : states)
        if (e.state & m.bit) s |= m.sys;
    if (e.role == accRole::pageTab || e.role == accRole::radioButton) s |= STATE_SYSTEM_SELECTABLE;
    return s;
}

// What a press on the element does, in the words Windows' own controls use.
const char* actionName(const accElem& e) {
    // Without an action there is nothing to press. The empty name becomes S_FALSE in bstrOut,
    // which agrees with accDoDefaultAction refusing the same element.
    if (e.action.empty()) return "";
    if (e.role == accRole::checkBox) return "Umschalten";
    if (e.role == accRole::radioButton || e.role == accRole::pageTab) return "Auswählen";
    return "Drücken";
}

// An empty text is no text: S_FALSE and no string, as the interface wants.
HRESULT bstrOut(std::string_view s, BSTR* out) {
    // The out pointer is cleared before anything can fail, so the caller never frees a stale
    // string. A string that is returned belongs to the caller, who releases it with SysFreeString.
    if (!out) return E_POINTER;
    *out = nullptr;
    if (s.empty()) return S_FALSE;
    std::wstring w = u16(s);
    *out = SysAllocStringLen(w.data(), UINT(w.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Writes a child id as VT_I4. VariantInit overwrites without freeing, so v must not own anything
// at this point; 0 stands for the client object itself.
void childOut(VARIANT* v, long child) {
    VariantInit(v);
    v->vt = VT_I4;
    v->lVal = child;
}

}  // namespace

// ================================================================ the object

// Reads the popup through its record while the window lives; afterwards
// (disconnect) every method answers CO_E_OBJNOTCONNECTED.
struct accServer final : IAccessible {
    accServer(popup& p, HWND hwnd) : p_(&p), hwnd_(hwnd) {}

    // Cuts the object off from the popup without destroying it, since clients may still hold
    // references. With both members null, live() is false before it would touch the record.
    void disconnect() {
        p_ = nullptr;
        hwnd_ = nullptr;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // The interfaces form one inheritance chain, so a single pointer serves all three, and
        // asking for IUnknown gives the same address each time, as COM identity requires.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ no longer exists once the object has deleted
        // itself.
        LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return ULONG(n);
    }

    // IDispatch: screen readers call the interface's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (n) *n = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: the tree
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!live()) return CO_E_OBJNOTCONNECTED;
        // The parent is the system's own object for the same window, which holds title bar, frame
        // and this client area. The reference it returns belongs to the caller.
        return AccessibleObjectFromWindow(hwnd_, DWORD(OBJID_WINDOW), __uuidof(IDispatch),
                                          reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
        if (!n) return E_POINTER;
        // Child ids are positions in the list that access() builds at the moment of the call. An
        // id that a client keeps across a change of the list may therefore name another element
        // later.
        if (!live()) return CO_E_OBJNOTCONNECTED;
        *n = long(p_->access().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        accElem e;
        HRESULT hr = elem(child, e);
        // Recodes the answer of elem: a valid child id gives S_FALSE with a null object, which
        // tells the client to go on using the parent with that id. The object's own id is no child
        // and becomes E_INVALIDARG; other failures pass unchanged.
        return FAILED(hr) ? hr : hr == S_OK ? S_FALSE : E_INVALIDARG;  // simple elements have no object
    }

    // IAccessible: what an element is
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        // In these lambdas a null element means the client object was asked about, not that
        // something failed; failures have already returned in text().
        return text(child, out, [this](const accElem* e) { return e ? e->name : title(); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return text(child, out, [](const accElem* e) { return e ? e->value : std::string(); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return text(child, out, [](const accElem* e) { return e ? e->description : std::string(); });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return text(child, out, [](const accElem* e) { return std::string(e ? actionName(*e) : ""); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return text(child, out, [](const accElem*) { return std::string(); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return text(child, out, [](const accElem*) { return std::string(); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = -1;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return number(child, out, [](const accElem* e) { return e ? roleOf(e->role) : long(ROLE_SYSTEM_CLIENT); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        // GetFocus sees only the calling thread's focus, so this has to run on the window thread.
        // The client object asks the system for its focus, while an element's focused state comes
        // from its own flag in stateOf.
        return number(child, out, [this](const accElem* e) {
            return e ? stateOf(*e) : long(STATE_SYSTEM_FOCUSABLE | (GetFocus() == hwnd_ ? STATE_SYSTEM_FOCUSED : 0));
        });
    }

    // IAccessible: where it is
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
        if (!x || !y || !w || !h) return E_POINTER;
        *x = *y = *w = *h = 0;
        accElem e;
        HRESULT hr = elem(child, e);
        if (FAILED(hr)) return hr;
        RECT r{};
        // Elements sharing a layout edge get the same device edge when both edges are converted; a
        // separately scaled width could leave a gap or an overlap. The object itself (S_FALSE)
        // takes the whole client rectangle, already in device pixels.
        if (hr == S_OK)
            r = {px(e.x, p_->dpi), px(e.y, p_->dpi), px(e.x + e.w, p_->dpi),
                 px(e.y + e.h, p_->dpi)};  // edge by edge, as painted
        else
            GetClientRect(hwnd_, &r);
        // Converts the rectangle's two corners from client to screen coordinates. Width and height
        // are taken only afterwards, from the converted edges.
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        *x = r.left;
        *y = r.top;
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long sx, long sy, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!live()) return CO_E_OBJNOTCONNECTED;
        POINT pt{sx, sy};
        RECT client;
        GetClientRect(hwnd_, &client);
        ScreenToClient(hwnd_, &pt);
        // The test is made in device pixels, before the conversion to layout units. A point
        // outside the client area leaves the VARIANT empty; inside, an answer of 0 means the
        // client object itself.
        if (!PtInRect(&client, pt)) return S_FALSE;
        childOut(out, childAt(layoutOf(pt.x, p_->dpi), layoutOf(pt.y, p_->dpi)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        accElem e;
        HRESULT hr = elem(start, e);
        if (FAILED(hr)) return hr;
        // Reading lVal is valid here because elem has already rejected any VARIANT that is not
        // VT_I4 and any id outside the list.
        const long n = long(p_->access().size()), from = start.lVal;
        // 0 means no target, so an unknown direction, or a first or last child asked of an
        // element, ends in S_FALSE. The spatial directions simply follow list order.
        long to = 0;
        if (hr == S_FALSE) {  // from the client object: only into it
            if (dir == NAVDIR_FIRSTCHILD) to = 1;
            if (dir == NAVDIR_LASTCHILD) to = n;
        } else if (dir == NAVDIR_NEXT || dir == NAVDIR_DOWN || dir == NAVDIR_RIGHT) {
            to = from + 1;
        } else if (dir == NAVDIR_PREVIOUS || dir == NAVDIR_UP || dir == NAVDIR_LEFT) {
            to = from - 1;
        }
        // One range check covers both ends: with three elements, next from 3 gives 4 and previous
        // from 1 gives 0, and both are refused. With an empty list, first child gives 1 > 0 and
        // last child gives 0, so neither finds anything.
        if (to < 1 || to > n) return S_FALSE;
        childOut(out, to);
        return S_OK;
    }

    // IAccessible: focus and selection follow the keyboard focus
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!live()) return CO_E_OBJNOTCONNECTED;
        if (GetFocus() != hwnd_) return S_FALSE;
        // When the window has the keyboard focus but no element matches the popup's focus id,
        // accChildOf gives 0 and the client object itself is reported as focused.
        childOut(out, accChildOf(p_->access(), p_->focus));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        // No selection is listed here; a selected tab or radio button shows it through its state
        // bits in get_accState.
        return live() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        accElem e;
        HRESULT hr = elem(child, e);
        if (hr != S_OK) return FAILED(hr) ? hr : S_FALSE;
        // Only taking the focus is supported, and other flags are ignored. The popup is told its
        // focus by action id, so an element without an action cannot receive it.
        if (!(flags & SELFLAG_TAKEFOCUS) || e.action.empty()) return S_FALSE;
        popupFocus(*p_, hwnd_, e.action);
        return S_OK;
    }

    // IAccessible: acting
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        accElem e;
        HRESULT hr = elem(child, e);
        if (FAILED(hr)) return hr;
        if (hr == S_FALSE || e.action.empty()) return DISP_E_MEMBERNOTFOUND;
        // If the window ends during the press, accDisconnect drops the popup's reference: with no
        // other holder the count goes 1, 2, 1 and reaches 0 only at the Release below. The element
        // is a local copy, so its action id stays valid, and no member is read after the press.
        AddRef();  // the action may end the window, and with it the popup's reference
        popupPress(*p_, hwnd_, e.action);
        Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    LONG refs_ = 1;  // the popup's own reference
    popup* p_;
    HWND hwnd_;

    // Checked before each use of the popup: the record must still be attached, its access function
    // set and the window alive. Since p_ is tested first, a disconnected object never follows the
    // null pointer.
    bool live() const { return p_ && p_->access && IsWindow(hwnd_); }

    // S_OK with the element for a child id, S_FALSE for the object itself.
    HRESULT elem(const VARIANT& child, accElem& e) const {
        // S_FALSE counts as success for FAILED, so callers must tell three outcomes apart:
        // failure, S_OK with e filled, and S_FALSE with e left untouched.
        if (!live()) return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4) return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF) return S_FALSE;
        std::vector<accElem> all = p_->access();
        // The test for ids below 1 comes before the cast, which would turn a negative id into a
        // huge index. Id 1 is all[0], and an id equal to the size is the last valid one.
        if (child.lVal < 1 || size_t(child.lVal) > all.size()) return E_INVALIDARG;
        e = std::move(all[size_t(child.lVal - 1)]);
        return S_OK;
    }

    // Shared path of the string properties: resolves the child, then lets `of` choose the text
    // from the element, or from null for the client object. The element lives on this stack frame,
    // so `of` must return a string of its own and keep no pointer.
    template <class pick>
    HRESULT text(const VARIANT& child, BSTR* out, pick of) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        accElem e;
        HRESULT hr = elem(child, e);
        if (FAILED(hr)) return hr;
        return bstrOut(of(hr == S_OK ? &e : nullptr), out);
    }

    // A number about a child, or with no element about the client object.
    template <typename F>
    HRESULT number(const VARIANT& child, VARIANT* out, F of) const {
        if (!out) return E_POINTER;
        VariantInit(out);
        accElem e;
        HRESULT hr = elem(child, e);
        if (FAILED(hr)) return hr;
        out->vt = VT_I4;
        out->lVal = of(hr == S_OK ? &e : nullptr);
        return S_OK;
    }

    std::string title() const {
        // The buffer holds 255 characters and the terminator; a longer title is cut there.
        wchar_t t[256] = {};
        GetWindowTextW(hwnd_, t, 256);
        return u8(t);
    }

    // The element the window's own hit function names for the point, else
    // the first one drawn there (texts have no area of their own), else the
    // client object itself.
    long childAt(int x, int y) const {
        const std::vector<accElem> all = p_->access();
        const std::string id = p_->hit(x, y);
        // "caption" is the hit function's answer where no other area lies, so it counts as no hit
        // and the rectangles below get their turn. An id that no element carries as its action
        // does the same.
        if (long c = id == "caption" ? 0 : accChildOf(all, id)) return c;
        for (size_t i = 0; i < all.size(); i++) {
            const accElem& e = all[i];
            // Right and bottom edges are excluded: x = 10 with w = 20 covers 10 to 29, so
            // adjoining elements never both match. Where elements overlap, the earlier one in the
            // list wins.
            if (x >= e.x && x < e.x + e.w && y >= e.y && y < e.y + e.h) return long(i + 1);
        }
        return CHILDID_SELF;
    }
};

// ================================================================ the server

bool accGetObject(popup& p, HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result) {
    // Only the low 32 bits of lp carry the object id, and they are compared as signed: 0xFFFFFFFC
    // becomes -4, which is OBJID_CLIENT, whether or not lp arrived sign-extended.
    if (LONG(DWORD(lp)) != OBJID_CLIENT || !p.access) return false;
    // Calls from other processes arrive through COM on this thread; it is the
    // window thread, so an apartment there (the taskbar unit may have made it).
    static thread_local bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)com;
    // Made once and then reused, so every client of this window shares one object. The popup keeps
    // the creating reference until accDisconnect.
    if (!p.server) p.server = new accServer(p, hwnd);
    result = LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(p.server));
    return true;
}

void accDisconnect(popup& p) {
    if (!p.server) return;
    accServer* s = p.server;
    // The record forgets the object first, so a repeated call returns at once. Release has to come
    // last, because it may delete the object that the two calls before it still use.
    p.server = nullptr;
    s->disconnect();
    CoDisconnectObject(static_cast<IAccessible*>(s), 0);  // other processes' proxies let go too
    s->Release();
}

long accChildOf(std::span<const accElem> elems, std::string_view action) {
    // Elements without an action carry an empty one, so an empty search would match the first
    // plain text. With the actions "", "tab0", "tab1", looking for "tab1" gives 3 and looking for
    // "" gives 0.
    if (action.empty()) return 0;
    for (size_t i = 0; i < elems.size(); i++)
        if (elems[i].action == action) return long(i + 1);
    return 0;
}

// ================================================================ events

void accNotify(HWND hwnd, DWORD event, long child) { NotifyWinEvent(event, hwnd, OBJID_CLIENT, child); }

// accCompare gives zero-based positions, hence the + 1 for child ids. A reader may answer an event
// by querying the object, which reads the popup anew, so the popup should already hold the new
// list when this is called.
void accAnnounce(HWND hwnd, std::span<const accElem> before, std::span<const accElem> now) {
    const accDiff d = accCompare(before, now);
    if (d.reordered) accNotify(hwnd, EVENT_OBJECT_REORDER, CHILDID_SELF);
    for (size_t i : d.values) accNotify(hwnd, EVENT_OBJECT_VALUECHANGE, long(i + 1));
    for (size_t i : d.names) accNotify(hwnd, EVENT_OBJECT_NAMECHANGE, long(i + 1));
}
