// The UI Automation fragments of a popup's scene and the events around them.
//
// Sections: the system's functions · roles and patterns · values · the fragments · the server · events
#include "uiaserver.h"

#include <map>
#include <memory>
#include <string>

#include "accserver.h"
#include "dllload.h"
#include "lang.h"
#include "popup.h"
#include "winstr.h"

// ================================================================ the system's functions

namespace {

template <typename F>
F core(const char* name) {
    return systemFunction<F>(L"uiautomationcore.dll", name);
}

// The calls the server makes for itself; the events go through uiaCalls.
struct coreCalls {
    uiaReturnRawElementProviderFn returnProvider = core<uiaReturnRawElementProviderFn>("UiaReturnRawElementProvider");
    uiaHostProviderFromHwndFn hostProvider = core<uiaHostProviderFromHwndFn>("UiaHostProviderFromHwnd");
    uiaDisconnectProviderFn disconnect = core<uiaDisconnectProviderFn>("UiaDisconnectProvider");
};

// Resolved at the first call and kept for the life of the program. An entry may be null, so each
// caller tests it before the call.
const coreCalls& coreNow() {
    static const coreCalls c;
    return c;
}

// A function the system lacks leaves its member unset, and the code that raises events tests each
// member before calling it. One missing export thus silences one kind of event and leaves the
// others working.
uiaCalls systemCalls() {
    uiaCalls c;
    if (auto f = core<uiaClientsAreListeningFn>("UiaClientsAreListening")) c.listening = [f] { return f() != FALSE; };
    if (auto f = core<uiaRaiseAutomationEventFn>("UiaRaiseAutomationEvent")) c.event = f;
    if (auto f = core<uiaRaiseAutomationPropertyChangedEventFn>("UiaRaiseAutomationPropertyChangedEvent"))
        c.property = f;
    if (auto f = core<uiaRaiseStructureChangedEventFn>("UiaRaiseStructureChangedEvent")) c.structure = f;
    if (auto f = core<uiaRaiseNotificationEventFn>("UiaRaiseNotificationEvent")) c.notification = f;
    return c;
}

}  // namespace

// The table is filled at the first call, so asking for it is what looks up the event functions.
// The reference is not const: a caller can put its own functions in, and every later event goes
// through them.
uiaCalls& uiaSystem() {
    static uiaCalls c = systemCalls();
    return c;
}

// ================================================================ roles and patterns

struct uiaNode;

