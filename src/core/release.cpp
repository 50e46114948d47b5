// Release check: the two sources, version comparison, the schedule, the
// stored state and the status text.
#include "release.h"

#include <algorithm>
#include <cstdlib>

#include "anthropic.h"
#include "decimal.h"
#include "history.h"
#include "ini.h"
#include "jsonread.h"
#include "lang.h"

updState releaseCheck;

namespace {

constexpr int64_t checkEverySec = 86400;
constexpr size_t versionMax = 32;  // characters, after the leading "v"
constexpr size_t pageMax = 2048;   // bytes
constexpr const char* versionFilePath = "/downloads/Zeigwerk.json";

releaseResult badFormat() { return {std::nullopt, errFormat}; }

// An origin from the environment: unset or empty gives def; trailing "/" go.
// Plain http to another computer gives def too: whoever sits on the path
// would choose the announced version and the page "Zum Download" opens.
std::string origin(const envFn& env, const char* name, const char* def) {
    std::string s = env(name).value_or("");
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s.empty() || !baseURLSafe(s) ? def : s;
}

std::string_view withoutV(std::string_view s) {
    s = trimSpace(s);
    if (!s.empty() && s.front() == 'v') s.remove_prefix(1);
    return s;
}

// Both values end up in the settings file, one line per key, and on screen:
// a line break or other control character from a server would add keys.
bool hasControl(std::string_view s) {
    for (char c : s)
        if (uint8_t(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// Direction controls (U+202A-U+202E, U+2066-U+2069) would turn the shown
// text around.
bool hasDirectionControl(std::string_view s) {
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        const uint8_t a = uint8_t(s[i]), b = uint8_t(s[i + 1]), c = uint8_t(s[i + 2]);
        if (a == 0xE2 && b == 0x80 && c >= 0xAA && c <= 0xAE) return true;
        if (a == 0xE2 && b == 0x81 && c >= 0xA6 && c <= 0xA9) return true;
    }
    return false;
}

// A version as the program shows and stores it: short, and nothing but
// letters, digits, ".", "+" and "-".
bool versionText(std::string_view v) {
    if (v.empty() || v.size() > versionMax) return false;
    for (char c : v)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '+' ||
              c == '-'))
            return false;
    return true;
}

bool pageText(std::string_view p) { return p.size() <= pageMax && !hasControl(p) && !hasDirectionControl(p); }

// A release from a decoded answer's two members; errFormat when the version
// is no version text, the page is too long or holds a control character, or
// either member is not a text.
releaseResult releaseOf(const jsonValue& d, const char* versionKey, const char* pageKey) {
    const jsonField<std::string_view> v = jsonString(d, versionKey), p = jsonString(d, pageKey);
    if (v.wrongType || p.wrongType) return badFormat();
    std::string_view version = withoutV(v.v.value_or(""));
    std::string_view page = p.v.value_or("");
    if (!versionText(version) || !pageText(page)) return badFormat();
    return {release{std::string(version), std::string(page)}, {}};
}

// Colours of the status line.
constexpr uint32_t colUpdDim = 0x9AA1A9;
constexpr uint32_t colUpdNew = 0xD97757;
constexpr uint32_t colUpdCurrent = 0x3FB950;

}  // namespace

// ============================================================ sources

std::optional<std::string> processEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

releaseSources releaseSourcesFrom(const envFn& env) {
    return {origin(env, "ZEIGWERK_RELEASE_URL", makerSite) + versionFilePath,
            origin(env, "ZEIGWERK_GITHUB_API_URL", githubAPI) + "/repos/" + githubOwner + "/" + githubRepo +
                "/releases/latest"};
}

httpClient updClient(sendFn send) { return {std::move(send), updTimeout}; }

bodyResult httpGetUpd(const httpClient& c, const std::string& url) {
    httpReq req;
    req.method = "GET";
    req.url = url;
    req.headers = {{"Accept", "application/vnd.github+json"}, {"User-Agent", appUserAgent}};
    std::optional<httpResp> resp = c.send(req, c.timeout, updBodyCap);
    if (!resp) return {std::nullopt, errNet};
    if (resp->status != 200) {
        error e = errNet;
        e.status = resp->status;
        return {std::nullopt, e};
    }
    return {std::move(resp->body), {}};
}

releaseResult fetchLatestRelease(const httpClient& c, const releaseSources& src) {
    // Any failure of the version file, whatever its kind, falls back to GitHub.
    bodyResult file = httpGetUpd(c, src.versionFile);
    if (file.body) {
        releaseResult r = parseVersionFile(*file.body);
        if (r.rel) return r;
    }
    bodyResult gh = httpGetUpd(c, src.github);
    if (!gh.body) return {std::nullopt, gh.err};
    return parseRelease(*gh.body);
}

