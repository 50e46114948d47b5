// The release check on the real Windows services: its requests through
// winSend against the fake server's "/rel…" and "/gh…" routes, its sources
// chosen by the Windows environment, and what the shell may be handed.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "appinfo.h"
#include "fake.h"
#include "release.h"
#include "releasewin.h"
#include "winsend.h"
#include "winstr.h"

using namespace std::chrono_literals;
using clk = std::chrono::steady_clock;

namespace {

const std::string versionFileBody = R"({"version": "v1.6.0", "page": "https://127.0.0.1:9/zeigwerk/v1.6.0"})";

// Sets (or, with nullopt, removes) a variable of the Windows environment for
// a scope, bypassing the C runtime's copy.
struct scopedWinEnv {
    std::wstring name;
    std::optional<std::wstring> old;
    scopedWinEnv(const char* n, const std::optional<std::string>& value) : name(u16(n)) {
        wchar_t buf[4096];
        DWORD got = GetEnvironmentVariableW(name.c_str(), buf, 4096);
        if (got > 0 && got < 4096) old = std::wstring(buf, got);
        SetEnvironmentVariableW(name.c_str(), value ? u16(*value).c_str() : nullptr);
    }
    ~scopedWinEnv() { SetEnvironmentVariableW(name.c_str(), old ? old->c_str() : nullptr); }
};

std::vector<loggedReq> loggedSince(size_t from) {
    std::vector<loggedReq> all = fakeLog();
    return {all.begin() + std::min(from, all.size()), all.end()};
}

std::string githubPath(const std::string& prefix) {
    return prefix + "/repos/" + githubOwner + "/" + githubRepo + "/releases/latest";
}

}  // namespace

// ============================================================ httpGetUpd

TEST(ReleaseGet, SendsBothHeadersAndReadsTheBody) {
    size_t from = fakeLog().size();
    bodyResult r = httpGetUpd(updClient(winSend), fakeURL("/rel/downloads/Zeigwerk.json"));
    ASSERT_TRUE(r.body) << r.err.message();
    EXPECT_EQ(*r.body, versionFileBody);

    std::vector<loggedReq> sent = loggedSince(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/rel/downloads/Zeigwerk.json");
    EXPECT_EQ(headerAll(sent[0].headers, "Accept"), std::vector<std::string>{"application/vnd.github+json"});
    EXPECT_EQ(headerAll(sent[0].headers, "User-Agent"), std::vector<std::string>{appUserAgent});
}

TEST(ReleaseGet, AnswerOtherThan200IsANetErrorWithItsStatus) {
    struct row {
        const char* path;
        int status;
    } rows[] = {{"/busy", 429}, {"/nirgends", 404}, {"/echo", 201}};
    for (const row& w : rows) {
        bodyResult r = httpGetUpd(updClient(winSend), fakeURL(w.path));
        EXPECT_FALSE(r.body) << w.path;
        EXPECT_TRUE(errIs(r.err, errNet)) << w.path;
        EXPECT_EQ(r.err.status, w.status) << w.path;
    }
    bodyResult dead = httpGetUpd(updClient(winSend), deadURL("/downloads/Zeigwerk.json"));
    EXPECT_FALSE(dead.body);
    EXPECT_TRUE(dead.err == errNet);
}

TEST(ReleaseGet, LongBodyIsCutAtOneMiB) {
    bodyResult r = httpGetUpd(updClient(winSend), fakeURL("/huge"));  // 3 MiB
    ASSERT_TRUE(r.body) << r.err.message();
    EXPECT_EQ(r.body->size(), 1048576u);
}

// The check's client allows 15 s for the whole exchange; the same client
// with 2 s shows that this deadline, not the server, ends a stalled answer.
// The stalled routes take 30 s or more, far above the upper bound of 10 s.
TEST(ReleaseGet, DeadlineBoundsTheWholeExchange) {
    EXPECT_EQ(updClient(winSend).timeout, 15s);
    httpClient quick = updClient(winSend);
    quick.timeout = 2s;
    for (const char* path : {"/silent", "/drip"}) {
        auto t0 = clk::now();
        bodyResult r = httpGetUpd(quick, fakeURL(path));
        double s = std::chrono::duration<double>(clk::now() - t0).count();
        EXPECT_FALSE(r.body) << path;
        EXPECT_TRUE(r.err == errNet) << path;
        EXPECT_GE(s, 1.9) << path;
        EXPECT_LT(s, 10.0) << path;
    }
}

// ============================================================ sources from the environment

TEST(ReleaseEnv, WindowsEnvironmentIsRead) {
    scopedWinEnv set("ZW_TEST_VALUE", "http://127.0.0.1:1/Grüße");
    scopedWinEnv empty("ZW_TEST_EMPTY", "");
    scopedWinEnv unset("ZW_TEST_UNSET", std::nullopt);
    EXPECT_EQ(winEnv("ZW_TEST_VALUE"), "http://127.0.0.1:1/Grüße");
    EXPECT_EQ(winEnv("ZW_TEST_EMPTY").value_or("(unset)"), "");
    EXPECT_EQ(winEnv("ZW_TEST_UNSET"), std::nullopt);
    std::string long_(3000, 'x');
    scopedWinEnv big("ZW_TEST_LONG", long_);
    EXPECT_EQ(winEnv("ZW_TEST_LONG"), long_);
}

// The check's work as the task runs it: the version file first, GitHub only
// when it fails, both at the origins the environment names.
TEST(ReleaseEnv, SourcesFollowTheEnvironment) {
    scopedWinEnv gh("ZEIGWERK_GITHUB_API_URL", fakeURL("/gh/"));
    struct row {
        const char* site;
        const char* version;
        std::vector<std::string> asked;
    } rows[] = {
        {"/rel", "1.6.0", {"/rel/downloads/Zeigwerk.json"}},
        {"/fehlt", "1.7.0", {"/fehlt/downloads/Zeigwerk.json", githubPath("/gh")}},
    };
    for (const row& w : rows) {
        scopedWinEnv site("ZEIGWERK_RELEASE_URL", fakeURL(w.site));
        size_t from = fakeLog().size();
        releaseResult r = fetchLatestRelease(updClient(winSend), releaseSourcesFrom(winEnv));
        ASSERT_TRUE(r.rel) << w.site << ": " << r.err.message();
        EXPECT_EQ(r.rel->version, w.version) << w.site;
        std::vector<std::string> asked;
        for (const loggedReq& q : loggedSince(from)) asked.push_back(q.path);
        EXPECT_EQ(asked, w.asked) << w.site;
    }
}

// ============================================================ the shell

// Nothing but a web address reaches ShellExecuteW, whatever a server or the
// settings file offered as the download page.
TEST(ShellOpen, RefusesAllButWebAddresses) {
    for (const char* target : {"", "https://", "C:\\Windows\\System32\\calc.exe", "file:///C:/Windows/win.ini",
                               "\\\\server\\share\\setup.exe", "javascript:alert(1)", "ms-settings:privacy",
                               "cmd.exe /c calc", "https://a.example/ \" --new", "http://a.example/\r\nx",
                               "https://a.example/\x01"}) {
        EXPECT_FALSE(shellOpen(target)) << target;
    }
}