namespace {

// Push and toggle buttons are both Button here; what tells them apart for a client is the pattern,
// Invoke for one and Toggle for the other. A role not in the table is told as plain text.
CONTROLTYPEID controlTypeOf(accRole r) {
    static const struct {
        accRole role;
        CONTROLTYPEID type;
    } types[] = {
        {accRole::pushButton, uiaButton},       {accRole::toggleButton, uiaButton},
        {accRole::checkBox, uiaCheckBox},       {accRole::radioButton, uiaRadioButton},
        {accRole::pageTab, uiaTabItem},         {accRole::pageTabList, uiaTab},
        {accRole::grouping, uiaGroup},          {accRole::titleBar, uiaTitleBar},
        {accRole::statusBar, uiaStatusBar},     {accRole::progressBar, uiaProgressBar},
        {accRole::staticText, uiaText},         {accRole::graphic, uiaImage},
        {accRole::text, uiaEdit},
    };
    for (const auto& t : types)
        if (t.role == r) return t.type;
    return uiaText;
}

bool chosenAmong(accRole r) { return r == accRole::radioButton || r == accRole::pageTab; }

// The patterns an element's role asks for. A group offers Selection when
// its members are options or tabs: a choice, a row of tabs, not a field
// with its buttons.
bool hasPattern(const scene& s, const elem& e, PATTERNID pattern) {
    // The one place that decides what an element offers: GetPatternProvider and QueryInterface
    // both ask here, so the two ways to a pattern can't disagree. Invoke and Toggle also need an
    // action, as there would be nothing to press without one.
    switch (pattern) {
    case UIA_InvokePatternId:
        return (e.role == accRole::pushButton || e.role == accRole::pageTab) && !e.action.empty();
    case UIA_TogglePatternId:
        return (e.role == accRole::checkBox || e.role == accRole::toggleButton) && !e.action.empty();
    // A tab has this pattern beside Invoke, and both end in the same press. No action is asked for
    // here, so an option without one can still tell whether it is chosen, while Select on it fails
    // in press.
    case UIA_SelectionItemPatternId:
        return chosenAmong(e.role);
    case UIA_SelectionPatternId:
        if (e.role == accRole::pageTabList) return true;
        if (e.role != accRole::grouping) return false;
        // The members are looked at in the scene of the moment, so the same group may offer
        // Selection in one scene and not in the next. One option or tab among them is enough.
        for (int i : membersOf(s, e.id))
            if (chosenAmong(s.elems[size_t(i)].role)) return true;
        return false;
    case UIA_RangeValuePatternId:
        return e.role == accRole::progressBar;
    case UIA_ValuePatternId:
        return e.role == accRole::text;
    }
    return false;
}

// What changes while the user reads elsewhere, told without moving the
// reader there: the status line and the session card.
bool liveElem(const elem& e) { return e.role == accRole::statusBar || e.id == "card:session"; }

// ================================================================ values

void textOut(VARIANT* v, std::string_view s) {
    if (s.empty()) return;  // VT_EMPTY: the property is not set here
    const std::wstring w = u16(s);
    v->vt = VT_BSTR;
    v->bstrVal = SysAllocStringLen(w.data(), UINT(w.size()));
    // A VT_BSTR with a null pointer would read as an empty string, so a failed allocation is told
    // as "not set" instead.
    if (!v->bstrVal) v->vt = VT_EMPTY;
}

void intOut(VARIANT* v, int n) {
    v->vt = VT_I4;
    v->lVal = n;
}

void boolOut(VARIANT* v, bool b) {
    v->vt = VT_BOOL;
    v->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
}

// Unlike textOut, an empty text gives an empty BSTR and S_OK here, so a client can tell an empty
// field from a failed call. The caller owns the string.
HRESULT bstrOut(std::string_view s, BSTR* out) {
    if (!out) return E_POINTER;
    const std::wstring w = u16(s);
    *out = SysAllocStringLen(w.data(), UINT(w.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

std::wstring classOf(HWND hwnd) {
    // Zeroed first, so a failed GetClassNameW gives an empty name, which textOut then leaves
    // unset.
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    return cls;
}

// A negative pct counts as 0, which keeps the value at or above the 0 that get_Minimum answers.
// get_Value and the value events both use this, so a card at -1 reads 0 and is also announced as
// 0.
double levelOf(const elem& e) { return e.pct < 0 ? 0 : e.pct; }

// A runtime id: the host's part, then the element's number for the window's life.
SAFEARRAY* runtimeIdOf(long number) {
    // Element number 7 gives the array {3, 7}. structureChanged builds the same pair for its
    // events, and the two must stay alike, or a client can't match a removed child to the element
    // it knew.
    SAFEARRAY* sa = SafeArrayCreateVector(VT_I4, 0, 2);
    if (!sa) return nullptr;
    LONG at = 0;
    int part = uiaAppendRuntimeId;
    SafeArrayPutElement(sa, &at, &part);
    at = 1;
    part = int(number);
    SafeArrayPutElement(sa, &at, &part);
    return sa;
}

// What the window's fragments share: the popup while its window lives, and
// one fragment per element id for as long as it does.
struct uiaLink {
    // Set to null by uiaDisconnect. A client may hold a node long after the window is gone, and
    // this null is what makes the node answer "not available" instead of reaching into the popup.
    popup* p = nullptr;
    HWND hwnd = nullptr;
    // The same pointer as the popup's uia, both standing for one reference. The root is not in
    // nodes.
    uiaNode* root = nullptr;
    // Each entry holds one reference to its node and each node holds the link, a ring that keeps
    // them all alive until uiaDisconnect breaks it.
    std::map<std::string, uiaNode*, std::less<>> nodes;
};

}  // namespace

// ================================================================ the fragments

// One element of the scene (or, with an empty id, the fragment root: the
// window's client area), with every pattern an element may have; which of
// them it offers, its role says.
struct uiaNode final : IRawElementProviderSimple,
                       IRawElementProviderFragment,
                       IRawElementProviderFragmentRoot,
                       IInvokeProvider,
                       IToggleProvider,
                       ISelectionProvider,
                       ISelectionItemProvider,
                       IRangeValueProvider,
                       IValueProvider {
    // The new node starts with one reference, which belongs to whoever made it: the link's map for
    // an element, the popup for the root.
    uiaNode(std::shared_ptr<uiaLink> link, std::string id) : link_(std::move(link)), id_(std::move(id)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // IUnknown is answered through one fixed base, as COM compares the IUnknown pointers to
        // tell whether two interfaces are the same object. The class has several IUnknown bases,
        // each at its own address, so the cast has to name one.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple))
            *out = static_cast<IRawElementProviderSimple*>(this);
        else if (iid == __uuidof(IRawElementProviderFragment))
            *out = static_cast<IRawElementProviderFragment*>(this);
        else if (iid == __uuidof(IRawElementProviderFragmentRoot) && id_.empty())
            *out = static_cast<IRawElementProviderFragmentRoot*>(this);
        else
            *out = patternFor(iid);
        // The pattern interfaces depend on the scene now: an element that has left it, or whose
        // role doesn't offer the pattern, gives E_NOINTERFACE here.
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local, since refs_ is gone once the object has deleted itself.
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return ULONG(n);
    }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override {
        if (!out) return E_POINTER;
        *out = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const elem* e = nullptr;
        if (const HRESULT hr = self(e); FAILED(hr)) return hr;
        // S_OK with a null pointer is how UI Automation is told that a pattern is not offered; an
        // error code would mean that the element itself failed. The root offers none.
        if (!e || !hasPattern(*scene_(), *e, pattern)) return S_OK;
        *out = static_cast<IUnknown*>(patternOf(pattern));
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* out) override {
        if (!out) return E_POINTER;
        // Set to VT_EMPTY before anything else, so a property that neither function below knows
        // goes back as S_OK with no value, and UI Automation uses its default or what the host
        // window says.
        VariantInit(out);
        const elem* e = nullptr;
        if (const HRESULT hr = self(e); FAILED(hr)) return hr;
        return e ? elementProperty(*e, id, out) : rootProperty(id, out);
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Only the root sits on a window of its own. The elements answer null, which marks them as
        // parts of the fragment and not as windows.
        if (!id_.empty() || !live()) return S_OK;
        const auto host = coreNow().hostProvider;
        return host ? host(link_->hwnd, out) : S_OK;
    }

    // IRawElementProviderFragment
    HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection dir, IRawElementProviderFragment** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The place in the tree is worked out from the scene at each call and not stored in the
        // node, so a node kept by a client across scenes still finds its present neighbours.
        const elem* e = nullptr;
        if (const HRESULT hr = self(e); FAILED(hr)) return hr;
        const scene& s = *scene_();
        if (dir == NavigateDirection_Parent) {
            // A top-level element has an empty parent, for which nodeFor gives the root. The root
            // itself answers null, as what lies above it comes from its host window.
            if (e) *out = nodeFor(e->parent);
            return S_OK;
        }
        if (dir == NavigateDirection_FirstChild || dir == NavigateDirection_LastChild) {
            const std::vector<int> kids = membersOf(s, id_);
            // nodeFor adds a reference, and it passes to the client with the pointer, here as in
            // the other methods that answer a node.
            if (!kids.empty())
                *out = nodeFor(s.elems[size_t(dir == NavigateDirection_FirstChild ? kids.front() : kids.back())].id);
            return S_OK;
        }
        if (!e) return S_OK;  // the root has nobody beside it
        const std::vector<int> sibs = membersOf(s, e->parent);
        // With siblings 4, 7, 9 and this element at 7, k is 1: next gives the node of 9, previous
        // that of 4. At either end of the row out stays null, which means there is no neighbour.
        const int me = sceneIndex(s, id_);
        for (size_t k = 0; k < sibs.size(); ++k)
            if (sibs[k] == me) {
                const bool next = dir == NavigateDirection_NextSibling;
                if (next && k + 1 < sibs.size()) *out = nodeFor(s.elems[size_t(sibs[k + 1])].id);
                if (!next && k > 0) *out = nodeFor(s.elems[size_t(sibs[k - 1])].id);
            }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const elem* e = nullptr;
        if (const HRESULT hr = self(e); FAILED(hr)) return hr;
        if (!e) return S_OK;  // the root's comes from its host
        *out = runtimeIdOf(popupNumber(*link_->p, id_));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* out) override {
        if (!out) return E_POINTER;
        *out = {};
        const elem* e = nullptr;
        if (const HRESULT hr = self(e); FAILED(hr)) return hr;
        if (!e) return S_OK;  // the root's is its host window's
        // UiaRect holds a width and a height where RECT holds the right and bottom edges: left 100
        // and right 340 become left 100 and width 240.
        const RECT r = accScreenBox(*link_->p, link_->hwnd, e->box);
        *out = {double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFocus() override {
        const elem* e = nullptr;
        if (const HRESULT hr = self(e); FAILED(hr)) return hr;
        if (!e) return S_OK;
        // The same test as IsKeyboardFocusable in elementProperty: only an element with an action
        // can take the focus. Changing one of the two means changing the other.
        if (e->action.empty()) return uiaInvalidOperation;
        popupFocus(*link_->p, link_->hwnd, std::string(id_));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const elem* e = nullptr;
        // e is not used afterwards; the call is there for its check. After uiaDisconnect the
        // link's root is null, and the next line would go through it.
        if (const HRESULT hr = self(e); FAILED(hr)) return hr;
        link_->root->AddRef();
        *out = link_->root;
        return S_OK;
    }

    // IRawElementProviderFragmentRoot: the scene's hit test and focus
    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const elem* e = nullptr;
        if (const HRESULT hr = self(e); FAILED(hr)) return hr;
        POINT at;
        // A point that can't be turned into the scene's layout units leaves out null, with S_OK.
        // Screen pixels come in, and accElementAt works in layout units.
        if (!accLayoutAt(*link_->p, link_->hwnd, long(x), long(y), at)) return S_OK;
        const scene& s = *scene_();
        const int i = accElementAt(s, at.x, at.y);
        *out = nodeFor(i < 0 ? std::string() : s.elems[size_t(i)].id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const elem* e = nullptr;
        if (const HRESULT hr = self(e); FAILED(hr)) return hr;
        // The member of the same name hides the Windows function, so the leading :: is needed;
        // without it the call would not compile.
        if (::GetFocus() != link_->hwnd) return S_OK;
        // Out stays null when the popup's focus names no element in the scene, or one without an
        // action.
        if (const elem* f = sceneFind(*scene_(), link_->p->focus); f && !f->action.empty()) *out = nodeFor(f->id);
        return S_OK;
    }

    // IInvokeProvider, IToggleProvider: what a click does
    HRESULT STDMETHODCALLTYPE Invoke() override { return press(); }
    HRESULT STDMETHODCALLTYPE Toggle() override { return press(); }
    HRESULT STDMETHODCALLTYPE get_ToggleState(ToggleState* out) override {
        if (!out) return E_POINTER;
        const elem* e = nullptr;
        // element and not self, as in every method of a pattern that reads e: self succeeds for
        // the root with e null, and the line after would go through it.
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        *out = (e->state & accChecked) ? ToggleState_On : ToggleState_Off;
        return S_OK;
    }

    // ISelectionProvider: a choice or a row of tabs, one member chosen
    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        const scene& s = *scene_();
        std::vector<IUnknown*> chosen;
        // Searches the whole group and takes each member marked chosen, so a group with none
        // chosen gives an empty array, not a null one.
        for (int i : membersOf(s, id_))
            if (s.elems[size_t(i)].state & accSelected)
                chosen.push_back(static_cast<IRawElementProviderSimple*>(nodeFor(s.elems[size_t(i)].id)));
        *out = SafeArrayCreateVector(VT_UNKNOWN, 0, ULONG(chosen.size()));
        // nodeFor gave one reference for each node, and it is released here whether or not the
        // array could be made. A node known only to the map goes from 1 to 2 in nodeFor, to 3 in
        // the array and back to 2.
        for (LONG k = 0; k < LONG(chosen.size()); ++k) {
            if (*out) SafeArrayPutElement(*out, &k, chosen[size_t(k)]);  // the array takes its own reference
            chosen[size_t(k)]->Release();
        }
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // This answer and the next are the same for every group, so neither looks at the scene, and
    // both still answer after the window is gone.
    HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* out) override { return flag(out, false); }
    HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* out) override { return flag(out, true); }

    // ISelectionItemProvider: an option or a tab, chosen as a click chooses it
    HRESULT STDMETHODCALLTYPE Select() override { return press(); }
    HRESULT STDMETHODCALLTYPE AddToSelection() override {
        // Adding the member that is already chosen succeeds as a no-op. For another one the call
        // is refused, as taking it would unchoose the present one; Select is the way to do that.
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        return (e->state & accSelected) ? S_OK : uiaInvalidOperation;  // one chosen at a time
    }
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override {
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        return (e->state & accSelected) ? uiaInvalidOperation : S_OK;  // one is always chosen
    }
    HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* out) override {
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        return flag(out, e->state & accSelected);
    }
    HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        *out = nodeFor(e->parent);
        return S_OK;
    }

