// The Windows-layer tests' view of the fake HTTP servers that run-wintests.sh
// starts on 127.0.0.1: their addresses and the requests they recorded.
#pragma once
#include <string>
#include <vector>

#include "http.h"

struct loggedReq {
    std::string method, path, query, body;
    std::vector<header> headers;
};

// "http://127.0.0.1:<ZW_PORT>" followed by the path.
std::string fakeURL(const std::string& path);
// The same on a port where nothing listens (ZW_DEADPORT).
std::string deadURL(const std::string& path);
// Every request the server has received so far, oldest first.
std::vector<loggedReq> fakeLog();
// The requests logged since the log held `from` whose path starts with prefix.
std::vector<loggedReq> loggedSince(size_t from, const std::string& prefix);
// The second server, the target of the first one's redirects: its port
// (ZW_PEERPORT) and what reached it.
std::string peerPort();
std::vector<loggedReq> peerLog();
// Values of the named header (names compared without regard to case).
std::vector<std::string> headerAll(const std::vector<header>& hs, const std::string& name);
