// The fetch cycle with a fake clock, fake windows and scripted sources: the
// schedule after each kind of result, the early fetch after a reset, the
// pop-up and its automatic hiding, and one fetch at a time.
#include "fetchcycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <vector>

#include "testutil.h"

namespace {

// The status line as the main window reads it from the fetch state.
statusLine status(fetchState& st) { return statusText({fetchRunning(st), st.lastUsage.get(), st.lastErr, st.lastPlan}); }

constexpr int64_t minute = 60 * usPerSec;

usage rec(double sess, double week = 10, timept sReset = {}, timept wReset = {}) {
    usage u;
    u.session.pct = sess;
    u.session.resets = sReset;
    u.week.pct = week;
    u.week.resets = wReset;
    u.source = "usage";
    return u;
}

haEntities ids(std::string sess, std::string week, std::string sReset = "") {
    haEntities i;
    i.sess = std::move(sess);
    i.week = std::move(week);
    i.sReset = std::move(sReset);
    return i;
}

usageResult ok(usage u) { return {std::move(u), {}}; }
usageResult fail(error e) { return {std::nullopt, e}; }

// A fake program around one fresh cycle. Results are scripted per fetch; the
// fetch-done message is a counter with a condition variable, so a test waits
// for the task (bounded) before it applies the result.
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