    // IRangeValueProvider: a card's level, read only
    HRESULT STDMETHODCALLTYPE SetValue(double) override {
        // Looked up although the answer is a refusal in any case, so that an element that is gone
        // says so instead of claiming to be read only.
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        return uiaInvalidOperation;
    }
    HRESULT STDMETHODCALLTYPE get_Value(double* out) override {
        if (!out) return E_POINTER;
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        *out = levelOf(*e);
        return S_OK;
    }
    // IRangeValueProvider and IValueProvider both declare this method with the same signature, so
    // this one body answers for both. A progress bar is always read only; a text field is so
    // unless settable says otherwise.
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* out) override {
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        return flag(out, e->role != accRole::text || !settable(*e));
    }
    HRESULT STDMETHODCALLTYPE get_Maximum(double* out) override { return number(out, 100); }
    HRESULT STDMETHODCALLTYPE get_Minimum(double* out) override { return number(out, 0); }
    // A step of 0 here and in SmallChange, as the level can't be moved by a client.
    HRESULT STDMETHODCALLTYPE get_LargeChange(double* out) override { return number(out, 0); }
    HRESULT STDMETHODCALLTYPE get_SmallChange(double* out) override { return number(out, 0); }

    // IValueProvider: a field's text as it shows it
    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override {
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        // Tested before settable, which is false for a disabled field too: a field that is merely
        // off would otherwise be told as read only.
        if (e->state & accDisabled) return uiaElementNotEnabled;
        if (!settable(*e)) return uiaInvalidOperation;
        const std::string id = id_;  // setting the value makes a new scene
        // A null value clears the field. From here on e may point into a scene that has been
        // replaced, so it must not be used again.
        link_->p->setValue(link_->hwnd, id, value ? u8(value) : "");
        invalidate(link_->hwnd);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        return bstrOut(e->value, out);
    }

