// The system's news as the fetch cycle's host events. Wine sends none of
// these messages by itself (nothing sleeps, locks or changes networks), and a
// power setting's record travels by pointer, which no second process can
// send: so the mapping is tested here, in the process, with the records
// Windows sends. What the cycle then does is tested natively.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sysnews.h"

namespace {

constexpr GUID displayState{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID monitorPowerOn{0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};
constexpr GUID acDcSource{0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};

// A POWERBROADCAST_SETTING as Windows lays it out: the setting, the length
// of its data, the data.
std::vector<unsigned char> setting(const GUID& g, DWORD state, DWORD length = sizeof(DWORD)) {
    std::vector<unsigned char> b(sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD));
    auto* s = reinterpret_cast<POWERBROADCAST_SETTING*>(b.data());
    s->PowerSetting = g;
    s->DataLength = length;
    std::memcpy(s->Data, &state, sizeof state);
    return b;
}

TEST(SysNews, messagesBecomeHostEvents) {
    auto off = setting(displayState, 0), on = setting(displayState, 1), dimmed = setting(displayState, 2);
    auto monitorOff = setting(monitorPowerOn, 0), monitorOn = setting(monitorPowerOn, 1);
    auto power = setting(acDcSource, 0), empty = setting(displayState, 0, 0);
    auto lp = [](std::vector<unsigned char>& b) { return LPARAM(b.data()); };
    const struct {
        const char* what;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        std::optional<hostEv> want;
    } rows[] = {
        {"resume automatic", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0, hostEv::wake},
        {"resume by the user", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0, hostEv::wake},
        {"going to sleep", WM_POWERBROADCAST, PBT_APMSUSPEND, 0, std::nullopt},
        {"battery", WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0, std::nullopt},
        {"display off", WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lp(off), hostEv::displayOff},
        {"display on", WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lp(on), hostEv::displayOn},
        {"display dimmed, still read", WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lp(dimmed), hostEv::displayOn},
        {"monitor off", WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lp(monitorOff), hostEv::displayOff},
        {"monitor on", WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lp(monitorOn), hostEv::displayOn},
        {"another setting", WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lp(power), std::nullopt},
        {"a setting without data", WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lp(empty), std::nullopt},
        {"a setting without record", WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, 0, std::nullopt},
        {"locked", WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1, hostEv::locked},
        {"unlocked", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1, hostEv::unlocked},
        {"a remote connection", WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, 1, std::nullopt},
        {"the network watch", msgNetChanged, 0, 0, hostEv::netChanged},
        {"anything else", WM_TIMER, 1, 0, std::nullopt},
    };
    for (const auto& r : rows) EXPECT_EQ(hostEventOf(r.msg, r.wp, r.lp), r.want) << r.what;
}

}  // namespace
