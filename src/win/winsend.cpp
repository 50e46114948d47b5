// WinHTTP behind the HTTP seam.
//
// Wine does not abort a blocked synchronous WinHTTP call when its handle is
// closed, and no per-phase time-out bounds a server that drips bytes. So the
// exchange runs on a detached worker thread and the caller waits on a
// condition variable for at most the deadline; on time-out the caller
// abandons the exchange and returns. The worker alone owns and closes its
// handles: a handle closed by the caller while the worker still meant to use
// it could meanwhile have been handed out again to another exchange. An
// abandoned worker stops at its next step and otherwise ends at its own
// time-outs. The shared state lives as long as either side holds it.
//
// Redirects are never followed: WinHTTP would send the request's headers,
// the token among them, on to whatever host or scheme the answer names. A
// 3xx comes back as the answer it is.
//
// Sections: handles and URL, the worker's steps, the caller.
#include "winsend.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "winstr.h"

namespace {

using clk = std::chrono::steady_clock;

// ============================================================ handles and URL

// Owns one WinHTTP handle.
struct hnet {
    HINTERNET h = nullptr;
    hnet() = default;
    hnet(const hnet&) = delete;
    hnet& operator=(const hnet&) = delete;
    ~hnet() {
        if (h) WinHttpCloseHandle(h);
    }
};

struct url {
    bool secure = false;
    INTERNET_PORT port = 0;
    std::wstring host;
    std::wstring object;  // path and query
};

std::optional<url> crack(const std::string& s) {
    std::wstring w = u16(s);
    if (w.empty()) return std::nullopt;
    URL_COMPONENTS c{};
    c.dwStructSize = sizeof c;
    c.dwSchemeLength = DWORD(-1);
    c.dwHostNameLength = DWORD(-1);
    c.dwUrlPathLength = DWORD(-1);
    c.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(w.c_str(), 0, 0, &c)) return std::nullopt;
    if (c.nScheme != INTERNET_SCHEME_HTTP && c.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
    if (!c.lpszHostName || c.dwHostNameLength == 0) return std::nullopt;
    url u;
    u.secure = c.nScheme == INTERNET_SCHEME_HTTPS;
    u.port = c.nPort;
    u.host.assign(c.lpszHostName, c.dwHostNameLength);
    if (c.lpszUrlPath) u.object.assign(c.lpszUrlPath, c.dwUrlPathLength);
    if (c.lpszExtraInfo) u.object.append(c.lpszExtraInfo, c.dwExtraInfoLength);
    if (u.object.empty()) u.object = L"/";
    return u;
}

// A header line break inside a name or value would let one value add
// further headers to the request; such a request is not sent.
bool headerSafe(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

// The header block in out, which the caller wipes: it holds the token in
// wide characters. Reserved once (UTF-16 never needs more units than UTF-8
// has bytes), so no growing leaves a copy behind in freed memory.
bool requestHeaders(const std::vector<header>& hs, std::wstring& out) {
    size_t units = 0;
    for (const header& h : hs) units += h.name.size() + h.value.size() + 4;
    out.reserve(units);
    for (const header& h : hs) {
        if (h.name.empty() || !headerSafe(h.name) || !headerSafe(h.value)) return false;
        std::wstring value = u16(h.value);
        out.append(u16(h.name)).append(L": ").append(value).append(L"\r\n");
        secureWipe(value);
    }
    return true;
}

// "HTTP/1.1 200 OK\r\nName: value\r\n...\r\n\r\n" -> pairs; the status line
// and lines without a colon are skipped.
std::vector<header> parseRawHeaders(const std::wstring& raw) {
    std::vector<header> out;
    size_t pos = raw.find(L"\r\n");
    while (pos != std::wstring::npos && pos + 2 < raw.size()) {
        size_t start = pos + 2;
        size_t end = raw.find(L"\r\n", start);
        std::wstring_view line(raw.data() + start, (end == std::wstring::npos ? raw.size() : end) - start);
        pos = end;
        size_t colon = line.find(L':');
        if (colon == std::wstring_view::npos || colon == 0) continue;
        std::wstring_view v = line.substr(colon + 1);
        while (!v.empty() && (v.front() == L' ' || v.front() == L'\t')) v.remove_prefix(1);
        while (!v.empty() && (v.back() == L' ' || v.back() == L'\t')) v.remove_suffix(1);
        out.push_back({u8(line.substr(0, colon)), u8(v)});
    }
    return out;
}

// ============================================================ the worker

struct exchange {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool abandoned = false;  // the caller gave up and returned
    std::optional<httpResp> result;

    httpReq in;
    clk::time_point end;
    size_t cap = 0;
};

bool live(exchange& x) {
    std::lock_guard<std::mutex> lk(x.m);
    return !x.abandoned;
}

HINTERNET openSession() {
    HINTERNET s =
        WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!s)  // before Windows 8.1
        s = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    return s;
}

int msLeft(const exchange& x) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(x.end - clk::now()).count();
    return int(std::clamp<long long>(left, 1, INT_MAX));
}