private:
    LONG refs_ = 1;  // its maker's reference
    // Shared, so the link outlives the popup for as long as a client holds any node, and its null
    // p can still be read.
    std::shared_ptr<uiaLink> link_;
    std::string id_;  // the element; empty: the root

    // Both tests are needed: p is null once uiaDisconnect has run, and IsWindow covers a window
    // destroyed without it having run yet.
    bool live() const { return link_->p && IsWindow(link_->hwnd); }
    // To be called only after live() or self() succeeded, since it goes through p unchecked.
    const scene* scene_() const { return &popupScene(*link_->p); }

    // The node's element in the scene now (nullptr for the root), or
    // UIA_E_ELEMENTNOTAVAILABLE when the window or the element is gone.
    HRESULT self(const elem*& e) const {
        // Null on every failure and for the root, so a caller must look at the result first: null
        // with S_OK means the root, null with an error means gone. The pointer is good only until
        // the next scene is made.
        e = nullptr;
        if (!live()) return uiaElementNotAvailable;
        if (id_.empty()) return S_OK;
        e = sceneFind(*scene_(), id_);
        return e ? S_OK : uiaElementNotAvailable;
    }
    // The same for a pattern's method, which the root has none of.
    HRESULT element(const elem*& e) const {
        const HRESULT hr = self(e);
        return FAILED(hr) ? hr : e ? S_OK : uiaElementNotAvailable;
    }

    // A field that takes a value: neither read-only nor off, in a window
    // that sets values.
    bool settable(const elem& e) const {
        // A window that gives no setValue function has only read-only fields, whatever their state
        // says.
        return !(e.state & (accReadOnly | accDisabled)) && bool(link_->p->setValue);
    }

    // The element's action, as a click runs it.
    HRESULT press() {
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        // Disabled comes first, so a disabled element with no action reports the more telling of
        // the two errors.
        if (e->state & accDisabled) return uiaElementNotEnabled;
        if (e->action.empty()) return uiaInvalidOperation;
        const std::string action = e->action;  // the press makes a new scene
        AddRef();  // the press may end the window, and with it the link's reference
        popupPress(*link_->p, link_->hwnd, action);
        Release();
        return S_OK;
    }

    static HRESULT flag(BOOL* out, bool b) {
        if (!out) return E_POINTER;
        *out = b ? TRUE : FALSE;
        return S_OK;
    }
    // Goes through element, unlike flag, so the fixed bounds of a level are refused once the card
    // is gone.
    HRESULT number(double* out, double n) const {
        if (!out) return E_POINTER;
        const elem* e = nullptr;
        if (const HRESULT hr = element(e); FAILED(hr)) return hr;
        *out = n;
        return S_OK;
    }

    // The node of an element id ("" the root), one per id for as long as the
    // window lives; the caller gets a reference.
    uiaNode* nodeFor(const std::string& id) const;

    void* patternFor(REFIID iid) {
        const elem* e = nullptr;
        // For the root, element fails, so the root answers to no pattern interface even though the
        // class implements them all.
        if (FAILED(element(e))) return nullptr;
        static const struct {
            const GUID* iid;
            PATTERNID pattern;
        } patterns[] = {
            {&__uuidof(IInvokeProvider), UIA_InvokePatternId},
            {&__uuidof(IToggleProvider), UIA_TogglePatternId},
            {&__uuidof(ISelectionProvider), UIA_SelectionPatternId},
            {&__uuidof(ISelectionItemProvider), UIA_SelectionItemPatternId},
            {&__uuidof(IRangeValueProvider), UIA_RangeValuePatternId},
            {&__uuidof(IValueProvider), UIA_ValuePatternId},
        };
        for (const auto& p : patterns)
            if (iid == *p.iid && hasPattern(*scene_(), *e, p.pattern)) return patternOf(p.pattern);
        return nullptr;
    }
    // The cast has to be made here, before the type is lost to void*. Each interface is a base at
    // its own address, and a plain `this` would hand the client the wrong method table. A new
    // pattern needs a case here and in hasPattern, and a row in patternFor.
    void* patternOf(PATTERNID pattern) {
        switch (pattern) {
        case UIA_InvokePatternId: return static_cast<IInvokeProvider*>(this);
        case UIA_TogglePatternId: return static_cast<IToggleProvider*>(this);
        case UIA_SelectionPatternId: return static_cast<ISelectionProvider*>(this);
        case UIA_SelectionItemPatternId: return static_cast<ISelectionItemProvider*>(this);
        case UIA_RangeValuePatternId: return static_cast<IRangeValueProvider*>(this);
        case UIA_ValuePatternId: return static_cast<IValueProvider*>(this);
        }
        return nullptr;
    }

    HRESULT elementProperty(const elem& e, PROPERTYID id, VARIANT* out) const {
        const popup& p = *link_->p;
        switch (id) {
        case UIA_ControlTypePropertyId: intOut(out, controlTypeOf(e.role)); break;
        case UIA_NamePropertyId: textOut(out, e.name); break;
        case UIA_AutomationIdPropertyId: textOut(out, e.id); break;
        case UIA_HelpTextPropertyId: textOut(out, e.description); break;
        // An element has no window of its own and gives the class of the window it is drawn in.
        case UIA_ClassNamePropertyId: textOut(out, u8(classOf(link_->hwnd))); break;
        case UIA_IsKeyboardFocusablePropertyId: boolOut(out, !e.action.empty()); break;
        case UIA_HasKeyboardFocusPropertyId:
            // Three things must hold: the window has the keyboard, the popup's focus is this
            // element, and the element has an action. This agrees with GetFocus, which names the
            // same element.
            boolOut(out, ::GetFocus() == link_->hwnd && p.focus == e.id && !e.action.empty());
            break;
        case UIA_IsEnabledPropertyId: boolOut(out, !(e.state & accDisabled)); break;
        case UIA_LiveSettingPropertyId:
            // For any other element the value stays VT_EMPTY, so a client doesn't treat it as a
            // live region.
            if (liveElem(e)) intOut(out, uiaPolite);
            break;
        }
        return S_OK;
    }

    HRESULT rootProperty(PROPERTYID id, VARIANT* out) const {
        // Room for 255 characters and the end; a longer title is cut by GetWindowTextW.
        wchar_t title[256] = {};
        switch (id) {
        case UIA_ControlTypePropertyId: intOut(out, uiaWindow); break;
        case UIA_NamePropertyId:
            GetWindowTextW(link_->hwnd, title, 256);
            textOut(out, u8(title));
            break;
        case UIA_ClassNamePropertyId: textOut(out, u8(classOf(link_->hwnd))); break;
        case UIA_IsKeyboardFocusablePropertyId: boolOut(out, true); break;
        case UIA_HasKeyboardFocusPropertyId:
            // The root has the focus itself while the window has the keyboard and the popup's
            // focus names no element of the scene.
            boolOut(out, ::GetFocus() == link_->hwnd && !sceneFind(*scene_(), link_->p->focus));
            break;
        case UIA_IsEnabledPropertyId: boolOut(out, true); break;
        }
        return S_OK;
    }

    friend void uiaDisconnect(popup& p);
    friend IRawElementProviderSimple* uiaRootOf(popup& p, HWND hwnd);
    // nodeOf calls nodeFor, which is private. It is defined outside the unnamed namespace, as this
    // declaration names a function of the global one.
    friend uiaNode* nodeOf(popup& p, const std::string& id);
};

