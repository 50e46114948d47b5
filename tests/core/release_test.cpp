// The release check: version parts and comparison, the two answers' reading,
// the requests and the fallback from the version file to GitHub, what may be
// handed to the shell, and the check's schedule and stored state against a
// fake clock, a routed fake sender and the native settings store.
#include "release.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>

#include "ini.h"
#include "jsonread.h"
#include "testutil.h"

namespace {

// These are the exact texts the local sources below must resolve to: the release origin plus the
// file's path, and an API origin with a path prefix of its own plus the repository's path. Fake
// senders route and record by whole address, so a difference of one slash shows up as a request
// nobody answers.
const std::string fileURL = "http://127.0.0.1:9/downloads/Zeigwerk.json";
const std::string ghURL = "http://127.0.0.1:9/gh/repos/zeigwerk/zeigwerk/releases/latest";

// The map is captured by value, so the returned function outlives the argument. A name missing
// from the map gives nullopt, a name mapped to "" gives an empty text; the sources test needs both
// cases.
envFn envOf(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// Built through releaseSourcesFrom instead of by hand, so the fetch tests run on addresses joined
// the way the program joins them. Plain http is accepted here because the host is the loopback
// address.
const releaseSources local = releaseSourcesFrom(
    envOf({{"ZEIGWERK_RELEASE_URL", "http://127.0.0.1:9"}, {"ZEIGWERK_GITHUB_API_URL", "http://127.0.0.1:9/gh"}}));

// The version is spliced in without JSON escaping, so pass plain text only; tests with control or
// direction characters build their body with jsonQuote or write the escape themselves. The page is
// fixed, and a test below expects to find it in the settings file.
std::string fileBody(const char* version) {
    return std::string(R"({"version":")") + version + R"(","page":"https://zeigwerk.de/v"})";
}
// The tag goes in twice, as tag_name and as the end of html_url. With "v1.6.0" the reader drops
// the "v" from the version, while the page keeps it.
std::string ghBody(const char* tag) {
    return std::string(R"({"tag_name":")") + tag + R"(","html_url":"https://github.com/zeigwerk/zeigwerk/releases/tag/)" +
           tag + R"(","draft":false})";
}

}  // namespace

// ============================================================ versions

TEST(verParts, leadingWholeNumbers) {
    // An unreadable part ends the list but does not void it: the parts before it stay. The result
    // is empty when the first part is already unreadable, as in ".1", where an empty part stands
    // before the dot.
    const struct {
        const char* text;
        std::vector<int64_t> want;
    } rows[] = {
        {"1.5.1", {1, 5, 1}},
        {" v1.10 ", {1, 10}},
        {"v1.6", {1, 6}},
        {"1.5.1-beta", {1, 5}},         // "1-beta" is no whole number: the parts end there
        {"+1.-2.3", {1, -2, 3}},        // signs are allowed
        {"1 . 5 .\t1", {1, 5, 1}},      // blanks around a part are dropped
        {"1..2", {1}},                  // an empty part ends the list
        {"1.", {1}},
        {".1", {}},
        {"", {}},
        {"   ", {}},
        {"beta", {}},
        {"v", {}},
        {"vv1", {}},                    // only one "v" goes
        {"V1.2", {}},                   // and only a lower-case one
        {"- 1", {}},
        {"1.2 3", {1}},
        {"2.99999999999999999999", {2}},  // beyond 64 bits is no number
    };
    // The quotes in the message keep the blank and empty rows recognisable when one fails.
    for (const auto& r : rows) EXPECT_EQ(verParts(r.text), r.want) << '"' << r.text << '"';
}

TEST(versionNewer, comparesPartByPartWithMissingPartsAsZero) {
    const struct {
        const char *a, *b;
        bool newer;
    } rows[] = {
        {"1.5", "1.5.0", false},
        {"1.5.0", "1.5", false},
        {"1.10", "1.9", true},
        {"1.9", "1.10", false},
        {"2", "1.9.9", true},
        {"v1.6", "1.5.1", true},
        {"1.5.1-beta", "1.5.1", false},  // parts 1 and 5 only
        {"1.5.1", "1.5.1", false},
        {"1.5.0.1", "1.5", true},
        {"1.5.2", "1.5.10", false},
        {"beta", "1.5.1", false},
        {"1", "", true},
        {"", "", false},
        {"-1", "0", false},
    };
    for (const auto& r : rows) EXPECT_EQ(versionNewer(r.a, r.b), r.newer) << r.a << " vs " << r.b;
}

// ============================================================ answers

TEST(parseVersionFile, versionMustBeginWithANumber) {
    // Blanks and one leading "v" are taken off the version, but the page is left untouched. A
    // missing page reads as an empty text and is no error; a page of the wrong type or with a line
    // break refuses the whole answer, even if the version is good.
    const struct {
        std::string body;
        const char *version, *page;  // version nullptr: errFormat
    } rows[] = {
        {R"({"version":"v1.6.0","page":"https://zeigwerk.de/dl"})", "1.6.0", "https://zeigwerk.de/dl"},
        {R"({"version":" 1.6.0 ","extra":[1,2]})", "1.6.0", ""},
        {R"({"page":"https://x","version":"2"})", "2", "https://x"},
        {R"({"version":"1.6"})", "1.6", ""},
        {R"({"version":"1.6","page":" https://x "})", "1.6", " https://x "},  // taken as it stands
        {R"({"version":"beta","page":"https://x"})", nullptr, nullptr},
        {R"({"version":"v"})", nullptr, nullptr},
        {R"({"version":1.6})", nullptr, nullptr},
        {R"({"page":"https://x"})", nullptr, nullptr},
        {R"(["1.6"])", nullptr, nullptr},
        {R"({"version":"1.6")", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"<html>404</html>", nullptr, nullptr},
        // Both texts go into the settings file one line per key.
        {R"({"version":"1.6\n[Optionen]\nQuelle=ha"})", nullptr, nullptr},
        {R"({"version":"1.6","page":"https://x\r\nQuelle=ha"})", nullptr, nullptr},
        // Members of another type are as unreadable as anywhere else.
        {R"({"version":"1.6","page":5})", nullptr, nullptr},
        {R"({"version":"1.6","page":{"url":"https://x"}})", nullptr, nullptr},
    };
    // A result carries either a release or an error, so both sides are checked in both cases.
    for (const auto& r : rows) {
        releaseResult got = parseVersionFile(r.body);
        if (!r.version) {
            EXPECT_FALSE(got.rel) << r.body;
            EXPECT_EQ(got.err, errFormat) << r.body;
            continue;
        }
        // ASSERT, not EXPECT: the lines below dereference the optional, which is undefined when it
        // is empty. ASSERT leaves the whole test, so the rows after a failing one are not run.
        ASSERT_TRUE(got.rel) << r.body;
        EXPECT_FALSE(got.err);
        EXPECT_EQ(got.rel->version, r.version);
        EXPECT_EQ(got.rel->page, r.page);
    }
}

TEST(parseRelease, anyNonEmptyTag) {
    // Unlike the version file, a tag need not begin with a number, so "beta" passes here. It does
    // no harm in the comparison, since versionNewer gives it no parts. What counts is that
    // something is left after the blanks and one "v" are gone: " v " becomes empty and is refused.
    const struct {
        std::string body;
        const char *version, *page;
    } rows[] = {
        {ghBody("v1.6.0"), "1.6.0", "https://github.com/zeigwerk/zeigwerk/releases/tag/v1.6.0"},
        {ghBody("beta"), "beta", "https://github.com/zeigwerk/zeigwerk/releases/tag/beta"},
        {R"({"tag_name":" v2 "})", "2", ""},
        {R"({"tag_name":""})", nullptr, nullptr},
        {R"({"tag_name":" v "})", nullptr, nullptr},  // nothing left of it
        {R"({"tag_name":null,"html_url":"https://x"})", nullptr, nullptr},
        {R"({"message":"API rate limit exceeded"})", nullptr, nullptr},
        {R"({"tag_name":"1.6","html_url":"https://x\u0000y"})", nullptr, nullptr},
        {"nicht json", nullptr, nullptr},
        {R"({"tag_name":"1.6","html_url":5})", nullptr, nullptr},
        {R"({"tag_name":"1.6","html_url":["https://x"]})", nullptr, nullptr},
        {R"({"tag_name":16})", nullptr, nullptr},
    };
    for (const auto& r : rows) {
        releaseResult got = parseRelease(r.body);
        if (!r.version) {
            EXPECT_EQ(got.err, errFormat) << r.body;
            EXPECT_FALSE(got.rel) << r.body;
            continue;
        }
        ASSERT_TRUE(got.rel) << r.body;
        EXPECT_EQ(got.rel->version, r.version);
        EXPECT_EQ(got.rel->page, r.page);
    }
}

// What a release source may put on screen and into the settings file: a
// short version of plain characters and a page of bounded length, through
// either reader.
TEST(parseRelease, versionAndPageAreBounded) {
    // Both texts sit exactly on their limit: "1." plus 30 nines is 32 characters, and the 10
    // characters of the address start plus 2038 are 2048. One character more must fail. The row
    // with "v" before the 32 characters passes, so the length is taken after the "v" is dropped.
    const std::string max32 = "1." + std::string(30, '9'), page2048 = "https://x/" + std::string(2038, 'p');
    const struct {
        std::string version, page;
        bool ok;
    } rows[] = {
        {"1.6.0", "https://x", true},
        {"v" + max32, "", true},
        {max32 + "9", "", false},
        {"1.6.0-rc.1+build.7", "", true},
        {"1.6.0", page2048, true},
        {"1.6.0", page2048 + "p", false},
        {"9." + std::string(1 << 20, '9'), "", false},
        {"1.6\u202e0.1", "", false},  // RIGHT-TO-LEFT OVERRIDE
        {"1.6\u2066", "", false},      // LEFT-TO-RIGHT ISOLATE
        {"1.6 beta", "", false},
        {"1.6_1", "", false},
        {"1.6/\u00e4", "", false},
        {"1.6", "https://x/\u202a", false},
        {"1.6", "https://x/\u2069", false},
        {"1.6", "https://x/\u2060", true},  // a neighbour of the direction controls
    };
    for (const auto& r : rows) {
        // Cut to 40 characters each, because one row's version is over a mebibyte long and would
        // flood the failure message.
        const std::string shown = r.version.substr(0, 40) + " | " + r.page.substr(0, 40);
        // jsonQuote keeps the body valid JSON whatever the row holds, so a refusal comes from the
        // rule on the text and not from a broken document.
        const std::string file = R"({"version":)" + jsonQuote(r.version) + R"(,"page":)" + jsonQuote(r.page) + "}";
        const std::string gh = R"({"tag_name":)" + jsonQuote(r.version) + R"(,"html_url":)" + jsonQuote(r.page) + "}";
        for (const releaseResult& got : {parseVersionFile(file), parseRelease(gh)}) {
            EXPECT_EQ(bool(got.rel), r.ok) << shown;
            EXPECT_EQ(got.err, r.ok ? error{} : errFormat) << shown;
        }
    }
}

// ============================================================ sources and requests

TEST(releaseSources, defaultsAndEnvironmentOverrides) {
    // The two variables act independently, and an empty one counts as unset. Trailing slashes are
    // dropped before the path is added, so "8080//" does not yield a doubled slash. For plain http
    // the whole host must be a loopback one: a name that merely begins with the loopback address,
    // or has "localhost" before an "@", falls back to the built-in origin.
    const struct {
        std::map<std::string, std::string> env;
        const char *file, *github;
    } rows[] = {
        {{}, "https://zeigwerk.de/downloads/Zeigwerk.json",
         "https://api.github.com/repos/zeigwerk/zeigwerk/releases/latest"},
        {{{"ZEIGWERK_RELEASE_URL", ""}, {"ZEIGWERK_GITHUB_API_URL", ""}},
         "https://zeigwerk.de/downloads/Zeigwerk.json",
         "https://api.github.com/repos/zeigwerk/zeigwerk/releases/latest"},
        {{{"ZEIGWERK_RELEASE_URL", "http://127.0.0.1:8080//"}}, "http://127.0.0.1:8080/downloads/Zeigwerk.json",
         "https://api.github.com/repos/zeigwerk/zeigwerk/releases/latest"},
        {{{"ZEIGWERK_GITHUB_API_URL", "http://127.0.0.1:8081/api/"}},
         "https://zeigwerk.de/downloads/Zeigwerk.json",
         "http://127.0.0.1:8081/api/repos/zeigwerk/zeigwerk/releases/latest"},
        {{{"ZEIGWERK_RELEASE_URL", "https://mirror.example"}, {"ZEIGWERK_GITHUB_API_URL", "HTTP://localhost:8081"}},
         "https://mirror.example/downloads/Zeigwerk.json",
         "HTTP://localhost:8081/repos/zeigwerk/zeigwerk/releases/latest"},
        // Plain http across a network: whoever is on the path would choose
        // the version and the page; the built-in origins are asked instead.
        {{{"ZEIGWERK_RELEASE_URL", "http://mirror.example"}, {"ZEIGWERK_GITHUB_API_URL", "http://10.0.0.1:8081"}},
         "https://zeigwerk.de/downloads/Zeigwerk.json",
         "https://api.github.com/repos/zeigwerk/zeigwerk/releases/latest"},
        {{{"ZEIGWERK_RELEASE_URL", "http://127.0.0.1.evil.example"},
          {"ZEIGWERK_GITHUB_API_URL", "http://localhost@evil.example"}},
         "https://zeigwerk.de/downloads/Zeigwerk.json",
         "https://api.github.com/repos/zeigwerk/zeigwerk/releases/latest"},
        {{{"ZEIGWERK_RELEASE_URL", "ftp://127.0.0.1"}}, "https://zeigwerk.de/downloads/Zeigwerk.json",
         "https://api.github.com/repos/zeigwerk/zeigwerk/releases/latest"},
    };
    for (const auto& r : rows) {
        releaseSources s = releaseSourcesFrom(envOf(r.env));
        EXPECT_EQ(s.versionFile, r.file);
        EXPECT_EQ(s.github, r.github);
    }
    // The rows above use invented environments; from here the real one of the process is read. The
    // nullptr leaves the second variable unset, and processEnv must report that as nullopt, not as
    // an empty text.
    scopedEnv set("ZEIGWERK_RELEASE_URL", "http://127.0.0.1:7");
    scopedEnv unset("ZEIGWERK_GITHUB_API_URL", nullptr);
    EXPECT_EQ(processEnv("ZEIGWERK_RELEASE_URL"), "http://127.0.0.1:7");
    EXPECT_EQ(processEnv("ZEIGWERK_GITHUB_API_URL"), std::nullopt);
}

TEST(httpGetUpd, requestShapeAndStatuses) {
    scriptedHTTP http;
    // One answer per call, used up in this order, so the four httpGetUpd calls below must keep the
    // same order: an oversized 200, a 404, a 403, and no answer at all.
    http.answers = {answer(200, std::string(updBodyCap + 10, 'x')), answer(404, "fehlt"), answer(403, "{}"),
                    std::nullopt};
    const httpClient c = updClient(http.client().send);
    bodyResult ok = httpGetUpd(c, fileURL);
    ASSERT_TRUE(ok.body);
    EXPECT_FALSE(ok.err);
    EXPECT_EQ(ok.body->size(), updBodyCap);  // cut at 1 MiB

    bodyResult missing = httpGetUpd(c, fileURL);
    EXPECT_FALSE(missing.body);
    // A bad status yields an error that belongs to errNet but carries the status in its message,
    // so it is matched with errIs.
    EXPECT_TRUE(errIs(missing.err, errNet));
    EXPECT_EQ(missing.err.message(), "net: HTTP 404");
    // A refusal is a status like any other, not the token's errForbidden.
    EXPECT_EQ(httpGetUpd(c, fileURL).err.message(), "net: HTTP 403");
    // The fourth call gets no answer. There is no status to add, so the result is errNet itself
    // and a plain comparison holds.
    EXPECT_EQ(httpGetUpd(c, fileURL).err, errNet);

    // Must stop the test on failure, because the first elements of sent, deadlines and caps are
    // read below.
    ASSERT_EQ(http.sent.size(), 4u);
    const httpReq& q = http.sent[0];
    EXPECT_EQ(q.method, "GET");
    EXPECT_EQ(q.url, fileURL);
    EXPECT_TRUE(q.body.empty());
    // Flattened to pairs so that one comparison covers names, values, order and count: an extra
    // header on this request, such as a token, would fail it too.
    std::vector<std::pair<std::string, std::string>> got;
    for (const header& h : q.headers) got.emplace_back(h.name, h.value);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"Accept", "application/vnd.github+json"},
                                                                     {"User-Agent", "Zeigwerk/1.5.1"}}));
    EXPECT_EQ(http.deadlines[0], std::chrono::seconds(15));
    // Written as a number instead of updBodyCap, so a change of the constant is noticed as well:
    // 1024 * 1024 = 1048576.
    EXPECT_EQ(http.caps[0], size_t(1048576));
}

// GitHub is asked when the file gives no usable version, whether through a status, silence or
// unreadable content. If both fail, the second source's error is reported: 404 then 403 gives
// "net: HTTP 403". A release equal to the installed version is still returned; deciding whether it
// is newer is not the fetch's job.
TEST(fetchLatestRelease, versionFileFirstThenGitHub) {
    const struct {
        const char* name;
        std::vector<std::optional<httpResp>> answers;  // in the order asked
        const char* version;                           // nullptr: an error
        std::string err;                               // its message
        std::vector<std::string> asked;
    } rows[] = {
        {"file gives v1.6.0", {answer(200, fileBody("v1.6.0"))}, "1.6.0", "", {fileURL}},
        {"file says beta", {answer(200, fileBody("beta")), answer(200, ghBody("v1.6.1"))}, "1.6.1", "",
         {fileURL, ghURL}},
        {"file 404, GitHub 403", {answer(404, ""), answer(403, "{}")}, nullptr, "net: HTTP 403", {fileURL, ghURL}},
        {"no file server", {std::nullopt, answer(200, ghBody("v1.5.1"))}, "1.5.1", "", {fileURL, ghURL}},
        {"both unreadable", {answer(200, "{"), answer(200, "[]")}, nullptr, "format", {fileURL, ghURL}},
        {"nobody answers", {std::nullopt, std::nullopt}, nullptr, "net", {fileURL, ghURL}},
    };
    for (const auto& r : rows) {
        scriptedHTTP http;
        // Each row has its own sender, so the recorded requests belong to that row alone.
        // Comparing the full list also proves that GitHub is left alone once the file has
        // answered.
        http.answers.assign(r.answers.begin(), r.answers.end());
        releaseResult got = fetchLatestRelease(updClient(http.client().send), local);
        std::vector<std::string> asked;
        for (const httpReq& q : http.sent) asked.push_back(q.url);
        EXPECT_EQ(asked, r.asked) << r.name;
        if (r.version) {
            ASSERT_TRUE(got.rel) << r.name;
            EXPECT_EQ(got.rel->version, r.version) << r.name;
            EXPECT_FALSE(got.err) << r.name;
        } else {
            EXPECT_FALSE(got.rel) << r.name;
            EXPECT_EQ(got.err.message(), r.err) << r.name;
        }
    }
}

// ============================================================ what the shell may open

TEST(shellSafeURL, onlyWebAddresses) {
    const struct {
        std::string url;
        bool safe;
    } rows[] = {
        {"https://github.com/zeigwerk/zeigwerk/releases/tag/v1.6.0", true},
        {"http://127.0.0.1:8080/dl?x=1&y=%20#top", true},
        {"https://[::1]/a_b~c(d)'e*f+g,h;i=j@k!l$", true},
        {"https://", false},
        {"http://", false},
        {"", false},
        {"HTTPS://zeigwerk.de", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"calc.exe", false},
        {"javascript:alert(1)", false},
        {"ms-settings:", false},
        {" https://zeigwerk.de", false},
        {"https://zeigwerk.de/a b", false},
        {"https://zeigwerk.de/\" --remote-debugging-port=1", false},
        {"https://zeigwerk.de/\t", false},
        {"https://zeigwerk.de/\r\nx", false},
        {std::string("https://zeigwerk.de/\0.exe", 25), false},
        {"https://zeigwerk.de/\x7F", false},
        {"https://zeigwerk.de/\\..\\x", false},
        {"https://zeigwerk.de/<x>|{y}^`", false},
        {"https://zeig\xC3\xBCwerk.de", false},  // not percent-encoded
    };
    for (const auto& r : rows) EXPECT_EQ(shellSafeURL(r.url), r.safe) << '"' << r.url << '"';
}

TEST(pageToOpen, knownSafePageElseProjectPage) {
    // Spelled out here so the constant itself is pinned. The same page stands in for three cases:
    // no release known, a release without a page, and a page shellSafeURL refuses.
    const std::string project = "https://github.com/zeigwerk/zeigwerk/releases/latest";
    EXPECT_EQ(projectPage, project);
    EXPECT_EQ(pageToOpen(std::nullopt), project);
    EXPECT_EQ(pageToOpen(release{"1.6.0", ""}), project);
    EXPECT_EQ(pageToOpen(release{"1.6.0", "file:///C:/x.exe"}), project);
    EXPECT_EQ(pageToOpen(release{"1.6.0", "cmd /c calc"}), project);
    EXPECT_EQ(pageToOpen(release{"1.6.0", "http://127.0.0.1/dl"}), "http://127.0.0.1/dl");
}

// ============================================================ the check

namespace {

// A fake program around one fresh check: a fake clock, a settings file in a
// temporary folder, and a sender that answers by address. The check-done
// message is a counter with a condition variable, so a test waits for the
// task (bounded) before it applies the result. A gated sender holds every
// task until the gate opens.
struct rig {
    tempDir td;
    updState st;
    // h.now hands out this value, so time stands still until a test moves it. It starts on a whole
    // second, which lets a time read back from the settings file, kept in seconds, compare equal.
    timept clock = unixLocal(1'750'000'000);
    options opts;
    int mainPaints = 0, panelPaints = 0;

    std::mutex m;  // guards what the task touches
    std::condition_variable cv;
    std::map<std::string, httpResp> routes;  // absent: no answer
    std::vector<std::string> asked;
    // Counts up over the rig's whole life and is never reset, so a wait for the next task needs
    // the count taken before that task started.
    int posted = 0;
    // Tests set this without the lock, which is fine only before a check starts. Once a task may
    // be waiting on it, go through openGate.
    bool gated = false;

    // The hooks capture this, so they are tied to this one object. The mutex member already rules
    // out copying or moving a rig, which would leave them pointing at the old one.
    rig() {
        updHost& h = st.host;
        h.now = [this] { return clock; };
        h.opts = [this]() -> const options& { return opts; };
        h.iniPath = td.path("Zeigwerk.ini");
        h.env = envOf({{"ZEIGWERK_RELEASE_URL", "http://127.0.0.1:9"},
                       {"ZEIGWERK_GITHUB_API_URL", "http://127.0.0.1:9/gh"}});
        // Runs on the check's task. The deadline and the cap are ignored here; httpGetUpd's own
        // test covers them.
        h.send = [this](const httpReq& q, std::chrono::milliseconds, size_t) -> std::optional<httpResp> {
            std::unique_lock<std::mutex> lk(m);
            // The wait gives up the lock, so the test can look at the rig and open the gate
            // meanwhile. After ten seconds the task goes on even with the gate shut, so a
            // forgotten openGate costs time but does not hang the run.
            cv.wait_for(lk, std::chrono::seconds(10), [this] { return !gated; });
            // Recorded after the gate, so a held check does not show up in askedNow yet.
            asked.push_back(q.url);
            auto it = routes.find(q.url);
            // An address never served behaves like a host that does not answer, which the check
            // turns into errNet.
            if (it == routes.end()) return std::nullopt;
            return it->second;
        };
        // Only counts and wakes. The result is not applied here; the test does that by calling
        // updApply once waitPosted has returned.
        h.postDone = [this] {
            std::lock_guard<std::mutex> lk(m);
            ++posted;
            cv.notify_all();  // under the lock: the rig may go away right after
        };
        h.invalidateMain = [this] { ++mainPaints; };
        h.invalidatePanel = [this] { ++panelPaints; };
    }

    void serve(const std::string& url, int status, std::string body) {
        std::lock_guard<std::mutex> lk(m);
        routes[url] = answer(status, std::move(body));
    }
    void openGate() {
        std::lock_guard<std::mutex> lk(m);
        gated = false;
        // notify_all, because the same condition variable serves the gate and waitPosted; waking a
        // single waiter could pick the wrong one.
        cv.notify_all();
    }
    int postedNow() {
        std::lock_guard<std::mutex> lk(m);
        return posted;
    }
    // Returns a copy made under the lock, so the caller can compare it while a task is still
    // running.
    std::vector<std::string> askedNow() {
        std::lock_guard<std::mutex> lk(m);
        return asked;
    }
    // n is the total since the rig was built, not the number of new messages. A message that
    // arrived before the call counts too, since the condition is tested before waiting. False
    // means ten seconds passed without it.
    bool waitPosted(int n) {
        std::unique_lock<std::mutex> lk(m);
        return cv.wait_for(lk, std::chrono::seconds(10), [&] { return posted >= n; });
    }
    bool busy() { return updBusy(st); }

    // The default text marks an absent key, so a test can tell "never written" from "written
    // empty".
    std::string ini(const char* key) { return iniRead(st.host.iniPath, secUpdate, key, "(fehlt)"); }
    void load() { updLoad(st, opts); }

    // A tick at the current fake time; when it started a check, wait for the
    // task and apply its result at the time given.
    bool tickAndApply(int64_t applyAfterSec = 5) {
        // Taken before the tick, because a fast task may post before the next line runs.
        int before = postedNow();
        updTimer(st, clock);
        // Either sign proves a start: the check still counts as busy, or its message has already
        // arrived. With neither, the tick did nothing, and the clock stays where it was.
        if (!busy() && postedNow() == before) return false;
        // EXPECT, because ASSERT returns without a value and so cannot be used in a function
        // returning bool.
        EXPECT_TRUE(waitPosted(before + 1));
        // Moving the clock between start and result separates the two times a check records in
        // lastCheck; the next day is counted from the later one.
        clock = addSeconds(clock, applyAfterSec);
        updApply(st);
        return true;
    }
    // The options panel's button.
    void buttonAndApply() {
        int before = postedNow();
        updCheck(st);
        // ASSERT leaves only this helper, not the test that called it; the checks after the call
        // still run.
        ASSERT_TRUE(waitPosted(before + 1));
        updApply(st);
    }
};

}  // namespace

TEST(releaseCheck, firstTickFindsANewerReleaseAndStoresIt) {
    rig g;
    g.serve(fileURL, 200, R"({"version":"v1.6.0","page":"http://127.0.0.1:9/dl"})");
    g.load();
    EXPECT_EQ(updStatus(g.st).text, "Installiert: v1.5.1");
    const timept start = g.clock;
    updTimer(g.st, start);
    EXPECT_EQ(g.st.lastCheck, start);  // set when an automatic check starts
    EXPECT_EQ(g.panelPaints, 1);
    ASSERT_TRUE(g.waitPosted(1));
    g.clock = addSeconds(start, 3);
    updApply(g.st);

    // The file answered, so GitHub must not appear in the list.
    EXPECT_EQ(g.askedNow(), std::vector<std::string>{fileURL});
    ASSERT_TRUE(g.st.latest);
    EXPECT_EQ(g.st.latest->version, "1.6.0");
    EXPECT_TRUE(updAvail(g.st));
    EXPECT_EQ(g.st.lastCheck, g.clock);  // and again when it finishes
    EXPECT_EQ(g.ini(keyLastCheck), std::to_string(unixSec(g.clock)));
    EXPECT_EQ(g.ini(keyLatest), "1.6.0");
    EXPECT_EQ(g.ini(keyLatestPage), "http://127.0.0.1:9/dl");
    statusLine s = updStatus(g.st);
    EXPECT_EQ(s.text, "Neu: v1.6.0 (installiert: v1.5.1)");
    EXPECT_EQ(s.colour, 0xD97757u);
    EXPECT_EQ(pageToOpen(g.st.latest), "http://127.0.0.1:9/dl");
    // Over the whole check the main window is repainted once, the panel twice: once at the start
    // for the busy text and once for the result.
    EXPECT_EQ(g.mainPaints, 1);
    EXPECT_EQ(g.panelPaints, 2);

    // The next run starts with what the file holds.
    rig again;
    // The second rig has a folder of its own; it is pointed at the first one's file before
    // loading, so g has to stay alive until the end of the test.
    again.st.host.iniPath = g.st.host.iniPath;
    again.load();
    ASSERT_TRUE(again.st.latest);
    EXPECT_EQ(again.st.latest->page, "http://127.0.0.1:9/dl");
    EXPECT_TRUE(updAvail(again.st));
    EXPECT_EQ(again.st.lastCheck, g.clock);
}

// A good answer replaces the stored release even when it is the lower version: 1.6.0 was announced
// after loading, and after the check 1.5.1 stands in memory and in the file, with its own page.
// Otherwise a release that was withdrawn would go on being announced.
TEST(releaseCheck, currentReleaseReplacesANewerOneKnownBefore) {
    rig g;
    iniWrite(g.st.host.iniPath, secUpdate, keyLatest, "1.6.0");
    iniWrite(g.st.host.iniPath, secUpdate, keyLatestPage, "https://alt");
    g.serve(fileURL, 200, fileBody("1.5.1"));
    g.load();
    EXPECT_TRUE(updAvail(g.st));
    ASSERT_TRUE(g.tickAndApply());
    EXPECT_EQ(g.st.latest->version, "1.5.1");
    EXPECT_FALSE(updAvail(g.st));
    EXPECT_EQ(g.ini(keyLatest), "1.5.1");
    EXPECT_EQ(g.ini(keyLatestPage), "https://zeigwerk.de/v");
    statusLine s = updStatus(g.st);
    EXPECT_EQ(s.text, "v1.5.1 ist aktuell");
    EXPECT_EQ(s.colour, 0x3FB950u);
}

TEST(releaseCheck, failureWritesTheTimeButKeepsTheRelease) {
    rig g;
    iniWrite(g.st.host.iniPath, secUpdate, keyLatest, "1.5.9");
    iniWrite(g.st.host.iniPath, secUpdate, keyLatestPage, "https://alt");
    g.serve(fileURL, 404, "");
    g.serve(ghURL, 403, R"({"message":"rate limit"})");
    g.load();
    ASSERT_TRUE(g.tickAndApply(7));
    // Both sources failed, in this order. The attempt still counts as done, and its time is stored
    // so the next one waits a day.
    EXPECT_EQ(g.askedNow(), (std::vector<std::string>{fileURL, ghURL}));
    EXPECT_TRUE(g.st.updDone);
    EXPECT_TRUE(errIs(g.st.updLastErr, errNet));
    EXPECT_EQ(g.st.lastCheck, g.clock);
    EXPECT_EQ(g.ini(keyLastCheck), std::to_string(unixSec(g.clock)));
    EXPECT_EQ(g.ini(keyLatest), "1.5.9");
    EXPECT_EQ(g.ini(keyLatestPage), "https://alt");
    ASSERT_TRUE(g.st.latest);
    EXPECT_EQ(g.st.latest->version, "1.5.9");
    // 1.5.9 is still newer than this version: that outranks the failure.
    EXPECT_EQ(updStatus(g.st).text, "Neu: v1.5.9 (installiert: v1.5.1)");
    // With the newer release gone, the failure underneath becomes visible; updStatus ranks a newer
    // release above the last error.
    g.st.latest.reset();
    statusLine s = updStatus(g.st);
    EXPECT_EQ(s.text, "GitHub nicht erreichbar \u2013 sp\u00e4ter erneut");
    EXPECT_EQ(s.colour, 0xE3B341u);

    // A source that keeps failing is asked once a day, not on every tick.
    g.clock = addSeconds(g.clock, 86399);
    // Counted from the end of the failed check: 86399 seconds is one short of a day, so no check
    // starts and the clock is not moved. The added second makes it 86400, and the check is due.
    EXPECT_FALSE(g.tickAndApply());
    g.clock = addSeconds(g.clock, 1);
    EXPECT_TRUE(g.tickAndApply());
    // Each failing check asks both addresses, so two checks make four requests.
    EXPECT_EQ(g.askedNow().size(), 4u);
}

TEST(releaseCheck, restartChecksOnlyWhenTheLastCheckIsADayOld) {
    const timept now = unixLocal(1'750'000'000);
    // Gives the settings text for a time relative to the fixed now, so at(-86400) is exactly one
    // day ago.
    const auto at = [&](int64_t offset) { return std::to_string(unixSec(now) + offset); };
    const struct {
        std::optional<std::string> zuletzt;  // nullopt: absent
        bool checks;
    } rows[] = {
        {std::nullopt, true},
        {"0", true},
        {"-5", true},
        {"kaputt", true},
        {"99999999999999999", true},  // beyond any clock
        {at(-3600), false},
        {at(-86399), false},
        {at(-86400), true},
        {at(0), false},
        // Written while the clock was a week ahead: waiting for that time
        // would stop the daily check for a week.
        {at(7 * 86400), true},
    };
    // A check is due when the stored time is absent, unreadable, zero, negative or in the future,
    // or at least 86400 seconds old; 86399 is still too young. A stored time equal to now counts
    // as just checked.
    for (const auto& r : rows) {
        const std::string z = r.zuletzt.value_or("(absent)");
        rig g;
        g.clock = now;
        g.serve(fileURL, 200, fileBody("1.5.1"));
        if (r.zuletzt) iniWrite(g.st.host.iniPath, secUpdate, keyLastCheck, *r.zuletzt);
        g.load();
        EXPECT_EQ(g.tickAndApply(), r.checks) << z;
        EXPECT_EQ(g.askedNow().size(), r.checks ? 1u : 0u) << z;
        if (!r.checks) {
            // A tick that starts nothing must leave the stored time as it was; rewriting it would
            // push the next check further away.
            EXPECT_EQ(g.ini(keyLastCheck), z) << z;
        }
    }
}

// The day between two automatic checks is counted in microseconds: a check
// that ended at .9 of a second is not followed by one 86399.2 s later.
TEST(releaseCheck, aDayIsCountedToTheMicrosecond) {
    rig g;
    // Starts at .9 of a second, and results are applied with no delay so that lastCheck keeps the
    // fraction. If the times were cut to whole seconds, .9 + 86399.2 = 86400.1 would already look
    // like 86400 seconds and start a check too early.
    g.clock = microsLocal(1'750'000'000 * usPerSec + 900'000);
    g.serve(fileURL, 200, fileBody("1.5.1"));
    g.load();
    ASSERT_TRUE(g.tickAndApply(0));
    const timept last = g.st.lastCheck;
    g.clock = microsLocal(last.us + 86'399'200'000);
    EXPECT_FALSE(g.tickAndApply(0));
    // One microsecond short of the day is still too early; the full 86400 seconds below are
    // enough.
    g.clock = microsLocal(last.us + 86'399'999'999);
    EXPECT_FALSE(g.tickAndApply(0));
    g.clock = microsLocal(last.us + 86'400 * usPerSec);
    EXPECT_TRUE(g.tickAndApply(0));
}

// A release stored by a program that took any text is held to the rule of
// a fresh answer: not announced, not shown.
TEST(releaseCheck, storedReleaseOutsideTheRuleIsForgotten) {
    // Both versions that keep their row alive are higher than the installed one, so a kept release
    // is also an announced one and one flag serves both checks. The last row has a good version
    // but a page of 10 + 2048 characters: a bad page drops the version with it.
    const struct {
        std::string version, page;
        bool kept;
    } rows[] = {
        {"9.9.9", "https://x", true},
        {"9." + std::string(100000, '9'), "https://x", false},
        {"9.9\u202e9", "https://x", false},
        {"9.9.9", "https://x/" + std::string(2048, 'p'), false},
    };
    for (const auto& r : rows) {
        rig g;
        iniWrite(g.st.host.iniPath, secUpdate, keyLatest, r.version);
        iniWrite(g.st.host.iniPath, secUpdate, keyLatestPage, r.page);
        g.load();
        EXPECT_EQ(bool(g.st.latest), r.kept) << r.version.substr(0, 20);
        EXPECT_EQ(updAvail(g.st), r.kept) << r.version.substr(0, 20);
    }
}

// Each direction control (U+202A-U+202E, U+2066-U+2069) at either end of
// every text a release brings: either reader's version and page, and the
// release stored by an earlier run. Their neighbours pin the ranges' ends:
// a page takes them, a version takes no such character at all.
TEST(releaseCheck, directionControlsInAnyTextAreRefused) {
    // The controls are the first and last of each range; the others lie directly outside, U+2029
    // and U+202F around the first range, U+2065 and U+206A around the second.
    const struct {
        const char* ch;
        bool control;
    } chars[] = {{"\u202a", true},  {"\u202e", true},  {"\u2066", true},  {"\u2069", true},
                 {"\u2029", false}, {"\u202f", false}, {"\u2065", false}, {"\u206a", false}};
    for (const auto& c : chars) {
        const std::string ch = c.ch;
        // The version fails with any of these characters, control or not. The page accepts the
        // neighbours even in front of the scheme, because the readers do not judge whether it is a
        // usable address; shellSafeURL decides that when the page is to be opened.
        const struct {
            std::string version, page;
            bool ok;
        } rows[] = {
            {"1.6" + ch, "https://x", false},
            {ch + "1.6", "https://x", false},
            {"1.6", "https://x/" + ch, !c.control},
            {"1.6", ch + "https://x", !c.control},
        };
        for (const auto& r : rows) {
            const std::string shown = r.version + " | " + r.page;
            const std::string file = R"({"version":)" + jsonQuote(r.version) + R"(,"page":)" + jsonQuote(r.page) + "}";
            const std::string gh = R"({"tag_name":)" + jsonQuote(r.version) + R"(,"html_url":)" + jsonQuote(r.page) + "}";
            for (const releaseResult& got : {parseVersionFile(file), parseRelease(gh)}) {
                EXPECT_EQ(bool(got.rel), r.ok) << shown;
                EXPECT_EQ(got.err, r.ok ? error{} : errFormat) << shown;
            }
            // A new rig for each row brings an empty settings file, so a value from the row before
            // cannot pass for this one's.
            rig g;
            iniWrite(g.st.host.iniPath, secUpdate, keyLatest, r.version);
            iniWrite(g.st.host.iniPath, secUpdate, keyLatestPage, r.page);
            g.load();
            EXPECT_EQ(bool(g.st.latest), r.ok) << "stored: " << shown;
        }
    }
}

// An answer outside the rule stores nothing and announces nothing.
TEST(releaseCheck, overlongAnswerIsNotStored) {
    rig g;
    // Both sources answer with status 200 and break the rule in different ways: the file by
    // length, GitHub by a direction control. That one is written as a JSON escape inside a raw
    // string, so the refusal has to come after decoding. Being refused, the file's answer leads on
    // to GitHub, and errFormat is what remains.
    g.serve(fileURL, 200, R"({"version":"9.)" + std::string(5000, '9') + R"("})");
    g.serve(ghURL, 200, R"({"tag_name":"v9.9\u202e9","html_url":"https://x"})");
    g.load();
    g.buttonAndApply();
    EXPECT_EQ(g.st.updLastErr, errFormat);
    EXPECT_FALSE(g.st.latest);
    EXPECT_FALSE(updAvail(g.st));
    EXPECT_EQ(g.ini(keyLatest), "(fehlt)");
}

TEST(releaseCheck, automaticOffStillChecksOnTheButton) {
    rig g;
    iniWrite(g.st.host.iniPath, secOptions, "UpdateAuto", "0");
    g.serve(fileURL, 200, fileBody("1.6.0"));
    // Set to true first, so that false after loading proves the value came from the settings file.
    g.opts.updAuto = true;
    g.load();
    EXPECT_FALSE(g.opts.updAuto);
    // Three days pass with no stored check time, a state in which the automatic check would be due
    // at once; with the option off, the ticks neither ask nor record a time.
    for (int day = 0; day < 3; ++day) {
        EXPECT_FALSE(g.tickAndApply());
        g.clock = addSeconds(g.clock, 86400);
    }
    EXPECT_TRUE(g.askedNow().empty());
    EXPECT_TRUE(g.st.lastCheck.zero());
    EXPECT_EQ(g.ini(keyLastCheck), "(fehlt)");

    g.buttonAndApply();
    EXPECT_EQ(g.askedNow(), std::vector<std::string>{fileURL});
    EXPECT_TRUE(updAvail(g.st));
    // A check from the button stores its time like an automatic one.
    EXPECT_EQ(g.ini(keyLastCheck), std::to_string(unixSec(g.clock)));
}

TEST(releaseCheck, oneCheckAtATime) {
    rig g;
    g.serve(fileURL, 200, fileBody("1.6.0"));
    g.load();
    // Holds the task inside the sender, so the busy state stays put while the test looks at it.
    g.gated = true;
    updCheck(g.st);
    ASSERT_TRUE(g.busy());
    statusLine s = updStatus(g.st);
    EXPECT_EQ(s.text, "Pr\u00fcfe auf Updates \u2026");
    EXPECT_EQ(s.colour, 0x9AA1A9u);
    updCheck(g.st);  // the button pressed again: ignored
    // The daily check comes due meanwhile: it neither starts nor moves lastCheck.
    updTimer(g.st, g.clock);
    // Starting from the button does not set lastCheck, and the tick found a check running, so the
    // time is still unset. The single panel repaint shows that the second press and the tick did
    // nothing.
    EXPECT_TRUE(g.st.lastCheck.zero());
    EXPECT_EQ(g.panelPaints, 1);
    g.openGate();
    ASSERT_TRUE(g.waitPosted(1));
    updApply(g.st);
    // The first call took the result and ended the busy state; this one finds nothing to apply, so
    // the main window's repaint count stays at 1.
    updApply(g.st);  // a second message for the same result changes nothing
    EXPECT_EQ(g.askedNow().size(), 1u);
    EXPECT_EQ(g.postedNow(), 1);
    EXPECT_EQ(g.mainPaints, 1);
    EXPECT_FALSE(g.busy());
}

TEST(releaseCheck, statusBeforeACheckInThisRun) {
    // Must come before the first localAt, whose conversion depends on the zone. The file holds
    // Unix seconds, and the status shows them as local wall time.
    scopedTZ tz("Europe/Berlin");
    rig g;
    g.clock = localAt(2025, 6, 15, 18, 0);
    iniWrite(g.st.host.iniPath, secUpdate, keyLastCheck, std::to_string(unixSec(localAt(2025, 6, 15, 9, 5))));
    iniWrite(g.st.host.iniPath, secUpdate, keyLatest, "1.5.1");
    g.load();
    // The stored release equals the installed version, yet the line does not call it current: that
    // needs a finished check in this run. It shows the time of the last one instead.
    statusLine s = updStatus(g.st);
    EXPECT_EQ(s.text, "Installiert: v1.5.1 \u00b7 gepr\u00fcft 09:05");
    EXPECT_EQ(s.colour, 0x9AA1A9u);
    ASSERT_TRUE(g.st.latest);
    // No page was stored, so the release has an empty one and the project page is opened.
    EXPECT_EQ(g.st.latest->page, "");
    EXPECT_EQ(pageToOpen(g.st.latest), projectPage);
}

// Every state of the update line in English, as the tests above reach them.
TEST(releaseCheck, statusInEnglish) {
    scopedTZ tz("Europe/Berlin");
    // The style changes the time format along with the words: 09:05 in the German line is 9:05 AM
    // here.
    scopedStyle en(enUS);
    rig g;
    g.clock = localAt(2025, 6, 15, 18, 0);
    g.load();
    EXPECT_EQ(updStatus(g.st).text, "Installed: v1.5.1");
    // The states are set by hand from the lowest rank up: last check time, then this run's failure
    // or success, then a newer release, then a running check. Each step leaves the earlier values
    // in place, so it also shows which one wins.
    g.st.lastCheck = localAt(2025, 6, 15, 9, 5);
    EXPECT_EQ(updStatus(g.st).text, "Installed: v1.5.1 \u00b7 checked 9:05 AM");
    g.st.updDone = true;
    g.st.updLastErr = errNet;
    EXPECT_EQ(updStatus(g.st).text, "Can't reach GitHub \u2013 trying again later");
    g.st.updLastErr = {};
    EXPECT_EQ(updStatus(g.st).text, "v1.5.1 is up to date");
    g.st.latest = release{"1.6.0", ""};
    EXPECT_EQ(updStatus(g.st).text, "New: v1.6.0 (installed: v1.5.1)");
    g.serve(fileURL, 200, fileBody("1.6.0"));
    g.gated = true;
    updCheck(g.st);
    ASSERT_TRUE(g.busy());
    EXPECT_EQ(updStatus(g.st).text, "Checking for updates\u2026");
    // The held task uses the rig's mutex, routes and hooks, so it has to finish before the rig
    // goes out of scope.
    g.openGate();
    ASSERT_TRUE(g.waitPosted(1));
    updApply(g.st);
}

// ============================================================ the release script's version file

TEST(versionFile, generatedFileIsReadByTheCheck) {
    // The path comes in as a macro from outside this code. An empty text fails first with the path
    // in the message, which tells a missing file from an unreadable one.
    std::string body = readBytes(ZW_VERSION_FILE);
    ASSERT_FALSE(body.empty()) << ZW_VERSION_FILE;
    releaseResult r = parseVersionFile(body);
    ASSERT_TRUE(r.rel) << body;
    // The generated file must name the very version this program carries, so raising one without
    // the other fails here. Being equal, it is not announced as an update to the program it was
    // made for.
    EXPECT_EQ(r.rel->version, appVersion);
    EXPECT_FALSE(versionNewer(r.rel->version, appVersion));
    EXPECT_TRUE(shellSafeURL(r.rel->page)) << r.rel->page;
    // Proves that the file's own page is the one opened; a page shellSafeURL refuses would be
    // replaced by the project page without any error.
    EXPECT_EQ(pageToOpen(r.rel), r.rel->page);
}
