// Home Assistant as a usage source: the authenticated GET, the state list of
// "/api/states", finding the Claude Usage sensors by their friendly names,
// and turning their states into a usage record. haGet, haNum and haEntities
// are shared with the history source.
#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "errors.h"
#include "http.h"
#include "timept.h"
#include "usage.h"

inline constexpr std::chrono::seconds haTimeout{15};
inline constexpr size_t haBodyCap = 33554432;  // 32 MiB

// One state object; members of another JSON type read as empty.
struct haState {
    std::string entityID;
    std::string state;
    std::string lastChanged;
    std::string friendlyName;  // "attributes" → "friendly_name"
};

// The entity IDs chosen for the eight sensors, empty when none was found.
struct haEntities {
    std::string sess, week, sReset, wReset, exOn, exPct, exUsed, exLimit;

    // For the history request: the non-empty ones of sess, week, sReset, wReset, exPct.
    std::vector<std::string> list() const;
};

// Entity ID → state text; a later state of the same ID overwrites an earlier one.
using haStateTable = std::unordered_map<std::string, std::string>;

// Exactly one of body (on success) and err is set.
struct haBody {
    std::string body;
    error err;
};

// u or err; ents as far as found (empty for errors before the sensors were looked for).
struct haResult {
    std::optional<usage> u;
    haEntities ents;
    error err;
};

// The client for every Home Assistant request (15 s for the whole exchange).
httpClient haClient(sendFn send);
// GET address (trailing "/" removed) + path with the token. A blank token
// gives errHANoToken and a malformed address errHANet, both without sending.
haBody haGet(const httpClient& c, const std::string& address, const std::string& token, const std::string& path);
// GET /api/states and parseHAStates of it; the record's time is read from the
// clock once the answer is in.
haResult fetchHA(const httpClient& c, const std::string& address, const std::string& token, const clockFn& clock);
haResult parseHAStates(std::string_view body, timept now);
haEntities findHAEntities(const std::vector<haState>& states);
// "42", "42%" and "42 %" read 42; "unavailable", "unknown" and "42% " do not.
std::optional<double> haNum(std::string_view state);
// Extra-usage credits when switched on with a positive limit.
std::optional<credits> haCredits(const haStateTable& states, const haEntities& ents);