uiaNode* uiaNode::nodeFor(const std::string& id) const {
    uiaNode* n = nullptr;
    // The link must still have its root, so callers come here only after self() succeeded or, in
    // nodeOf, while the popup has its uia.
    if (id.empty()) {
        n = link_->root;
    } else if (auto it = link_->nodes.find(id); it != link_->nodes.end()) {
        n = it->second;
    } else {
        // The first reference is the map's and the AddRef below is the caller's, so a new node
        // leaves with 2. A node stays in the map when its element leaves the scene, and serves
        // again if the id comes back, so a client sees the same object.
        n = new uiaNode(link_, id);
        link_->nodes.emplace(id, n);
    }
    n->AddRef();
    return n;
}

// ================================================================ the server

IRawElementProviderSimple* uiaRootOf(popup& p, HWND hwnd) {
    // Made at the first request and kept. From then on a set uia also tells uiaAnnounce and
    // uiaFocusBack that some client has asked for this window.
    if (!p.uia) {
        auto link = std::make_shared<uiaLink>();
        link->p = &p;
        link->hwnd = hwnd;
        link->root = new uiaNode(link, "");
        p.uia = link->root;
    }
    IRawElementProviderSimple* root = p.uia;
    // The caller's reference, apart from the one the popup keeps; uiaGetObject releases it after
    // the handover.
    root->AddRef();
    return root;
}

