// The release check: asking the maker's version file and, failing that,
// GitHub's latest release whether a version newer than appVersion exists;
// comparing versions; the check's schedule (once at start, then daily, or
// on the options panel's button), its stored state in the settings file
// and its status text; and which page "Zum Download" may hand the shell.
//
// The check reaches the windows, the clock, the environment and the network
// only through the function values of `updHost`, so that native tests drive
// it with a fake clock, a scripted sender and the native settings store.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appinfo.h"
#include "errors.h"
#include "http.h"
#include "options.h"
#include "texts.h"
#include "timept.h"
#include "worker.h"

// ============================================================ sources

struct release {
    std::string version;  // without a leading "v"
    std::string page;     // the download page; may be empty
};

// Exactly one of rel and err is set.
struct releaseResult {
    std::optional<release> rel;
    error err;
};

// Exactly one of body and err is set.
struct bodyResult {
    std::optional<std::string> body;
    error err;
};

inline constexpr std::chrono::seconds updTimeout{15};
inline constexpr size_t updBodyCap = 1048576;  // 1 MiB
inline constexpr const char* githubAPI = "https://api.github.com";

// The environment as the check sees it: a variable's value, nullopt when unset.
using envFn = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> processEnv(const char* name);

// The two addresses a check asks, in order. An override is used only when it
// is https, or plain http to this computer (as ANTHROPIC_BASE_URL).
struct releaseSources {
    std::string versionFile;  // {ZEIGWERK_RELEASE_URL or makerSite}/downloads/Zeigwerk.json
    std::string github;       // {ZEIGWERK_GITHUB_API_URL or githubAPI}/repos/{owner}/{repo}/releases/latest
};
releaseSources releaseSourcesFrom(const envFn& env);

// The client both release sources are asked through (15 s for the whole exchange).
httpClient updClient(sendFn send);
// GET with "Accept: application/vnd.github+json" and the User-Agent; the body
// (cut at 1 MiB) of a 200 answer, else errNet, wrapped with any other status.
bodyResult httpGetUpd(const httpClient& c, const std::string& url);
// The version file's release if it can be had, else GitHub's (or its error).
releaseResult fetchLatestRelease(const httpClient& c, const releaseSources& src);

// Both readers take a version of at most 32 characters of 0-9 A-Z a-z . + -
// (after an optional leading "v") and a page of at most 2048 bytes without
// control or direction characters; anything else, a member of another type
// included, is errFormat.
// {"version": "1.6.0", "page": "…"}: the version must begin with a number.
releaseResult parseVersionFile(std::string_view body);
// GitHub's latest release: "tag_name" (any tag of the characters above) and "html_url".
releaseResult parseRelease(std::string_view body);

// The leading whole numbers of a version text: " v1.10.2-beta" gives 1, 10.
std::vector<int64_t> verParts(std::string_view text);
// a is newer than b; missing parts count as 0.
bool versionNewer(std::string_view a, std::string_view b);

// What may be handed to the shell as an address: http or https, nothing but
// the characters an address may hold (no blanks, quotes or control characters).
bool shellSafeURL(std::string_view url);
// The page "Zum Download" opens: the known release's page when it is safe,
// else projectPage.
std::string pageToOpen(const std::optional<release>& latest);

// ============================================================ the check

// The rest of the program as the check sees it. send runs on the check
// task; everything else only on the window thread.
struct updHost {
    std::function<timept()> now;
    std::function<const options&()> opts;    // the live option values (updAuto)
    std::string iniPath;                     // the settings file
    envFn env;                               // read when a check starts
    sendFn send;
    std::function<void()> postDone;          // WM_APP + 3 to the main window
    std::function<void()> invalidateMain;
    std::function<void()> invalidatePanel;   // does nothing while the options panel is closed
};

// What the check task shares with the window thread, guarded by updMu: its
// running flag is updBusy, its result updResult and updErr. Shared with the
// task so that a task still running when the program ends never touches a
// destroyed lock.
struct updShared {
    std::mutex updMu;
    taskSlot<releaseResult> check;
};

struct updState {
    updHost host;
    std::shared_ptr<updShared> shared = std::make_shared<updShared>();

    // Window thread only.
    std::optional<release> latest;  // the newest release known, newer or not
    timept lastCheck;               // zero: none known
    bool updDone = false;           // a check has finished during this run
    error updLastErr;               // of the last finished check
    uint64_t appliedNo = 0;         // the check result applied last
};

// The program's one release check, owned by the window thread.
extern updState releaseCheck;

// At start-up, after optionsLoad: "UpdateAuto" into o, the stored state into st.
void updLoad(updState& st, options& o);
// Every second: an automatic check when it is on and 24 hours have passed.
void updTimer(updState& st, const timept& now);
// Starts a check unless one is running.
void updCheck(updState& st);
bool updBusy(updState& st);
// On the check-done message: the result becomes the stored state.
void updApply(updState& st);

// latest is newer than appVersion.
bool updAvail(const updState& st);
// The options panel's update line (reads updBusy under updMu).
statusLine updStatus(updState& st);
// Its form after a check: "Installiert: v1.5.1 · geprüft 07:05", whose
// parts keep the version and the time when room is short.
statusLine checkedLine(std::string_view when);
