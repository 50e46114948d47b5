// The release sources' answers: the version file and GitHub's latest
// release each give a release or errFormat; a release's version is at most
// 32 characters of 0-9 A-Z a-z . + - and its page at most 2048 bytes without
// a control or direction character (both go into the settings file one line
// per key, and on screen); the page handed to the shell is a safe address;
// and the version order is a strict order: never newer than itself, never
// both ways, transitive.
#include <string>

#include "appinfo.h"
#include "fuzzcheck.h"
#include "release.h"

namespace {

bool controlFree(std::string_view s) {
    for (char c : s)
        if (uint8_t(c) < 0x20 || c == 0x7F) return false;
    return true;
}

bool versionChars(std::string_view s) {
    return s.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.+-") ==
           std::string_view::npos;
}

// U+202A-U+202E and U+2066-U+2069 as UTF-8.
bool directionFree(std::string_view s) {
    for (const char* d : {"\u202a", "\u202b", "\u202c", "\u202d", "\u202e", "\u2066", "\u2067", "\u2068", "\u2069"})
        if (s.find(d) != std::string_view::npos) return false;
    return true;
}

void checkRelease(const releaseResult& r) {
    checkOneOf(r.rel.has_value(), r.err, {&errFormat});
    if (!r.rel) return;
    FUZZ_CHECK(!r.rel->version.empty() && r.rel->version.size() <= 32 && versionChars(r.rel->version));
    FUZZ_CHECK(r.rel->page.size() <= 2048 && directionFree(r.rel->page));
    FUZZ_CHECK(controlFree(r.rel->version) && controlFree(r.rel->page));
    std::string page = pageToOpen(r.rel);
    FUZZ_CHECK(page == projectPage || (page == r.rel->page && shellSafeURL(page)));
}

void checkOrder(std::string_view a, std::string_view b, std::string_view c) {
    FUZZ_CHECK(!versionNewer(a, a));
    FUZZ_CHECK(!(versionNewer(a, b) && versionNewer(b, a)));
    if (versionNewer(a, b) && versionNewer(b, c)) FUZZ_CHECK(versionNewer(a, c));
    // Neither newer means equal parts (missing ones 0): equal to a third alike.
    if (!versionNewer(a, b) && !versionNewer(b, a)) FUZZ_CHECK(versionNewer(a, c) == versionNewer(b, c));
}

}  // namespace

// The whole input is each answer; its lines (up to three) are versions to order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzzText(data, size);
    releaseResult file = parseVersionFile(text), gh = parseRelease(text);
    checkRelease(file);
    checkRelease(gh);
    if (file.rel) FUZZ_CHECK(!verParts(file.rel->version).empty());

    std::string_view v[3] = {appVersion, appVersion, appVersion};
    for (size_t i = 0; i < 3 && !text.empty(); ++i) {
        size_t nl = text.find('\n');
        v[i] = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    checkOrder(v[0], v[1], v[2]);
    checkOrder(v[1], v[2], v[0]);
    checkOrder(v[2], v[0], v[1]);
    if (file.rel && gh.rel) checkOrder(file.rel->version, gh.rel->version, appVersion);
    return 0;
}
