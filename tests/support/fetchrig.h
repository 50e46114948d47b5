// A fake program around one fetch cycle for the native tests: a fake wall
// clock with a monotonic clock beside it, fake windows, scripted sources,
// and a timer that ticks once a second. Results are scripted per fetch (or
// answered by `server`); the fetch-done message is a counter with a
// condition variable, so a test waits for the task (bounded) before it
// applies the result.
#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "fetchcycle.h"
#include "texts.h"

// The status line as the main window reads it from the fetch state.
inline statusLine status(fetchState& st) {
    return statusText({fetchRunning(st), st.lastUsage.get(), st.lastErr, st.lastPlan, st.waitingNet});
}

inline constexpr int64_t minute = 60 * usPerSec;

inline usage rec(double sess, double week = 10, timept sReset = {}, timept wReset = {}) {
    usage u;
    u.session.pct = sess;
    u.session.resets = sReset;
    u.week.pct = week;
    u.week.resets = wReset;
    u.source = "usage";
    return u;
}

inline haEntities ids(std::string sess, std::string week, std::string sReset = "") {
    haEntities i;
    i.sess = std::move(sess);
    i.week = std::move(week);
    i.sReset = std::move(sReset);
    return i;
}

inline usageResult ok(usage u) { return {std::move(u), {}}; }
inline usageResult fail(error e) { return {std::nullopt, e}; }

