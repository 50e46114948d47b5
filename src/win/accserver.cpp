// The IAccessible objects of a popup's client area and the WinEvents around
// them.
//
// Sections: units · roles, states, texts · the tree · the objects · the server · shared with UI Automation · events
#include "accserver.h"

#include <oleacc.h>

#include <map>
#include <memory>

#include "lang.h"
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
    static const struct {
        accRole role;
        long sys;
    } roles[] = {
        {accRole::pushButton, ROLE_SYSTEM_PUSHBUTTON},   {accRole::checkBox, ROLE_SYSTEM_CHECKBUTTON},
        {accRole::radioButton, ROLE_SYSTEM_RADIOBUTTON}, {accRole::pageTab, ROLE_SYSTEM_PAGETAB},
        {accRole::pageTabList, ROLE_SYSTEM_PAGETABLIST}, {accRole::grouping, ROLE_SYSTEM_GROUPING},
        {accRole::titleBar, ROLE_SYSTEM_TITLEBAR},       {accRole::statusBar, ROLE_SYSTEM_STATUSBAR},
        {accRole::progressBar, ROLE_SYSTEM_PROGRESSBAR}, {accRole::staticText, ROLE_SYSTEM_STATICTEXT},
        {accRole::graphic, ROLE_SYSTEM_GRAPHIC},         {accRole::text, ROLE_SYSTEM_TEXT},
        {accRole::toggleButton, ROLE_SYSTEM_PUSHBUTTON},
    };
    for (const auto& m : roles)
        if (m.role == r) return m.sys;
    return ROLE_SYSTEM_STATICTEXT;
}

