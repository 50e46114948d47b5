// What UI Automation needs beyond MinGW-w64 10's headers, declared from
// Microsoft's documented definitions (UIAutomationCore.idl,
// UIAutomationClient.idl, UIAutomationCoreApi.h): the pattern provider
// interfaces and their IIDs, the control type and event ids, the enums of
// the patterns and events, and the functions of uiautomationcore.dll.
//
// MinGW-w64 10 declares only IRawElementProviderSimple, -Fragment and
// -FragmentRoot (uiautomationcore.h) and the property and pattern ids
// (uiautomationclient.h); its uiautomationcoreapi.h does not compile as C++,
// and it has no import library for uiautomationcore. The functions are
// therefore only types here: the program resolves them by GetProcAddress
// (uiaserver.cpp), because a system may lack some of them (Wine 8 exports
// no UiaRaiseNotificationEvent) and a static import of one would stop the
// exe from starting there.
//
// Sections: interfaces · ids · enums · functions
#pragma once
#include <windows.h>
#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

// ================================================================ interfaces

MIDL_INTERFACE("54fcb24b-e18e-47a2-b4d3-eccbe77599a2")
IInvokeProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

enum ToggleState { ToggleState_Off = 0, ToggleState_On = 1, ToggleState_Indeterminate = 2 };

MIDL_INTERFACE("56d00bd0-c4f4-433c-a836-1a52a57e0892")
IToggleProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Toggle() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ToggleState(enum ToggleState* pRetVal) = 0;
};

MIDL_INTERFACE("fb8b03af-3bdf-48d4-bd36-1a65793be168")
ISelectionProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* pRetVal) = 0;
};

MIDL_INTERFACE("2acad808-b2d4-452d-a407-91ff1ad167b2")
ISelectionItemProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** pRetVal) = 0;
};

MIDL_INTERFACE("36dc7aef-33e6-4691-afe1-2be7274b3d33")
IRangeValueProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(double val) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Maximum(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Minimum(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LargeChange(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SmallChange(double* pRetVal) = 0;
};

MIDL_INTERFACE("c7935180-6fb3-4201-b174-7df73adbf64a")
IValueProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR val) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* pRetVal) = 0;
};

#ifdef __CRT_UUID_DECL
__CRT_UUID_DECL(IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2)
__CRT_UUID_DECL(IToggleProvider, 0x56d00bd0, 0xc4f4, 0x433c, 0xa8, 0x36, 0x1a, 0x52, 0xa5, 0x7e, 0x08, 0x92)
__CRT_UUID_DECL(ISelectionProvider, 0xfb8b03af, 0x3bdf, 0x48d4, 0xbd, 0x36, 0x1a, 0x65, 0x79, 0x3b, 0xe1, 0x68)
__CRT_UUID_DECL(ISelectionItemProvider, 0x2acad808, 0xb2d4, 0x452d, 0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67, 0xb2)
__CRT_UUID_DECL(IRangeValueProvider, 0x36dc7aef, 0x33e6, 0x4691, 0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b, 0x3d, 0x33)
__CRT_UUID_DECL(IValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a)
#endif

// ================================================================ ids

// Control types (UIA_*ControlTypeId).
enum : CONTROLTYPEID {
    uiaButton = 50000,
    uiaCheckBox = 50002,
    uiaEdit = 50004,
    uiaImage = 50006,
    uiaProgressBar = 50012,
    uiaRadioButton = 50013,
    uiaStatusBar = 50017,
    uiaTab = 50018,
    uiaTabItem = 50019,
    uiaText = 50020,
    uiaGroup = 50026,
    uiaWindow = 50032,
    uiaTitleBar = 50037,
};

// Events (UIA_*EventId).
enum : EVENTID {
    uiaStructureChangedEvent = 20002,
    uiaPropertyChangedEvent = 20004,
    uiaFocusChangedEvent = 20005,
    uiaElementSelectedEvent = 20012,
    uiaLiveRegionChangedEvent = 20024,
    uiaNotificationEvent = 20035,
};