struct rig {
    fetchState st;
    timept clock = unixLocal(1'750'000'000);
    options opts;
    bool minimised = false;
    std::string hover;
    int invalidates = 0, resizes = 0, icons = 0, shows = 0, minimises = 0, saves = 0, haRefreshes = 0;
    int haUnprotects = 0;  // window thread only
    std::vector<usage> history;
    // Each applied result as the notifications see it: "<cur>/<err>/<prev>",
    // percentages of the session or "-".
    std::vector<std::string> applied;

    std::mutex m;  // guards what the task touches: script, calls, posted, gate
    std::condition_variable cv;
    std::deque<usageResult> script;
    std::vector<std::string> sources;  // the source each task ran with
    tokenResult tok{"tok", {}, "pro", {}};
    haResult haAnswer;
    int posted = 0;
    bool gated = false;  // a task waits in fetchUsage until this is cleared
    int64_t fetchSec = 0;  // how long each fetch of cycle() takes on the fake clock
    std::function<usageResult()> server;  // when set, answers instead of the script (called under m)
    int inFlight = 0, maxInFlight = 0;    // fetch tasks between their token and their done message

    rig() {
        fetchHost& h = st.host;
        h.now = [this] { return clock; };
        h.mono = [this] { return monoNow(); };
        h.opts = [this]() -> const options& { return opts; };
        h.postDone = [this] {
            std::lock_guard<std::mutex> lk(m);
            ++posted;
            --inFlight;
            cv.notify_all();  // under the lock: the rig may go away right after
        };
        h.invalidate = [this] { ++invalidates; };
        h.resize = [this] { ++resizes; };
        h.updateIcon = [this] { ++icons; };
        h.isMinimised = [this] { return minimised; };
        h.showNoActivate = [this] { ++shows, minimised = false; };
        h.minimiseNoActivate = [this] { ++minimises, minimised = true; };
        h.savePos = [this] { ++saves; };
        h.hoverId = [this] { return hover; };
        h.historyAdd = [this](const usage& u) { history.push_back(u); };
        h.haHistoryRefresh = [this] { ++haRefreshes; };
        h.applied = [this](const usage* cur, const error& err, const usage* prev) {
            auto pct = [](const usage* u) { return u ? std::to_string(int(u->session.pct)) : std::string("-"); };
            applied.push_back(pct(cur) + "/" + (err ? err.message() : "") + "/" + pct(prev));
        };

        fetcher& f = st.fetch;
        f.haToken = [this](const std::string& stored) {
            ++haUnprotects;
            return "plain-" + stored;
        };
        f.currentToken = [this](const std::string& source, const std::string& ownStored, const std::string&) {
            std::lock_guard<std::mutex> lk(m);
            maxInFlight = std::max(maxInFlight, ++inFlight);
            sources.push_back(source + ":" + ownStored);
            return tok;
        };
        f.fetchUsage = [this](const std::string&, const timept&, const std::string&) {
            std::unique_lock<std::mutex> lk(m);
            cv.wait_for(lk, std::chrono::seconds(10), [this] { return !gated; });
            if (server) return server();
            usageResult g = script.empty() ? fail(errNet) : script.front();
            if (!script.empty()) script.pop_front();
            return g;
        };
        f.fetchHA = [this](const std::string&, const std::string& token) {
            std::lock_guard<std::mutex> lk(m);
            maxInFlight = std::max(maxInFlight, ++inFlight);
            sources.push_back("ha:" + token);
            return haAnswer;
        };
    }

    bool waitPosted(int n) {
        std::unique_lock<std::mutex> lk(m);
        return cv.wait_for(lk, std::chrono::seconds(10), [&] { return posted >= n; });
    }

    // One whole fetch from the current fake time: start, hold the task while
    // the clock moves on by fetchSec, release it, wait for it, apply.
    void cycle(usageResult g) {
        int before;
        {
            std::lock_guard<std::mutex> lk(m);
            script.push_back(std::move(g));
            before = posted;
            gated = true;
        }
        startFetch(st);
        clock.us += fetchSec * usPerSec;
        {
            std::lock_guard<std::mutex> lk(m);
            gated = false;
            cv.notify_all();
        }
        ASSERT_TRUE(waitPosted(before + 1));
        applyFetch(st);
    }

    // A minimised window brought up by a rise from 40 to 41 %.
    void popUp(int hideMin) {
        opts.popupOn = true;
        opts.hideMin = hideMin;
        minimised = true;
        cycle(ok(rec(40)));
        cycle(ok(rec(41)));
    }

    // The monotonic clock runs with the wall clock until a test sets the
    // wall clock (lead): wall = monotonic + lead.
    int64_t leadUs = 0;
    monoMs monoOf(const timept& wall) const { return (wall.us - leadUs) / 1000; }
    monoMs monoNow() const { return monoOf(clock); }
    timept wallOf(monoMs m) const {
        timept t = clock;
        t.us = m * 1000 + leadUs;
        return t;
    }
    timept due() const { return wallOf(st.nextFetch); }  // when the next fetch is due, on the wall clock
    int64_t secondsToNext() const { return (st.nextFetch - monoNow()) / 1000; }
    void advanceTo(const timept& t) { clock = t; }
    void advanceMin(int64_t m) { clock.us += m * minute; }
    // Someone sets the wall clock; the monotonic one runs on.
    void setClock(int64_t sec) {
        clock.us += sec * usPerSec;
        leadUs += sec * usPerSec;
    }

    // One timer tick sec seconds on; a fetch it starts is waited for and
    // applied at once. Returns whether it fetched.
    bool tick(int64_t sec = 1) {
        clock.us += sec * usPerSec;
        const int inv = invalidates;
        int before;
        {
            std::lock_guard<std::mutex> lk(m);
            before = posted;
        }
        fetchTick(st, monoNow());
        if (invalidates == inv) return false;  // startFetch repaints only when it starts a task
        EXPECT_TRUE(waitPosted(before + 1));
        applyFetch(st);
        return true;
    }
    // Ticks once a second until a fetch happened, at most limit seconds; the
    // seconds it took (a fetch due in n seconds starts at the tick after, n + 1).
    int64_t secondsToFetch(int64_t limit = 3600) {
        for (int64_t s = 1; s <= limit; ++s)
            if (tick()) return s;
        return -1;
    }
    void answer(std::initializer_list<usageResult> rs) {
        std::lock_guard<std::mutex> lk(m);
        script.insert(script.end(), rs.begin(), rs.end());
    }
};
