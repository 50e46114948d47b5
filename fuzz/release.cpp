// The release sources' answers: the version file and GitHub's latest
// release each give a release or errFormat; a release's version is at most
// 32 characters of 0-9 A-Z a-z . + - and its page at most 2048 bytes without
// a control or direction character (both go into the settings file one line
// per key, and on screen); the page handed to the shell is a safe address;
// and the version order is a strict order: never newer than itself, never
// both ways, transitive. And a release made of the input (a version with
// or without its "v", a page of any text without control or direction
// characters, or none), written as either source writes it, reads back as
// that release.
#include <string>

#include "appinfo.h"
#include "fuzzcheck.h"
#include "jsonread.h"
#include "release.h"
#include "writers.h"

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

// A version of up to 32 characters: a whole number first (the version file
// asks for one), then after a dot any of the characters a version may hold.
std::string versionOf(fuzzReader& in) {
    static const char chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.+-";
    std::string v = std::to_string(in.u16());
    if (size_t n = in.u8() % (32 - v.size()); n > 0) {
        v += '.';
        for (; n > 1; --n) v += chars[in.u8() % (sizeof chars - 1)];
    }
    return v;
}

// A page of any text but control characters (a direction character is one).
std::string pageOf(fuzzReader& in) {
    std::string p;
    for (char c : fuzzUnicode(in, 255))
        if (uint8_t(c) >= 0x20 && c != 0x7F) p += c;
    return directionFree(p) ? p : "";
}

void checkRoundTrip(const uint8_t* data, size_t size) {
    fuzzReader in{data, size};
    const release want{versionOf(in), pageOf(in)};
    const uint8_t form = in.u8();
    const std::string v = jsonQuote((form & 1 ? "v" : "") + want.version), p = jsonQuote(want.page);
    const bool withPage = form & 2 || !want.page.empty();
    const releaseResult file =
        parseVersionFile(R"({"version":)" + v + (withPage ? R"(,"page":)" + p : "") + R"(,"sha256":"00"})");
    const releaseResult gh =
        parseRelease(R"({"url":"https://api.github.com/x","tag_name":)" + v + (withPage ? R"(,"html_url":)" + p : "") +
                     R"(,"draft":false,"assets":[{"name":"Zeigwerk.exe"}]})");
    for (const releaseResult* r : {&file, &gh})
        FUZZ_CHECK(r->rel && !r->err && r->rel->version == want.version && r->rel->page == want.page);
}

}  // namespace

// The whole input is each answer; its lines (up to three) are versions to order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRoundTrip(data, size);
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
