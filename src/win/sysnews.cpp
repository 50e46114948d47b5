// The system's news for the fetch cycle: the registrations and the messages.
#include <winsock2.h>
// after winsock2
#include <ws2ipdef.h>
#include <iphlpapi.h>
#include <wtsapi32.h>

#include "sysnews.h"

#include <cstring>

namespace {

// Spelled out: MinGW's headers declare them only with initguid, and both
// name the same news (the second on systems before Windows 8).
constexpr GUID displayState{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID monitorPowerOn{0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};

// One owner for each registration, given back by sysNewsStop.
struct {
    HWND hwnd = nullptr;
    HPOWERNOTIFY display = nullptr;
    HANDLE net = nullptr;
    bool session = false;
} watch;

// Runs on a thread of the system's for every change of an interface; the
// window thread decides whether it matters.
void WINAPI netChanged(void* hwnd, MIB_IPINTERFACE_ROW*, MIB_NOTIFICATION_TYPE type) {
    if (type != MibInitialNotification) PostMessageW(static_cast<HWND>(hwnd), msgNetChanged, 0, 0);
}

bool sameGuid(const GUID& a, const GUID& b) { return IsEqualGUID(a, b) != FALSE; }

}  // namespace

void sysNewsStart(HWND hwnd) {
    watch.hwnd = hwnd;
    watch.display = RegisterPowerSettingNotification(hwnd, &displayState, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!watch.display)
        watch.display = RegisterPowerSettingNotification(hwnd, &monitorPowerOn, DEVICE_NOTIFY_WINDOW_HANDLE);
    watch.session = WTSRegisterSessionNotification(hwnd, NOTIFY_FOR_THIS_SESSION) != FALSE;
    // iphlpapi is delay-loaded: a missing function answers with an error.
    HANDLE h = nullptr;
    if (NotifyIpInterfaceChange(AF_UNSPEC, netChanged, hwnd, FALSE, &h) == NO_ERROR) watch.net = h;
}

void sysNewsStop() {
    if (watch.net) CancelMibChangeNotify2(watch.net);
    if (watch.display) UnregisterPowerSettingNotification(watch.display);
    if (watch.session) WTSUnRegisterSessionNotification(watch.hwnd);
    watch = {};
}

std::optional<hostEv> hostEventOf(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == msgNetChanged) return hostEv::netChanged;
    if (msg == WM_WTSSESSION_CHANGE) {
        if (wp == WTS_SESSION_LOCK) return hostEv::locked;
        if (wp == WTS_SESSION_UNLOCK) return hostEv::unlocked;
        return std::nullopt;
    }
    if (msg != WM_POWERBROADCAST) return std::nullopt;
    // Windows sends the automatic resume always and the other one when a
    // user is there as well; the cycle makes one fetch of the two.
    if (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND) return hostEv::wake;
    if (wp != PBT_POWERSETTINGCHANGE || !lp) return std::nullopt;
    const auto* s = reinterpret_cast<const POWERBROADCAST_SETTING*>(lp);
    if (!(sameGuid(s->PowerSetting, displayState) || sameGuid(s->PowerSetting, monitorPowerOn)) ||
        s->DataLength < sizeof(DWORD))
        return std::nullopt;
    DWORD state;
    std::memcpy(&state, s->Data, sizeof state);
    // 0 off, 1 on, 2 dimmed: a dimmed display is still read.
    return state == 0 ? hostEv::displayOff : hostEv::displayOn;
}
