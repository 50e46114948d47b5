#include "fake.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>

#include "http.h"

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
        rapidjson::Document d;
        if (d.Parse(line.c_str()).HasParseError() || !d.IsObject()) continue;
        loggedReq r;
        r.method = d["method"].GetString();
        r.path = d["path"].GetString();
        r.query = d["query"].GetString();
        r.body = unbase64(d["body_b64"].GetString());
        for (const auto& h : d["headers"].GetArray()) r.headers.push_back({h[0].GetString(), h[1].GetString()});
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

std::vector<std::string> headerAll(const std::vector<header>& hs, const std::string& name) {
    std::vector<std::string> out;
    for (const header& h : hs)
        if (equalFoldASCII(h.name, name)) out.push_back(h.value);
    return out;
}