// From UIAutomationCoreApi.h, whose C++ form MinGW-w64 10 lacks.
constexpr HRESULT uiaElementNotEnabled = HRESULT(0x80040200);
constexpr HRESULT uiaElementNotAvailable = HRESULT(0x80040201);
constexpr HRESULT uiaInvalidOperation = HRESULT(0x80131509);
constexpr LONG uiaRootObjectId = -25;  // UiaRootObjectId: WM_GETOBJECT's lParam for a UI Automation client
constexpr int uiaAppendRuntimeId = 3;  // UiaAppendRuntimeId: a runtime id's first part, made unique by its host

// ================================================================ enums

constexpr int uiaPolite = 1;  // LiveSetting's Polite: changes are told once the reader is done speaking

enum StructureChangeType {
    StructureChangeType_ChildAdded = 0,
    StructureChangeType_ChildRemoved = 1,
    StructureChangeType_ChildrenInvalidated = 2,
    StructureChangeType_ChildrenBulkAdded = 3,
    StructureChangeType_ChildrenBulkRemoved = 4,
    StructureChangeType_ChildrenReordered = 5,
};

enum NotificationKind {
    NotificationKind_ItemAdded = 0,
    NotificationKind_ItemRemoved = 1,
    NotificationKind_ActionCompleted = 2,
    NotificationKind_ActionAborted = 3,
    NotificationKind_Other = 4,
};

enum NotificationProcessing {
    NotificationProcessing_ImportantAll = 0,
    NotificationProcessing_ImportantMostRecent = 1,
    NotificationProcessing_All = 2,
    NotificationProcessing_MostRecent = 3,
    NotificationProcessing_CurrentThenMostRecent = 4,
};

// The client side's records, for readers of a tree (the tests' readers).
DECLARE_HANDLE(HUIANODE);
enum ConditionType { ConditionType_True = 0, ConditionType_False = 1 };
struct UiaCondition {
    enum ConditionType ConditionType;
};
enum TreeScope { TreeScope_Element = 1, TreeScope_Children = 2 };
enum AutomationElementMode { AutomationElementMode_None = 0, AutomationElementMode_Full = 1 };
struct UiaCacheRequest {
    struct UiaCondition* pViewCondition;
    enum TreeScope Scope;
    PROPERTYID* pProperties;
    int cProperties;
    PATTERNID* pPatterns;
    int cPatterns;
    enum AutomationElementMode automationElementMode;
};

// ================================================================ functions

// The provider's side.
using uiaReturnRawElementProviderFn = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using uiaHostProviderFromHwndFn = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using uiaClientsAreListeningFn = BOOL(WINAPI*)();
using uiaRaiseAutomationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
using uiaRaiseAutomationPropertyChangedEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, PROPERTYID, VARIANT,
                                                                  VARIANT);
using uiaRaiseStructureChangedEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, StructureChangeType, int*, int);
using uiaRaiseNotificationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, NotificationKind,
                                                     NotificationProcessing, BSTR, BSTR);
using uiaDisconnectProviderFn = HRESULT(WINAPI*)(IRawElementProviderSimple*);

// The client's side.
using uiaNodeFromHandleFn = HRESULT(WINAPI*)(HWND, HUIANODE*);
using uiaGetPropertyValueFn = HRESULT(WINAPI*)(HUIANODE, PROPERTYID, VARIANT*);
using uiaNavigateFn = HRESULT(WINAPI*)(HUIANODE, NavigateDirection, UiaCondition*, UiaCacheRequest*, SAFEARRAY**,
                                       BSTR*);
using uiaHUiaNodeFromVariantFn = HRESULT(WINAPI*)(VARIANT*, HUIANODE*);
using uiaNodeReleaseFn = BOOL(WINAPI*)(HUIANODE);
