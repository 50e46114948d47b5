// The seam between the portable clients and the platform's HTTP stack: plain
// request and answer records and one send function. The core builds requests
// and reads answers; the Windows layer sends them with WinHTTP, native tests
// with a scripted function.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wipe.h"

// A request's Authorization value is a secret, and a request is copied on
// its way to the platform's stack: so every header wipes its value when it
// dies or is overwritten, whichever copy, whichever path out of a function.
struct header {
    std::string name;
    std::string value;

    header() = default;
    header(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    header(const header&) = default;
    header(header&&) noexcept = default;
    header& operator=(const header& o) {
        if (this == &o) return *this;
        secureWipe(value);
        name = o.name;
        value = o.value;
        return *this;
    }
    header& operator=(header&& o) noexcept {
        if (this == &o) return *this;
        secureWipe(value);
        name = std::move(o.name);
        value = std::move(o.value);
        return *this;
    }
    ~header() { secureWipe(value); }
};

struct httpReq {
    std::string method;
    std::string url;
    std::vector<header> headers;
    std::string body;
};

struct httpResp {
    int status = 0;
    std::vector<header> headers;  // in the order received
    std::string body;             // at most the body cap; a read error ends it quietly
};

// Sends one request. The deadline bounds the whole exchange (connect, send,
// headers, body); the body is read up to bodyCap bytes. No answer (refused,
// TLS failure, time-out, malformed URL) gives nullopt.
using sendFn = std::function<std::optional<httpResp>(const httpReq&, std::chrono::milliseconds deadline,
                                                     size_t bodyCap)>;

struct httpClient {
    sendFn send;
    std::chrono::milliseconds timeout;
};

// First value of the named header, names compared without regard to ASCII case.
std::optional<std::string_view> headerGet(const std::vector<header>& hs, std::string_view name);
bool equalFoldASCII(std::string_view a, std::string_view b);
bool startsWithFold(std::string_view s, std::string_view prefix);
// 1 to maxLen decimal digits and nothing else.
bool allDigits(std::string_view s, size_t maxLen);
// A character an address may hold (RFC 3986: unreserved, reserved and "%").
bool urlChar(char c);