bool uiaGetObject(popup& p, HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result) {
    // Only the low 32 bits count: the id -25 may arrive as 0x00000000FFFFFFE7 in a 64-bit lParam,
    // which would not equal -25 if compared whole. False leaves the message to the caller, also
    // for a popup that has no build function.
    if (LONG(lp) != uiaRootObjectId || !p.build) return false;
    const auto give = coreNow().returnProvider;
    if (!give) return false;
    accApartment();
    IRawElementProviderSimple* root = uiaRootOf(p, hwnd);
    // The result has to go back as the window procedure's answer to WM_GETOBJECT, since it carries
    // the provider to the client.
    result = give(hwnd, wp, lp, root);
    root->Release();
    return true;
}

void uiaDisconnect(popup& p) {
    if (!p.uia) return;
    uiaNode* root = p.uia;
    // Cleared before the calls into the system, so a second uiaDisconnect returns at once and no
    // event is raised for a window that is going.
    p.uia = nullptr;
    // A copy of the pointer, as releasing the nodes below may delete each one that held the link;
    // this one keeps it until the function ends.
    const std::shared_ptr<uiaLink> link = root->link_;
    // UI Automation lets go of the window's provider (UiaReturnRawElementProvider's documented clean-up).
    if (const auto give = coreNow().returnProvider) give(link->hwnd, 0, 0, nullptr);
    const uiaCalls& calls = uiaSystem();
    const bool listened = calls.listening && calls.listening();
    const auto disconnect = coreNow().disconnect;
    // Set to null before the loop, after hwnd was last used. A client call arriving during a
    // disconnect then fails in self() and can't reach nodeFor, which would add to the map being
    // walked.
    link->p = nullptr;
    link->hwnd = nullptr;
    for (auto& [id, n] : link->nodes) {
        if (listened && disconnect) disconnect(n);
        // The map's reference. A node that no client holds is deleted here; the others stay and
        // answer "not available" until their last Release.
        n->Release();
    }
    link->nodes.clear();
    if (listened && disconnect) disconnect(root);
    link->root = nullptr;
    // The reference the popup held through uia, given up last.
    root->Release();
}

