// Helpers shared by the native tests: a pinned time zone, the language and
// style of texts, and a scripted HTTP sender that records what the code
// under test sent.
#pragma once
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http.h"
#include "lang.h"
#include "tempdir.h"
#include "textstyle.h"
#include "timept.h"

// Sets TZ for the lifetime of the object and restores the previous value.
struct scopedTZ {
    explicit scopedTZ(const char* tz);
    ~scopedTZ();
    std::string old;
    bool had = false;
};


// What a text builder gives under enUS and under enGB, to compare with a
// table's pair of expectations.
using usGB = std::array<std::string, 2>;
template <class F>
usGB inEnglish(F build) {
    usGB out;
    for (size_t i = 0; i < 2; ++i) {
        scopedStyle s(i == 0 ? enUS : enGB);
        out[i] = build();
    }
    return out;
}

// Sets (or with nullptr unsets) an environment variable for a scope.
struct scopedEnv {
    scopedEnv(const char* name, const char* value);
    ~scopedEnv();
    std::string name, old;
    bool had = false;
};

// A German LC_NUMERIC ("1,50") for a scope, built on the spot when the
// system has the locale sources but not the compiled locale. active is false
// when neither works; the test should then skip.
struct scopedGermanNumeric {
    scopedGermanNumeric();
    ~scopedGermanNumeric();
    bool active = false;
    std::string old;
    tempDir td;
    std::optional<scopedEnv> locpath;
};

// Answers requests from a queue; an empty optional in the queue means "no answer".
struct scriptedHTTP {
    std::deque<std::optional<httpResp>> answers;
    std::vector<httpReq> sent;
    std::vector<std::chrono::milliseconds> deadlines;
    std::vector<size_t> caps;
    std::function<void()> onSend;  // runs while a request is "on the wire", e.g. to move a fake clock
    httpClient client(std::chrono::milliseconds timeout = std::chrono::seconds(20));
};

httpResp answer(int status, std::string body, std::vector<header> headers = {});

// A local-time point from a local calendar date and clock time (in the zone set).
timept localAt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

// The screen's short forms in a text meant to be heard, which a voice reads
// letter by letter or as a symbol ("Std." as S-T-D, "Ø" as "Ö", "2 h" as
// "two aitch"): anywhere, or as the word after a number. Empty when the text
// is in whole words.
std::vector<std::string> shortFormsIn(std::string_view text);
