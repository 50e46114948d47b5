/*
 * The scoped types save a process-wide setting on construction and put it back on destruction, so
 * nested ones must end in reverse order. The scripted sender logs each request, then serves the
 * next queued answer without a network. The search for short forms makes two passes: one over the
 * whole text, then one word by word that remembers the word before.
 */
#include "testutil.h"

#include <clocale>
#include <cstdlib>
#include <ctime>

scopedTZ::scopedTZ(const char* tz) {
    if (const char* o = std::getenv("TZ")) {
        had = true;
        // Copied before setenv, which may invalidate the pointer; had keeps a variable set to ""
        // apart from one not set.
        old = o;
    }
    setenv("TZ", tz, 1);
    tzset();
}

scopedTZ::~scopedTZ() {
    if (had)
        setenv("TZ", old.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

scopedEnv::scopedEnv(const char* n, const char* value) : name(n) {
    if (const char* o = std::getenv(n)) {
        had = true;
        old = o;
    }
    if (value)
        setenv(n, value, 1);
    else
        unsetenv(n);
}

scopedEnv::~scopedEnv() {
    if (had)
        setenv(name.c_str(), old.c_str(), 1);
    else
        unsetenv(name.c_str());
}

scopedGermanNumeric::scopedGermanNumeric() {
    const char* name = "de_DE.UTF-8";
    // With nullptr setlocale only queries; the copy is needed because the next call may overwrite
    // its buffer.
    old = std::setlocale(LC_NUMERIC, nullptr);
    active = std::setlocale(LC_NUMERIC, name) != nullptr;
    if (!active && std::system(("localedef -i de_DE -f UTF-8 " + td.path(name) + " >/dev/null 2>&1").c_str()) == 0) {
        // Points the C library at the locale just compiled into td; locpath is declared after td,
        // so LOCPATH is restored before td is destroyed.
        locpath.emplace("LOCPATH", td.dir.c_str());
        active = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
}

scopedGermanNumeric::~scopedGermanNumeric() { std::setlocale(LC_NUMERIC, old.c_str()); }

httpClient scriptedHTTP::client(std::chrono::milliseconds timeout) {
    // The lambda holds this, so the scriptedHTTP must outlive the client and stay where it is.
    return {[this](const httpReq& r, std::chrono::milliseconds d, size_t cap) -> std::optional<httpResp> {
                sent.push_back(r);
                deadlines.push_back(d);
                caps.push_back(cap);
                // Runs after the request is logged and before the queue is read, so it can still
                // queue the answer to this very request.
                if (onSend) onSend();
                if (answers.empty()) return std::nullopt;
                auto a = answers.front();
                answers.pop_front();
                if (a && a->body.size() > cap) a->body.resize(cap);
                return a;
            },
            timeout};
}

httpResp answer(int status, std::string body, std::vector<header> headers) {
    httpResp r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

timept localAt(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return fromLocalTm(tm);
}

namespace {

// A short form wherever it stands, one as a word of its own (a weekday:
// a voice says "Mo" as "Moo", "Wed" as "wed"), and one only as the word
// after a number.
constexpr std::string_view shortAnywhere[] = {"Std.", "Min.", "\u00d8", "Avg.", "z. B."};
constexpr std::string_view shortWords[] = {"Mo",  "Di",  "Mi",  "Do",  "Fr",  "Sa",  "So",
                                           "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::string_view shortAfterNumber[] = {"T.", "Std", "Min", "h", "d", "min"};

}  // namespace

std::vector<std::string> shortFormsIn(std::string_view text) {
    std::vector<std::string> out;
    for (std::string_view f : shortAnywhere)
        if (text.find(f) != std::string_view::npos) out.emplace_back(f);
    // Words split at blanks; a word's closing punctuation is not part of it ("5 h)").
    std::string_view before;
    // A blank at the end gives one last empty word, which matches nothing; from then passes size()
    // and the loop ends.
    for (size_t from = 0; from <= text.size();) {
        size_t end = text.find(' ', from);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(from, end - from);
        while (!word.empty() && std::string_view(",;:)").find(word.back()) != std::string_view::npos)
            word.remove_suffix(1);
        // before keeps its punctuation, so "5, h" does not count as a number followed by a unit.
        const bool afterNumber = !before.empty() && before.back() >= '0' && before.back() <= '9';
        for (std::string_view f : shortWords)
            if (word == f) out.emplace_back(f);
        for (std::string_view f : shortAfterNumber)
            if (afterNumber && word == f) {
                // Keeps only the trailing digits: "(5 h)" is reported as "5 h", and so is "1,5 h".
                const size_t digits = before.find_last_not_of("0123456789");
                out.push_back(std::string(before.substr(digits == std::string_view::npos ? 0 : digits + 1)) + " " +
                              std::string(word));
            }
        before = text.substr(from, end - from);
        from = end + 1;
    }
    return out;
}