// ================================================================ events

// The node of an element for an event; the caller gets a reference.
uiaNode* nodeOf(popup& p, const std::string& id) { return p.uia->nodeFor(id); }

namespace {

// Takes over the reference nodeOf returns and must not be given a null node. It also covers the
// early returns and breaks of the functions that raise events.
struct held {  // a reference for the length of one call
    uiaNode* n;
    ~held() { n->Release(); }
    IRawElementProviderSimple* get() const { return static_cast<IRawElementProviderSimple*>(n); }
};

// Takes both values over: they are cleared here even when the system has no such function, so the
// strings made by textVar are freed in either case. Callers pass fresh values and don't keep them.
void raiseProperty(const uiaCalls& c, const held& n, PROPERTYID id, VARIANT before, VARIANT now) {
    if (c.property) c.property(n.get(), id, before, now);
    VariantClear(&before);
    VariantClear(&now);
}

VARIANT textVar(std::string_view s) {
    VARIANT v;
    VariantInit(&v);
    // An empty text stays a string here, where textOut would leave it unset, so a field going from
    // empty to "a" is announced with a string on both sides.
    const std::wstring w = u16(s);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(w.data(), UINT(w.size()));
    return v;
}
VARIANT intVar(int n) {
    VARIANT v;
    VariantInit(&v);
    intOut(&v, n);
    return v;
}
VARIANT boolVar(bool b) {
    VARIANT v;
    VariantInit(&v);
    boolOut(&v, b);
    return v;
}
VARIANT realVar(double d) {
    VARIANT v;
    VariantInit(&v);
    // A double, the type of the range value property that get_Value answers.
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

// Members added to or gone from a group (the window's own for ""): each
// added one raises ChildAdded on itself, each gone one ChildRemoved on the
// group, named by the number it had.
void structureChanged(popup& p, const uiaCalls& c, const scene& before, const std::string& group) {
    if (!c.structure) return;
    // p.shown must already be the new scene when this runs, and before the one it replaced. With
    // a, b before and b, c now, c raises ChildAdded, a ChildRemoved and b nothing.
    const scene& now = p.shown;
    for (int i : membersOf(now, group)) {
        const std::string& id = now.elems[size_t(i)].id;
        // Looked for in the whole old scene and not just in the group, so an element that only
        // changed its place is not told as new. The same holds for the gone ones below.
        if (sceneFind(before, id)) continue;
        held n{nodeOf(p, id)};
        int rid[2] = {uiaAppendRuntimeId, int(popupNumber(p, id))};
        c.structure(n.get(), StructureChangeType_ChildAdded, rid, 2);
    }
    for (int i : membersOf(before, group)) {
        const std::string& id = before.elems[size_t(i)].id;
        if (sceneFind(now, id)) continue;
        // If the group went with its member, the root speaks for it, as an element that has left
        // the scene can't be asked for anything.
        held g{nodeOf(p, sceneFind(now, group) ? group : std::string())};
        int rid[2] = {uiaAppendRuntimeId, int(popupNumber(p, id))};
        c.structure(g.get(), StructureChangeType_ChildRemoved, rid, 2);
    }
}

// A card that reached its limit with this scene is told once, politely
// but as news, since it changes what the user can do now.
void limitReached(const uiaCalls& c, const held& n, const elem& was, const elem& e) {
    // Only the step over the limit counts: 80 to 100 is told, 100 to 100 is not, and a card that
    // fell to 90 is told again when it comes back to 100.
    if (!c.notification || e.role != accRole::progressBar || e.pct < 100 || was.pct >= 100) return;
    const std::wstring text = u16(e.name + ": " + std::string(tr("Limit erreicht")));
    BSTR say = SysAllocStringLen(text.data(), UINT(text.size()));
    // A fixed name for this kind of news, by which a client can tell these notifications from
    // others.
    BSTR activity = SysAllocString(L"limit");
    c.notification(n.get(), NotificationKind_Other, NotificationProcessing_ImportantMostRecent, say, activity);
    SysFreeString(say);
    SysFreeString(activity);
}

// One change of one element that is in the scene now.
void changed(popup& p, const uiaCalls& c, const elem& was, const elem& e, change what) {
    held n{nodeOf(p, e.id)};
    switch (what) {
    case change::focus:
        if (c.event) c.event(n.get(), uiaFocusChangedEvent);
        break;
    case change::state:
        // The two values are those of ToggleState, 1 for on and 0 for off, and are read from
        // accChecked just as get_ToggleState does.
        if (e.role == accRole::checkBox || e.role == accRole::toggleButton)
            raiseProperty(c, n, UIA_ToggleToggleStatePropertyId, intVar((was.state & accChecked) ? 1 : 0),
                          intVar((e.state & accChecked) ? 1 : 0));
        if (chosenAmong(e.role))
            raiseProperty(c, n, UIA_SelectionItemIsSelectedPropertyId, boolVar(was.state & accSelected),
                          boolVar(e.state & accSelected));
        break;
    case change::selection:
        if (c.event) c.event(n.get(), uiaElementSelectedEvent);
        break;
    case change::value:
        if (e.role == accRole::progressBar)
            raiseProperty(c, n, UIA_RangeValueValuePropertyId, realVar(levelOf(was)), realVar(levelOf(e)));
        if (e.role == accRole::text) raiseProperty(c, n, UIA_ValueValuePropertyId, textVar(was.value), textVar(e.value));
        if (liveElem(e) && c.event) c.event(n.get(), uiaLiveRegionChangedEvent);
        // Last, so the new value has been announced before the news that it reached the limit.
        limitReached(c, n, was, e);
        break;
    case change::name:
        raiseProperty(c, n, UIA_NamePropertyId, textVar(was.name), textVar(e.name));
        if (liveElem(e) && c.event) c.event(n.get(), uiaLiveRegionChangedEvent);
        break;
    // Nothing to do for a single element: uiaAnnounce sends this kind to structureChanged and
    // doesn't come here with it.
    case change::reorder:
        break;
    }
}

}  // namespace

void uiaAnnounce(popup& p, const scene& before, std::span<const sceneEvent> events) {
    // uiautomationcore is loaded only once a client asked for the window.
    if (!p.uia || events.empty()) return;
    const uiaCalls& c = uiaSystem();
    // Checked once for the whole batch, before any node is made, so a scene change costs little
    // while no client listens.
    if (!c.listening || !c.listening()) return;
    for (const sceneEvent& ev : events) {
        if (ev.what == change::reorder) {
            // Here ev.id names the group whose members changed, empty for the window's own, and
            // not a changed element. It is handled before the lookup below, which would find
            // nothing for an empty id.
            structureChanged(p, c, before, ev.id);
            continue;
        }
        const elem* e = sceneFind(p.shown, ev.id);
        if (!e) continue;
        const elem* was = sceneFind(before, ev.id);
        // An element that wasn't in the old scene is compared with a default one, so the events
        // still have a value for "before".
        changed(p, c, was ? *was : elem{}, *e, ev.what);
    }
}

void uiaFocusBack(popup& p) {
    if (!p.uia) return;
    const uiaCalls& c = uiaSystem();
    if (!c.event || !c.listening || !c.listening()) return;
    // Needed before nodeOf, which would make and keep a node for any id, even one that names no
    // element.
    if (!sceneFind(p.shown, p.focus)) return;
    held n{nodeOf(p, p.focus)};
    c.event(n.get(), uiaFocusChangedEvent);
}