releaseResult parseVersionFile(std::string_view body) {
    jsonValue d;
    if (!jsonParse(d, body)) return badFormat();
    if (verParts(jsonString(d, "version").v.value_or("")).empty()) return badFormat();
    return releaseOf(d, "version", "page");
}

releaseResult parseRelease(std::string_view body) {
    jsonValue d;
    if (!jsonParse(d, body)) return badFormat();
    return releaseOf(d, "tag_name", "html_url");
}

std::vector<int64_t> verParts(std::string_view text) {
    std::vector<int64_t> parts;
    std::string_view rest = withoutV(text);
    for (;;) {
        size_t dot = rest.find('.');
        std::optional<int64_t> n = parseWhole(trimSpace(rest.substr(0, dot)));
        if (!n) break;
        parts.push_back(*n);
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return parts;
}

bool versionNewer(std::string_view a, std::string_view b) {
    std::vector<int64_t> pa = verParts(a), pb = verParts(b);
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        int64_t x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

bool shellSafeURL(std::string_view url) {
    size_t scheme = url.starts_with("https://") ? 8 : url.starts_with("http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    for (char c : url)
        if (!urlChar(c)) return false;
    return true;
}

std::string pageToOpen(const std::optional<release>& latest) {
    if (latest && shellSafeURL(latest->page)) return latest->page;
    return projectPage;
}

// ============================================================ the check

void updLoad(updState& st, options& o) {
    const std::string& ini = st.host.iniPath;
    optionLoad(ini, o, optUpdAuto);
    st.lastCheck = fromUnix(iniInt(iniRead(ini, secUpdate, keyLastCheck, "0")));
    // A stored release is held to the rule of a fresh answer: the file may
    // have been written by a version of the program that took any text.
    std::string version = iniRead(ini, secUpdate, keyLatest, "");
    std::string page = iniRead(ini, secUpdate, keyLatestPage, "");
    if (versionText(version) && pageText(page))
        st.latest = release{std::move(version), std::move(page)};
    else
        st.latest.reset();
}

void updTimer(updState& st, const timept& now) {
    if (!st.host.opts().updAuto) return;
    // A last check in the future means the clock was wrong then (or is now):
    // waiting for it would stop the daily check for as long.
    const timept& last = st.lastCheck;
    if (!last.zero() && last <= now && now.us - last.us < checkEverySec * usPerSec) return;
    if (updBusy(st)) return;
    // Set before the check, so that a source that keeps failing is asked
    // once a day rather than on every tick.
    st.lastCheck = now;
    updCheck(st);
}

void updCheck(updState& st) {
    updShared& sh = *st.shared;
    // The task gets the sender and the addresses as copies; it touches
    // nothing else.
    auto work = [send = st.host.send, src = releaseSourcesFrom(st.host.env)] {
        return fetchLatestRelease(updClient(send), src);
    };
    if (startTask<releaseResult>(st.shared, sh.updMu, sh.check, work, st.host.postDone)) st.host.invalidatePanel();
}

bool updBusy(updState& st) { return taskRunning(st.shared->updMu, st.shared->check); }

void updApply(updState& st) {
    std::optional<releaseResult> r = takeResult(st.shared->updMu, st.shared->check, st.appliedNo);
    if (!r) return;
    const std::string& ini = st.host.iniPath;
    st.updLastErr = r->err;
    st.updDone = true;
    st.lastCheck = st.host.now();
    iniWrite(ini, secUpdate, keyLastCheck, std::to_string(unixSec(st.lastCheck)));
    if (!r->err && r->rel) {
        st.latest = std::move(r->rel);
        iniWrite(ini, secUpdate, keyLatest, st.latest->version);
        iniWrite(ini, secUpdate, keyLatestPage, st.latest->page);
    }
    st.host.invalidateMain();
    st.host.invalidatePanel();
}

bool updAvail(const updState& st) { return st.latest && versionNewer(st.latest->version, appVersion); }

statusLine updStatus(updState& st) {
    if (updBusy(st)) return oneLine(std::string(tr("Prüfe auf Updates …")), colUpdDim);
    if (updAvail(st)) return oneLine(tr("Neu: v{1} (installiert: v{2})", st.latest->version, appVersion), colUpdNew);
    if (st.updDone && st.updLastErr) return oneLine(std::string(tr("GitHub nicht erreichbar – später erneut")), colStatusWarn);
    if (st.updDone) return oneLine(tr("v{1} ist aktuell", appVersion), colUpdCurrent);
    if (!st.lastCheck.zero()) return checkedLine(whenText(st.lastCheck, st.host.now()));
    return oneLine(tr("Installiert: v{1}", appVersion), colUpdDim);
}

statusLine checkedLine(std::string_view when) {
    statusLine l = oneLine(tr("Installiert: v{1} · geprüft {2}", appVersion, when), colUpdDim);
    l.parts = {{tr("Installiert: v{1}", appVersion), "v" + std::string(appVersion)},
               {tr("geprüft {1}", when), std::string(when)}};
    return l;
}
