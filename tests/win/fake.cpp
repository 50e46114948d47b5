#include "fake.h"

#include <cstdlib>
#include <fstream>

#include "http.h"
#include "jsonread.h"

namespace {
std::string env(const char* n) {
    const char* v = std::getenv(n);
    return v ? v : "";
}

// The log keeps bodies exactly as Base64; this reads its padded standard form.
std::string unbase64(const std::string& s) {
    static const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (char c : s) {
        size_t v = abc.find(c);
        if (v == std::string::npos) break;
        acc = (acc << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::vector<loggedReq> readLog(const std::string& path) {
    std::vector<loggedReq> out;
    std::ifstream f(path, std::ios::binary);
    std::string line;
    while (std::getline(f, line)) {
        jsonValue d;
        if (!jsonParse(d, line) || !jsonIsObject(d)) continue;
        auto text = [&](const char* name) { return std::string(jsonString(d, name).v.value_or("")); };
        loggedReq r;
        r.method = text("method");
        r.path = text("path");
        r.query = text("query");
        r.body = unbase64(text("body_b64"));
        const jsonValue* hs = jsonMember(d, "headers");
        for (const jsonValue* h : hs ? jsonElements(*hs) : std::vector<const jsonValue*>{}) {
            std::vector<const jsonValue*> pair = jsonElements(*h);
            if (pair.size() == 2)
                r.headers.push_back({std::string(jsonString(*pair[0]).v.value_or("")),
                                     std::string(jsonString(*pair[1]).v.value_or(""))});
        }
        out.push_back(std::move(r));
    }
    return out;
}
}  // namespace

std::string fakeURL(const std::string& path) { return "http://127.0.0.1:" + env("ZW_PORT") + path; }

std::string deadURL(const std::string& path) { return "http://127.0.0.1:" + env("ZW_DEADPORT") + path; }

std::vector<loggedReq> fakeLog() { return readLog(env("ZW_FAKELOG")); }

std::string peerPort() { return env("ZW_PEERPORT"); }

std::vector<loggedReq> peerLog() { return readLog(env("ZW_PEERLOG")); }

std::vector<loggedReq> loggedSince(size_t from, const std::string& prefix) {
    std::vector<loggedReq> all = fakeLog(), out;
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].path.rfind(prefix, 0) == 0) out.push_back(all[i]);
    return out;
}

std::vector<std::string> headerAll(const std::vector<header>& hs, const std::string& name) {
    std::vector<std::string> out;
    for (const header& h : hs)
        if (equalFoldASCII(h.name, name)) out.push_back(h.value);
    return out;
}