    rig() {
        fetchHost& h = st.host;
        h.now = [this] { return clock; };
        h.opts = [this]() -> const options& { return opts; };
        h.postDone = [this] {
            std::lock_guard<std::mutex> lk(m);
            ++posted;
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
            sources.push_back(source + ":" + ownStored);
            return tok;
        };
        f.fetchUsage = [this](const std::string&, const timept&, const std::string&) {
            std::unique_lock<std::mutex> lk(m);
            cv.wait_for(lk, std::chrono::seconds(10), [this] { return !gated; });
            usageResult g = script.empty() ? fail(errNet) : script.front();
            if (!script.empty()) script.pop_front();
            return g;
        };
        f.fetchHA = [this](const std::string&, const std::string& token) {
            std::lock_guard<std::mutex> lk(m);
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

    int64_t secondsToNext() const { return (st.nextFetch.us - clock.us) / usPerSec; }
    void advanceTo(const timept& t) { clock = t; }
    void advanceMin(int64_t m) { clock.us += m * minute; }
};

TEST(fetchCycle, backoffGrowsOnRateLimitsAndSuccessResetsIt) {
    const struct {
        int interval;
        std::vector<int> backoff, apart;
    } rows[] = {
        {5, {5, 10, 20, 40, 40}, {10, 15, 25, 45, 45}},
        {15, {15, 30, 30}, {30, 45, 45}},
        {2, {2, 4, 8, 16, 32, 32}, {4, 6, 10, 18, 34, 34}},
    };
    for (const auto& r : rows) {
        rig g;
        g.opts.intervalMin = r.interval;
        g.fetchSec = 30;  // the back-off counts from the answer, not from the start of the fetch
        for (size_t i = 0; i < r.backoff.size(); ++i) {
            g.cycle(fail(errRate));
            EXPECT_EQ(g.st.backoffMin, r.backoff[i]) << "interval " << r.interval << ", answer " << i;
            EXPECT_EQ(g.secondsToNext(), r.apart[i] * 60) << "interval " << r.interval << ", answer " << i;
            g.advanceTo(g.st.nextFetch);
        }
        EXPECT_EQ(g.st.lastErr, errRate);
        const timept start = g.clock;
        g.cycle(ok(rec(10)));
        EXPECT_EQ(g.st.backoffMin, 0);
        EXPECT_EQ(g.st.nextFetch.us - start.us, r.interval * minute) << "a success counts from the start";
        g.cycle(fail(errRate));
        EXPECT_EQ(g.st.backoffMin, r.interval) << "a new series starts again at one interval";
    }
}

TEST(fetchCycle, errorsKeepTheLastRecordAndChooseTheNextFetch) {
    // Each failed fetch takes 40 s: login problems are retried a minute after
    // the answer, every other error keeps the fetch one interval after the start.
    const struct {
        error err;
        int64_t nextSec;  // from the start of the failed fetch
    } rows[] = {
        {errExpired, 40 + 60},     {errAuth, 40 + 60},   {errNoToken, 40 + 60},
        {errNet, 15 * 60},         {statusErr(500), 15 * 60},  // a transport failure adds no back-off
        {statusErr(401), 40 + 60}, {errFormat, 15 * 60}, {errForbidden, 15 * 60},
        {errHANet, 15 * 60},       {errHANoSensor, 15 * 60},
    };
    for (const auto& r : rows) {
        rig g;
        g.opts.intervalMin = 15;
        g.cycle(ok(rec(30)));
        const auto shown = g.st.lastUsage;
        g.advanceMin(15);
        g.st.backoffMin = 8;  // left by earlier rate limits
        const timept start = g.clock;
        g.fetchSec = 40;
        g.cycle(fail(r.err));
        EXPECT_EQ(g.st.nextFetch.us - start.us, r.nextSec * usPerSec) << r.err.message();
        EXPECT_EQ(g.st.backoffMin, 8) << r.err.message();
        EXPECT_EQ(g.st.lastUsage, shown);
        EXPECT_EQ(g.st.lastPlan, "pro");
        EXPECT_EQ(g.st.lastErr, r.err);
        EXPECT_EQ(g.history.size(), 1u) << "only successes are recorded";
        EXPECT_EQ(g.resizes, 2);
        EXPECT_EQ(g.icons, 2);
    }
}

TEST(fetchCycle, retriesLoginProblemsEveryMinuteWhateverTheInterval) {
    rig g;
    g.opts.intervalMin = 10;
    g.tok = {"", {}, "", errNoToken};  // no login: fetchUsage is never called
    for (int i = 0; i < 3; ++i) {
        const timept start = g.clock;
        g.cycle(ok(rec(1)));
        EXPECT_EQ(g.st.nextFetch.us - start.us, 60 * usPerSec);
        EXPECT_EQ(g.st.lastErr, errNoToken);
        g.advanceTo(addSeconds(g.st.nextFetch, 1));
        EXPECT_EQ(g.st.lastUsage, nullptr);
    }
    {
        std::lock_guard<std::mutex> lk(g.m);
        EXPECT_EQ(g.script.size(), 3u);
    }
}

TEST(fetchCycle, successRecordsHistoryAndClearsTheError) {
    rig g;
    g.cycle(fail(errNet));
    EXPECT_EQ(g.st.lastErr, errNet);
    usage u = rec(42, 17);
    g.cycle(ok(u));
    EXPECT_FALSE(g.st.lastErr);
    ASSERT_NE(g.st.lastUsage, nullptr);
    EXPECT_EQ(g.st.lastUsage->session.pct, 42);
    EXPECT_EQ(g.st.lastPlan, "pro");
    ASSERT_EQ(g.history.size(), 1u);
    EXPECT_EQ(g.history[0].week.pct, 17);
    EXPECT_EQ(g.haRefreshes, 0);

    // The source of the moment the result is applied decides: history refresh for Home Assistant.
    g.opts.sourceOpt = 2;
    g.haAnswer = {rec(43), ids("sensor.s", "sensor.w"), {}};
    startFetch(g.st);
    ASSERT_TRUE(g.waitPosted(3));
    applyFetch(g.st);
    EXPECT_EQ(g.haRefreshes, 1);
    EXPECT_EQ(g.history.size(), 1u);
    EXPECT_EQ(g.st.lastPlan, "");
    EXPECT_EQ(g.st.lastUsage->session.pct, 43);
}

// A language saved while a fetch runs: the record it brings reads in the new one.
TEST(fetchCycle, aResultIsNamedInTheLanguageOfTheMomentItIsApplied) {
    rig g;
    usage u = rec(42, 17);
    u.session.key = "five_hour", u.week.key = "seven_day";
    u.session.label = "Session (5 Std.)", u.week.label = "Woche (alle Modelle)";
    window opus;
    opus.key = "seven_day_opus", opus.label = "Woche \u00b7 Opus";
    u.extra.push_back(opus);
    g.script.push_back(ok(u));
    startFetch(g.st);
    ASSERT_TRUE(g.waitPosted(1));
    scopedStyle en(enUS);
    applyFetch(g.st);
    ASSERT_NE(g.st.lastUsage, nullptr);
    EXPECT_EQ(g.st.lastUsage->session.label, "Session (5 h)");
    EXPECT_EQ(g.st.lastUsage->week.label, "Week (all models)");
    ASSERT_EQ(g.st.lastUsage->extra.size(), 1u);
    EXPECT_EQ(g.st.lastUsage->extra[0].label, "Week \u00b7 Opus");
}

TEST(fetchCycle, earlyFetchAfterAReset) {
    scopedTZ tz("Europe/Berlin");
    rig g;
    g.opts.intervalMin = 15;
    g.advanceTo(localAt(2025, 6, 2, 13, 50));
    g.cycle(ok(rec(90, 10, localAt(2025, 6, 2, 14, 0, 0))));
    EXPECT_EQ(g.st.nextFetch, addSeconds(localAt(2025, 6, 2, 14, 0, 0), 45)) << "14:00:45, not 14:05";

    const struct {
        int64_t resetAgoSec;  // how long before the fetch the session window reset
        bool movesForward;
    } rows[] = {{46, false}, {45, false}, {44, true}, {10, true}};
    for (const auto& r : rows) {
        rig h;
        h.opts.intervalMin = 5;
        const timept reset = addSeconds(h.clock, -r.resetAgoSec);
        h.cycle(ok(rec(0, 10, reset)));
        EXPECT_EQ(h.st.nextFetch, r.movesForward ? addSeconds(reset, 45) : addSeconds(h.clock, 300))
            << r.resetAgoSec << " s ago";
    }

    // The week window counts as well; the earlier of the two wins.
    rig w;
    w.opts.intervalMin = 15;
    w.cycle(ok(rec(0, 10, addSeconds(w.clock, 600), addSeconds(w.clock, 120))));
    EXPECT_EQ(w.st.nextFetch, addSeconds(w.clock, 165));
    // A reset after the planned fetch changes nothing.
    rig late;
    late.cycle(ok(rec(0, 10, addSeconds(late.clock, 400))));
    EXPECT_EQ(late.st.nextFetch, addSeconds(late.clock, 300));
}

TEST(fetchCycle, timerStartsOnlyWhenDueAndOneFetchAtATime) {
    rig g;
    fetchTick(g.st, g.clock);  // the zero time has always passed
    ASSERT_TRUE(g.waitPosted(1));
    applyFetch(g.st);
    const timept planned = g.st.nextFetch;
    EXPECT_EQ(planned, addSeconds(g.clock, 300));

    fetchTick(g.st, planned);  // not after it yet
    EXPECT_EQ(g.st.nextFetch, planned);

    {
        std::lock_guard<std::mutex> lk(g.m);
        g.gated = true;
        g.script.push_back(ok(rec(5)));
    }
    g.advanceTo(addSeconds(planned, 1));
    fetchTick(g.st, g.clock);
    EXPECT_EQ(status(g.st).text, "Aktualisiere \u2026");
    const timept running = g.st.nextFetch;
    const int invalidates = g.invalidates;

    // A click on "refresh" while the fetch runs does nothing.
    g.advanceMin(1);
    startFetch(g.st);
    fetchTick(g.st, addSeconds(running, 1));
    EXPECT_EQ(g.st.nextFetch, running);
    EXPECT_EQ(g.invalidates, invalidates);
    {
        std::lock_guard<std::mutex> lk(g.m);
        g.gated = false;
        g.cv.notify_all();
    }
    ASSERT_TRUE(g.waitPosted(2));
    {
        std::lock_guard<std::mutex> lk(g.m);
        EXPECT_EQ(g.sources.size(), 2u) << "the click started no second task";
    }
    applyFetch(g.st);
    EXPECT_EQ(g.st.lastUsage->session.pct, 5);
    EXPECT_EQ(status(g.st).text.substr(0, 6), "Stand ");
}

TEST(fetchCycle, eachResultIsAppliedOnce) {
    rig g;
    g.cycle(fail(errRate));
    EXPECT_EQ(g.st.backoffMin, 5);
    applyFetch(g.st);  // a second message for the same result
    EXPECT_EQ(g.st.backoffMin, 5);
    EXPECT_EQ(g.resizes, 1);
    g.cycle(ok(rec(1)));
    applyFetch(g.st);
    EXPECT_EQ(g.history.size(), 1u);
}

TEST(fetchCycle, taskGetsTheOptionCopiesOfItsStart) {
    rig g;
    g.opts.sourceOpt = 1;
    g.opts.ownTokenStored = "own";
    g.opts.haTokenStored = "stored";
    g.cycle(ok(rec(1)));
    g.opts.sourceOpt = 2;
    g.haAnswer = {std::nullopt, {}, errHANoSensor};
    startFetch(g.st);
    ASSERT_TRUE(g.waitPosted(2));
    applyFetch(g.st);
    {
        std::lock_guard<std::mutex> lk(g.m);
        EXPECT_EQ(g.sources, (std::vector<std::string>{"eigen:own", "ha:plain-stored"}));
    }
    EXPECT_EQ(g.st.lastErr, errHANoSensor);
    {
        std::lock_guard<std::mutex> lk(g.st.shared->stateMu);
        EXPECT_TRUE(g.st.shared->haEnts.sess.empty()) << "no session sensor: the IDs are not kept";
    }
    g.haAnswer = {rec(2), ids("sensor.s", "sensor.w", "sensor.sr"), {}};
    g.cycle(ok(rec(0)));
    {
        std::lock_guard<std::mutex> lk(g.st.shared->stateMu);
        EXPECT_EQ(g.st.shared->haEnts.sReset, "sensor.sr");
    }
    forgetSource(g.st);
    EXPECT_EQ(g.st.lastUsage, nullptr);
    EXPECT_FALSE(g.st.lastErr);
    std::lock_guard<std::mutex> lk(g.st.shared->stateMu);
    EXPECT_TRUE(g.st.shared->haEnts.sess.empty());
}

// A fetch of the old source still running when the source changes: its
// answer is neither shown nor recorded, and the new source is asked at once.
TEST(fetchCycle, answerOfAReplacedSourceIsDropped) {
    rig g;
    g.cycle(ok(rec(10)));
    {
        std::lock_guard<std::mutex> lk(g.m);
        g.gated = true;
        g.script.push_back(ok(rec(90)));  // the old source's late answer
        g.script.push_back(ok(rec(20)));
    }
    startFetch(g.st);
    g.opts.sourceOpt = 1;
    g.opts.ownTokenStored = "neu";
    forgetSource(g.st);
    startFetch(g.st);  // what saving asks for: nothing while the old fetch runs
    {
        std::lock_guard<std::mutex> lk(g.m);
        g.gated = false;
        g.cv.notify_all();
    }
    ASSERT_TRUE(g.waitPosted(2));
    applyFetch(g.st);
    EXPECT_EQ(g.st.lastUsage, nullptr) << "not shown";
    EXPECT_EQ(g.history.size(), 1u) << "not recorded";
    ASSERT_TRUE(g.waitPosted(3)) << "the new source was asked";
    applyFetch(g.st);
    ASSERT_NE(g.st.lastUsage, nullptr);
    EXPECT_EQ(g.st.lastUsage->session.pct, 20);
    EXPECT_EQ(g.applied, (std::vector<std::string>{"10//-", "20//-"})) << "the notifications never see it";
    std::lock_guard<std::mutex> lk(g.m);
    EXPECT_EQ(g.sources, (std::vector<std::string>{"claude:", "claude:", "eigen:neu"}));
}

// The notifications see every applied result: the new record or the error,
// and the record shown before it (kept across an error).
TEST(fetchCycle, appliedSeesEachResultAndTheRecordBefore) {
    rig g;
    g.cycle(ok(rec(10)));
    g.cycle(ok(rec(30)));
    g.cycle(fail(errNet));
    g.cycle(ok(rec(40)));
    const std::string net = error(errNet).message();
    EXPECT_EQ(g.applied, (std::vector<std::string>{"10//-", "30//10", "-/" + net + "/30", "40//30"}));
}

// A change of source while no fetch runs drops nothing.
TEST(fetchCycle, forgettingWithoutARunningFetchDropsNothing) {
    rig g;
    g.cycle(ok(rec(10)));
    forgetSource(g.st);
    g.cycle(ok(rec(30)));
    ASSERT_NE(g.st.lastUsage, nullptr);
    EXPECT_EQ(g.st.lastUsage->session.pct, 30);
}

// ---------------------------------------------------------------- pop-up

TEST(fetchCycle, popUpOnlyOnARiseOfMoreThanFiveHundredthsOfAPoint) {
    const struct {
        double sessFrom, sessTo, weekFrom, weekTo;
        bool pops;
    } rows[] = {
        {40, 41, 10, 10, true},
        {0, 0.05, 10, 10, false},  // a rise of exactly 0.05, also in binary: not more than 0.05
        {0, 0.051, 10, 10, true},
        {40, 40, 0, 0.05, false},
        {40, 40, 0, 0.051, true},
        {40, 40.05, 10, 10, false},  // 0.04999… in binary
        {40, 40.04, 10, 10.04, false},
        {40, 40, 10, 10.5, true},  // the week window counts too
        {40, 12, 10, 10, false},   // a fall never does
        {90, 0, 10, 9, false},
    };
    for (const auto& r : rows) {
        rig g;
        g.opts.popupOn = true;
        g.minimised = true;
        g.cycle(ok(rec(r.sessFrom, r.weekFrom)));
        EXPECT_EQ(g.shows, 0) << "the first success has nothing to compare with";
        g.cycle(ok(rec(r.sessTo, r.weekTo)));
        EXPECT_EQ(g.shows, r.pops ? 1 : 0) << r.sessFrom << "->" << r.sessTo << ", " << r.weekFrom << "->" << r.weekTo;
        EXPECT_EQ(g.st.poppedUp, r.pops);
    }
}

TEST(fetchCycle, popUpNeedsTheOptionAndAMinimisedWindow) {
    rig off;
    off.minimised = true;
    off.cycle(ok(rec(40)));
    off.cycle(ok(rec(50)));
    EXPECT_EQ(off.shows, 0);
    EXPECT_FALSE(off.st.poppedUp);

    rig open;  // visible and never popped up: left alone now and later
    open.opts.popupOn = true;
    open.cycle(ok(rec(40)));
    open.cycle(ok(rec(50)));
    EXPECT_EQ(open.shows, 0);
    EXPECT_TRUE(open.st.hideAt.zero());
    open.advanceMin(30);
    hideTick(open.st, open.clock);
    EXPECT_EQ(open.minimises, 0);
}

TEST(fetchCycle, poppedUpWindowHidesAgainUnlessTheMouseRestsOnAControl) {
    rig g;
    g.popUp(1);
    ASSERT_TRUE(g.st.poppedUp);
    const timept hideAt = addSeconds(g.clock, 60);
    EXPECT_EQ(g.st.hideAt, hideAt);

    hideTick(g.st, hideAt);  // not after it yet
    EXPECT_EQ(g.minimises, 0);
    g.hover = "refresh";
    hideTick(g.st, addSeconds(hideAt, 1));
    hideTick(g.st, addSeconds(hideAt, 30));
    EXPECT_EQ(g.minimises, 0);
    EXPECT_TRUE(g.st.poppedUp);
    g.hover.clear();
    hideTick(g.st, addSeconds(hideAt, 31));
    EXPECT_EQ(g.minimises, 1);
    EXPECT_EQ(g.saves, 1);
    EXPECT_FALSE(g.st.poppedUp);
    EXPECT_TRUE(g.st.hideAt.zero());
    hideTick(g.st, addSeconds(hideAt, 32));
    EXPECT_EQ(g.minimises, 1);
}

TEST(fetchCycle, furtherRiseMovesTheHidingLaterAndATouchKeepsTheWindowOpen) {
    rig g;
    g.popUp(5);
    g.advanceMin(3);
    g.cycle(ok(rec(42)));
    EXPECT_EQ(g.shows, 1) << "already up: not shown again";
    EXPECT_EQ(g.st.hideAt, addSeconds(g.clock, 300));
    hideTick(g.st, addSeconds(g.clock, 120));
    EXPECT_EQ(g.minimises, 0);

    g.st.poppedUp = false;  // the user pressed a control
    hideTick(g.st, addSeconds(g.clock, 301));
    EXPECT_EQ(g.minimises, 0);
}

TEST(fetchCycle, hideMinutesZeroKeepsAPoppedUpWindowOpen) {
    rig g;
    g.popUp(0);
    EXPECT_TRUE(g.st.poppedUp);
    EXPECT_TRUE(g.st.hideAt.zero());
    hideTick(g.st, addSeconds(g.clock, 24 * 3600));
    EXPECT_EQ(g.minimises, 0);
}

TEST(fetchCycle, userMinimisedPoppedUpWindowIsNotMinimisedAgain) {
    rig g;
    g.popUp(1);
    g.minimised = true;  // the user minimised it meanwhile
    hideTick(g.st, addSeconds(g.clock, 61));
    EXPECT_FALSE(g.st.poppedUp);
    EXPECT_EQ(g.minimises, 0);
    EXPECT_EQ(g.saves, 0) << "a minimised window's position is not saved";
}

// The stored Home Assistant token is unprotected only for a fetch that sends it.
TEST(fetchCycle, homeAssistantTokenIsUnprotectedOnlyForItsOwnSource) {
    rig g;
    g.opts.haTokenStored = "blob";
    for (int source : {0, 1}) {
        g.opts.sourceOpt = source;
        g.cycle(ok(rec(10)));
    }
    EXPECT_EQ(g.haUnprotects, 0);
    g.opts.sourceOpt = 2;
    int before = g.posted;
    startFetch(g.st);
    ASSERT_TRUE(g.waitPosted(before + 1));
    applyFetch(g.st);
    EXPECT_EQ(g.haUnprotects, 1);
    std::lock_guard<std::mutex> lk(g.m);
    EXPECT_EQ(g.sources.back(), "ha:plain-blob");
}

}  // namespace