long stateOf(const elem& e) {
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
std::string_view actionName(const elem& e) {
    if (e.action.empty()) return "";
    if (e.role == accRole::checkBox) return tr("Umschalten");
    if (e.role == accRole::radioButton || e.role == accRole::pageTab) return tr("Auswählen");
    return tr("Drücken");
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

// ================================================================ the tree

bool hasMembers(const scene& s, int i) { return !membersOf(s, s.elems[size_t(i)].id).empty(); }

// The windows' objects share what they read: the popup while its window lives.
struct accLink {
    popup* p = nullptr;
    HWND hwnd = nullptr;
    std::map<std::string, IAccessible*> objects;  // the child objects handed out, by element id
};

}  // namespace

// ================================================================ the objects

// One element of the window's tree, or (with an empty id) the client object.
struct accServer final : IAccessible {
    accServer(std::shared_ptr<accLink> link, std::string id) : link_(std::move(link)), id_(std::move(id)) {}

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
        const scene* s = nullptr;
        const int self = selfIn(s);
        if (self == gone) return CO_E_OBJNOTCONNECTED;
        if (self < 0)
            return AccessibleObjectFromWindow(link_->hwnd, DWORD(OBJID_WINDOW), __uuidof(IDispatch),
                                              reinterpret_cast<void**>(out));
        *out = objectFor(s->elems[size_t(self)].parent);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
        if (!n) return E_POINTER;
        const scene* s = nullptr;
        if (selfIn(s) == gone) return CO_E_OBJNOTCONNECTED;
        *n = long(membersOf(*s, id_).size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const scene* s = nullptr;
        int i = 0;
        const HRESULT hr = resolve(child, s, i);
        if (FAILED(hr)) return hr;
        if (i < 0 || hr == S_FALSE) return E_INVALIDARG;
        if (!hasMembers(*s, i)) return S_FALSE;  // a simple element has no object of its own
        *out = objectFor(s->elems[size_t(i)].id);
        return S_OK;
    }

    // IAccessible: what an element is
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return text(child, out, [this](const elem* e) { return e ? e->name : title(); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return text(child, out, [](const elem* e) { return e ? e->value : std::string(); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return text(child, out, [](const elem* e) { return e ? e->description : std::string(); });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return text(child, out, [](const elem* e) { return std::string(e ? actionName(*e) : ""); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return text(child, out, [](const elem*) { return std::string(); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return text(child, out, [](const elem*) { return std::string(); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = -1;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return number(child, out, [](const elem* e) { return e ? roleOf(e->role) : long(ROLE_SYSTEM_CLIENT); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return number(child, out, [this](const elem* e) {
            return e ? stateOf(*e)
                     : long(STATE_SYSTEM_FOCUSABLE | (GetFocus() == link_->hwnd ? STATE_SYSTEM_FOCUSED : 0));
        });
    }

    // IAccessible: where it is
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
        if (!x || !y || !w || !h) return E_POINTER;
        *x = *y = *w = *h = 0;
        const scene* s = nullptr;
        int i = 0;
        const HRESULT hr = resolve(child, s, i);
        if (FAILED(hr)) return hr;
        RECT r{};
        if (i >= 0) {
            r = accScreenBox(*link_->p, link_->hwnd, s->elems[size_t(i)].box);
        } else {
            GetClientRect(link_->hwnd, &r);
            MapWindowPoints(link_->hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
        }
        *x = r.left;
        *y = r.top;
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long sx, long sy, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        const scene* s = nullptr;
        const int self = selfIn(s);
        if (self == gone) return CO_E_OBJNOTCONNECTED;
        POINT pt;
        if (!accLayoutAt(*link_->p, link_->hwnd, sx, sy, pt)) return S_FALSE;
        const int x = pt.x, y = pt.y;
        const int at = accMemberOn(*s, accElementAt(*s, x, y), id_);
        if (at >= 0) return memberOut(*s, at, out);
        if (self >= 0 && !s->elems[size_t(self)].box.contains(x, y)) return S_FALSE;
        childOut(out, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        const scene* s = nullptr;
        int from = 0;
        const HRESULT hr = resolve(start, s, from);
        if (FAILED(hr)) return hr;
        const bool back = dir == NAVDIR_PREVIOUS || dir == NAVDIR_UP || dir == NAVDIR_LEFT;
        const bool ahead = dir == NAVDIR_NEXT || dir == NAVDIR_DOWN || dir == NAVDIR_RIGHT;
        // Into the element: its first or last member.
        if (dir == NAVDIR_FIRSTCHILD || dir == NAVDIR_LASTCHILD) {
            const std::vector<int> kids = membersOf(*s, from < 0 ? std::string_view() : s->elems[size_t(from)].id);
            if (kids.empty()) return S_FALSE;
            return nodeOut(*s, dir == NAVDIR_FIRSTCHILD ? kids.front() : kids.back(), out);
        }
        // Beside it, in its group: the window's own object has nobody beside it.
        if (from < 0 || (!back && !ahead)) return S_FALSE;
        const std::vector<int> sibs = membersOf(*s, s->elems[size_t(from)].parent);
        size_t k = 0;
        while (sibs[k] != from) ++k;
        if ((back && k == 0) || (ahead && k + 1 == sibs.size())) return S_FALSE;
        return nodeOut(*s, sibs[back ? k - 1 : k + 1], out);
    }

    // IAccessible: focus and selection follow the keyboard focus
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        const scene* s = nullptr;
        if (selfIn(s) == gone) return CO_E_OBJNOTCONNECTED;
        if (GetFocus() != link_->hwnd) return S_FALSE;
        const int at = accMemberOn(*s, sceneIndex(*s, link_->p->focus), id_);
        if (at >= 0) return memberOut(*s, at, out);
        childOut(out, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        const scene* s = nullptr;
        if (selfIn(s) == gone) return CO_E_OBJNOTCONNECTED;
        for (int i : membersOf(*s, id_))
            if (s->elems[size_t(i)].state & accSelected) return memberOut(*s, i, out);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        const scene* s = nullptr;
        int i = 0;
        const HRESULT hr = resolve(child, s, i);
        if (FAILED(hr)) return hr;
        if (i < 0 || !(flags & SELFLAG_TAKEFOCUS) || s->elems[size_t(i)].action.empty()) return S_FALSE;
        const std::string id = s->elems[size_t(i)].id;
        popupFocus(*link_->p, link_->hwnd, id);
        return S_OK;
    }

    // IAccessible: acting
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const scene* s = nullptr;
        int i = 0;
        const HRESULT hr = resolve(child, s, i);
        if (FAILED(hr)) return hr;
        if (i < 0 || s->elems[size_t(i)].action.empty()) return DISP_E_MEMBERNOTFOUND;
        const std::string action = s->elems[size_t(i)].action;  // the press makes a new scene
        AddRef();  // the action may end the window, and with it the popup's reference
        popupPress(*link_->p, link_->hwnd, action);
        Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        const scene* s = nullptr;
        int i = 0;
        const HRESULT hr = resolve(child, s, i);
        if (FAILED(hr)) return hr;
        if (i < 0 || !link_->p->setValue) return DISP_E_MEMBERNOTFOUND;
        const elem& e = s->elems[size_t(i)];
        if (e.role != accRole::text || (e.state & (accReadOnly | accDisabled))) return DISP_E_MEMBERNOTFOUND;
        const std::string id = e.id;  // setting the value makes a new scene
        link_->p->setValue(link_->hwnd, id, value ? u8(std::wstring_view(value, SysStringLen(value))) : "");
        invalidate(link_->hwnd);
        return S_OK;
    }

private:
    static constexpr int gone = -2;  // the window or the element is no more
    LONG refs_ = 1;                  // its maker's reference
    std::shared_ptr<accLink> link_;
    std::string id_;                 // the element; empty: the client object

    bool live() const { return link_->p && IsWindow(link_->hwnd); }

    // The scene and the object's own element in it: its index, -1 for the
    // client object, gone when the window or the element has ended.
    int selfIn(const scene*& s) const {
        if (!live()) return gone;
        s = &popupScene(*link_->p);
        if (id_.empty()) return -1;
        const int i = sceneIndex(*s, id_);
        return i < 0 ? gone : i;
    }

    // The element a child id names: S_OK with its index, S_FALSE with the
    // object's own (-1 for the client object). Members count from 1 in
    // order; the client object also takes an element's negative number.
    HRESULT resolve(const VARIANT& child, const scene*& s, int& i) const {
        const int self = selfIn(s);
        if (self == gone) return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4) return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF) {
            i = self;
            return S_FALSE;
        }
        if (child.lVal < 0 && id_.empty()) {
            i = sceneIndex(*s, popupNumbered(*link_->p, -static_cast<long long>(child.lVal)));
            return i < 0 ? E_INVALIDARG : S_OK;
        }
        const std::vector<int> kids = membersOf(*s, id_);
        if (child.lVal < 1 || size_t(child.lVal) > kids.size()) return E_INVALIDARG;
        i = kids[size_t(child.lVal - 1)];
        return S_OK;
    }

    // The object of an element with that id ("" the client object), one per
    // element for as long as the window lives; the caller gets a reference.
    IDispatch* objectFor(const std::string& id) const {
        IAccessible* a = nullptr;
        if (id.empty()) {
            a = link_->p->server;
        } else if (auto it = link_->objects.find(id); it != link_->objects.end()) {
            a = it->second;
        } else {
            a = new accServer(link_, id);
            link_->objects[id] = a;
        }
        a->AddRef();
        return a;
    }

    // A member of this object: a simple child by its place, an element with
    // members as its object.
    HRESULT memberOut(const scene& s, int i, VARIANT* out) const {
        if (hasMembers(s, i)) return nodeOut(s, i, out);
        const std::vector<int> kids = membersOf(s, id_);
        for (size_t k = 0; k < kids.size(); ++k)
            if (kids[k] == i) childOut(out, long(k + 1));
        return S_OK;
    }

    // Any element, as seen from this object: one of its simple members by
    // its place, any other as its own object.
    HRESULT nodeOut(const scene& s, int i, VARIANT* out) const {
        if (s.elems[size_t(i)].parent == id_ && !hasMembers(s, i)) return memberOut(s, i, out);
        VariantInit(out);
        out->vt = VT_DISPATCH;
        out->pdispVal = objectFor(s.elems[size_t(i)].id);
        return S_OK;
    }

    template <class pick>
    HRESULT text(const VARIANT& child, BSTR* out, pick of) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        const scene* s = nullptr;
        int i = 0;
        const HRESULT hr = resolve(child, s, i);
        if (FAILED(hr)) return hr;
        return bstrOut(of(i >= 0 ? &s->elems[size_t(i)] : nullptr), out);
    }

    // A number about an element, or with no element about the client object.
    template <typename F>
    HRESULT number(const VARIANT& child, VARIANT* out, F of) const {
        if (!out) return E_POINTER;
        VariantInit(out);
        const scene* s = nullptr;
        int i = 0;
        const HRESULT hr = resolve(child, s, i);
        if (FAILED(hr)) return hr;
        out->vt = VT_I4;
        out->lVal = of(i >= 0 ? &s->elems[size_t(i)] : nullptr);
        return S_OK;
    }

    std::string title() const {
        wchar_t t[256] = {};
        GetWindowTextW(link_->hwnd, t, 256);
        return u8(t);
    }

    friend void accDisconnect(popup& p);
};

// ================================================================ the server

bool accGetObject(popup& p, HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (LONG(DWORD(lp)) != OBJID_CLIENT || !p.build) return false;
    accApartment();
    if (!p.server) {
        auto link = std::make_shared<accLink>();
        link->p = &p;
        link->hwnd = hwnd;
        p.server = new accServer(link, "");
    }
    result = LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(p.server));
    return true;
}

void accDisconnect(popup& p) {
    if (!p.server) return;
    accServer* s = p.server;
    p.server = nullptr;
    const std::shared_ptr<accLink> link = s->link_;
    link->p = nullptr;
    link->hwnd = nullptr;
    // Other processes' proxies let go too.
    for (auto& [id, a] : link->objects) {
        CoDisconnectObject(a, 0);
        a->Release();
    }
    link->objects.clear();
    CoDisconnectObject(static_cast<IAccessible*>(s), 0);
    s->Release();
}

long accChildOf(const popup& p, std::string_view id) { return -popupNumber(p, id); }

// ================================================================ shared with UI Automation

void accApartment() {
    static thread_local bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)com;
}

int accMemberOn(const scene& s, int i, std::string_view group) {
    while (i >= 0 && s.elems[size_t(i)].parent != group) i = sceneIndex(s, s.elems[size_t(i)].parent);
    return i;
}

int accElementAt(const scene& s, int x, int y) {
    if (const elem* e = sceneHit(s, x, y)) return int(e - s.elems.data());
    int found = -1;
    for (std::string parent;;) {
        int next = -1;
        for (int i : membersOf(s, parent))
            if (s.elems[size_t(i)].box.contains(x, y)) {
                next = i;
                break;
            }
        if (next < 0) return found;
        found = next;
        parent = s.elems[size_t(next)].id;
    }
}

RECT accScreenBox(const popup& p, HWND hwnd, const area& b) {
    RECT r{px(b.x, p.dpi), px(b.y, p.dpi), px(b.x + b.w, p.dpi), px(b.y + b.h, p.dpi)};
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool accLayoutAt(const popup& p, HWND hwnd, long sx, long sy, POINT& at) {
    POINT pt{sx, sy};
    RECT client;
    GetClientRect(hwnd, &client);
    ScreenToClient(hwnd, &pt);
    if (!PtInRect(&client, pt)) return false;
    at = {layoutOf(pt.x, p.dpi), layoutOf(pt.y, p.dpi)};
    return true;
}

// ================================================================ events

void accNotify(HWND hwnd, DWORD event, long child) { NotifyWinEvent(event, hwnd, OBJID_CLIENT, child); }

void accAnnounce(const popup& p, std::span<const sceneEvent> events) {
    static const struct {
        change what;
        DWORD event;
    } kinds[] = {
        {change::reorder, EVENT_OBJECT_REORDER}, {change::state, EVENT_OBJECT_STATECHANGE},
        {change::selection, EVENT_OBJECT_SELECTION}, {change::value, EVENT_OBJECT_VALUECHANGE},
        {change::name, EVENT_OBJECT_NAMECHANGE}, {change::focus, EVENT_OBJECT_FOCUS},
    };
    for (const sceneEvent& e : events)
        for (const auto& k : kinds)
            if (k.what == e.what) {
                const long child = accChildOf(p, e.id);
                if (child != 0 || e.id.empty()) accNotify(p.hwnd, k.event, child);
            }
}