// Reads up to the cap; the end of the data or a read error ends it quietly.
// Running out of time is no answer at all, never a shortened body.
std::optional<std::string> readBody(exchange& x, HINTERNET req) {
    std::string body;
    std::string buf;
    while (body.size() < x.cap) {
        if (clk::now() >= x.end || !live(x)) return std::nullopt;
        DWORD avail = 0;
        if (!WinHttpQueryDataAvailable(req, &avail) || avail == 0) break;
        DWORD want = DWORD(std::min<size_t>({avail, x.cap - body.size(), 1 << 16}));
        buf.resize(want);
        DWORD got = 0;
        if (!live(x)) return std::nullopt;
        if (!WinHttpReadData(req, buf.data(), want, &got) || got == 0) break;
        body.append(buf.data(), got);
    }
    if (clk::now() >= x.end) return std::nullopt;
    return body;
}

std::optional<httpResp> answer(exchange& x, HINTERNET req) {
    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(req, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                             &status, &size, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    httpResp r;
    r.status = int(status);
    size = 0;
    WinHttpQueryHeaders(req, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (size > 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER && live(x)) {
        std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
        if (WinHttpQueryHeaders(req, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &size,
                                WINHTTP_NO_HEADER_INDEX)) {
            raw.resize(size / sizeof(wchar_t));
            r.headers = parseRawHeaders(raw);
        }
    }
    std::optional<std::string> body = readBody(x, req);
    if (!body) return std::nullopt;
    r.body = std::move(*body);
    return r;
}

// Steps on the request handle; every step first checks that the caller still
// waits for the answer.
std::optional<httpResp> converse(exchange& x, HINTERNET req, const std::wstring& headers) {
    if (!live(x)) return std::nullopt;
    DWORD t = DWORD(msLeft(x));
    WinHttpSetOption(req, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &t, sizeof t);
    if (!headers.empty() &&
        !WinHttpAddRequestHeaders(req, headers.c_str(), DWORD(headers.size()), WINHTTP_ADDREQ_FLAG_ADD))
        return std::nullopt;
    const std::string& b = x.in.body;
    if (!live(x) || !WinHttpSendRequest(req, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                        b.empty() ? WINHTTP_NO_REQUEST_DATA : LPVOID(b.data()), DWORD(b.size()),
                                        DWORD(b.size()), 0))
        return std::nullopt;
    if (!live(x) || !WinHttpReceiveResponse(req, nullptr)) return std::nullopt;
    if (!live(x)) return std::nullopt;
    return answer(x, req);
}

void work(exchange& x) {
    std::optional<httpResp> r;
    std::optional<url> u = crack(x.in.url);
    std::wstring headers;
    wipeOnExit<wchar_t> wipeHeaders{headers};
    bool headersOK = requestHeaders(x.in.headers, headers);
    hnet session, connect, req;  // closed in reverse order: request, connection, session
    if (u && headersOK && x.in.body.size() <= MAXDWORD) {
        session.h = openSession();
        int t = msLeft(x);
        if (session.h && WinHttpSetTimeouts(session.h, t, t, t, t))
            connect.h = WinHttpConnect(session.h, u->host.c_str(), u->port, 0);
        if (connect.h)
            req.h =
                WinHttpOpenRequest(connect.h, u16(x.in.method).c_str(), u->object.c_str(), nullptr,
                                   WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, u->secure ? WINHTTP_FLAG_SECURE : 0);
    }
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    if (req.h && WinHttpSetOption(req.h, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never))
        r = converse(x, req.h, headers);
    std::lock_guard<std::mutex> lk(x.m);
    x.result = std::move(r);
    x.done = true;
    x.cv.notify_all();
}

}  // namespace

// ============================================================ the caller

std::optional<httpResp> winSend(const httpReq& req, std::chrono::milliseconds deadline, size_t bodyCap) {
    auto x = std::make_shared<exchange>();
    x->in = req;
    x->cap = bodyCap;
    x->end = clk::now() + deadline;
    try {
        std::thread([x] { work(*x); }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    std::unique_lock<std::mutex> lk(x->m);
    if (!x->cv.wait_until(lk, x->end, [&] { return x->done; })) {
        x->abandoned = true;
        return std::nullopt;
    }
    return std::move(x->result);
}
