// The fetch cycle with a fake clock, fake windows and scripted sources: the
// schedule after each kind of result, the early fetch after a reset, the
// pop-up and its automatic hiding, and one fetch at a time.
#include "fetchcycle.h"

#include <gtest/gtest.h>

#include <vector>

#include "fetchrig.h"
#include "testutil.h"

namespace {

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
            g.advanceTo(g.due());
        }
        EXPECT_EQ(g.st.lastErr, errRate);
        const timept start = g.clock;
        g.cycle(ok(rec(10)));
        EXPECT_EQ(g.st.backoffMin, 0);
        EXPECT_EQ(g.due().us - start.us, r.interval * minute) << "a success counts from the start";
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
        EXPECT_EQ(g.due().us - start.us, r.nextSec * usPerSec) << r.err.message();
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
        EXPECT_EQ(g.due().us - start.us, 60 * usPerSec);
        EXPECT_EQ(g.st.lastErr, errNoToken);
        g.advanceTo(addSeconds(g.due(), 1));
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
    EXPECT_EQ(g.due(), addSeconds(localAt(2025, 6, 2, 14, 0, 0), 45)) << "14:00:45, not 14:05";

    const struct {
        int64_t resetAgoSec;  // how long before the fetch the session window reset
        bool movesForward;
    } rows[] = {{46, false}, {45, false}, {44, true}, {10, true}};
    for (const auto& r : rows) {
        rig h;
        h.opts.intervalMin = 5;
        const timept reset = addSeconds(h.clock, -r.resetAgoSec);
        h.cycle(ok(rec(0, 10, reset)));
        EXPECT_EQ(h.due(), r.movesForward ? addSeconds(reset, 45) : addSeconds(h.clock, 300))
            << r.resetAgoSec << " s ago";
    }

    // The week window counts as well; the earlier of the two wins.
    rig w;
    w.opts.intervalMin = 15;
    w.cycle(ok(rec(0, 10, addSeconds(w.clock, 600), addSeconds(w.clock, 120))));
    EXPECT_EQ(w.due(), addSeconds(w.clock, 165));
    // A reset after the planned fetch changes nothing.
    rig late;
    late.cycle(ok(rec(0, 10, addSeconds(late.clock, 400))));
    EXPECT_EQ(late.due(), addSeconds(late.clock, 300));
}

TEST(fetchCycle, timerStartsOnlyWhenDueAndOneFetchAtATime) {
    rig g;
    fetchTick(g.st, g.monoNow());  // nothing planned yet: due at once
    ASSERT_TRUE(g.waitPosted(1));
    applyFetch(g.st);
    const monoMs planned = g.st.nextFetch;
    EXPECT_EQ(g.wallOf(planned), addSeconds(g.clock, 300));

    fetchTick(g.st, planned);  // not after it yet
    EXPECT_EQ(g.st.nextFetch, planned);

    {
        std::lock_guard<std::mutex> lk(g.m);
        g.gated = true;
        g.script.push_back(ok(rec(5)));
    }
    g.advanceTo(addSeconds(g.wallOf(planned), 1));
    fetchTick(g.st, g.monoNow());
    EXPECT_EQ(status(g.st).text, "Aktualisiere \u2026");
    const monoMs running = g.st.nextFetch;
    const int invalidates = g.invalidates;

    // A click on "refresh" while the fetch runs does nothing.
    g.advanceMin(1);
    startFetch(g.st);
    fetchTick(g.st, running + 1000);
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

// ---------------------------------------------------------------- a laptop's day

// After a wake the numbers on show are stale: they are fetched within
// seconds. A failure in transport then only means that the network is not up
// yet: it is retried after 10, 20, 40 … s while the delay stays below the
// interval, and reads as waiting rather than as an error; once the delays
// are used up the error shows and the ordinary schedule holds.
TEST(fetchCycle, wakeRetriesFailuresInTransportQuicklyUntilTheInterval) {
    const struct {
        int interval;
        std::vector<int64_t> gaps;  // seconds between the failed fetches after the first
    } rows[] = {
        {2, {10, 20, 40, 80}},  // 160 s would reach the interval
        {5, {10, 20, 40, 80, 160}},
        {15, {10, 20, 40, 80, 160, 320, 640}},
    };
    for (const auto& r : rows) {
        rig g;
        g.opts.intervalMin = r.interval;
        g.cycle(ok(rec(10)));
        g.advanceMin(8 * 60);  // a night's sleep: no ticks
        const int repaints = g.invalidates;
        hostEvent(g.st, hostEv::wake);
        EXPECT_GT(g.invalidates, repaints) << "countdowns repainted at once";
        EXPECT_LE(g.secondsToFetch(), 3) << "interval " << r.interval;
        for (size_t i = 0; i <= r.gaps.size(); ++i) {
            const bool waiting = i < r.gaps.size();
            EXPECT_EQ(status(g.st).text, waiting ? "Warte auf Netzwerk \u2026" : "\u26a0 Keine Verbindung \u00b7 Stand " +
                                                                                       clockText(g.st.lastUsage->at))
                << "interval " << r.interval << ", failure " << i;
            EXPECT_EQ(bool(g.st.lastErr), !waiting) << "no error flashes while the network comes up";
            if (!waiting) break;
            EXPECT_EQ(g.secondsToFetch(), r.gaps[i] + 1) << "interval " << r.interval << ", failure " << i;
        }
        EXPECT_EQ(g.secondsToNext(), r.interval * 60) << "used up: one interval after the last start";
        g.answer({fail(errNet)});
        EXPECT_EQ(g.secondsToFetch(), r.interval * 60 + 1) << "later failures keep the ordinary schedule";
        g.answer({ok(rec(11))});
        g.tick(r.interval * 60 + 1);
        EXPECT_EQ(status(g.st).text.substr(0, 6), "Stand ");
    }
}

// An answer with an HTTP status is an answer: after a wake it keeps the
// ordinary schedule exactly and ends the quick retries.
TEST(fetchCycle, afterAWakeHttpStatusesKeepTheOrdinarySchedule) {
    const struct {
        error err;
        int64_t nextSec;
        int backoff;
    } rows[] = {
        {errRate, 10 * 60, 5}, {statusErr(500), 5 * 60, 0}, {statusErr(503), 5 * 60, 0},
        {errAuth, 60, 0},      {errForbidden, 5 * 60, 0},
    };
    for (const auto& r : rows) {
        rig g;
        g.cycle(ok(rec(10)));
        g.advanceMin(60);
        hostEvent(g.st, hostEv::wake);
        g.answer({fail(r.err), fail(errNet)});
        ASSERT_LE(g.secondsToFetch(), 3);
        EXPECT_EQ(g.st.lastErr, r.err);
        EXPECT_EQ(g.secondsToNext(), r.nextSec) << r.err.message();
        EXPECT_EQ(g.st.backoffMin, r.backoff) << r.err.message();
        EXPECT_FALSE(g.st.waitingNet);
        // The transport failure after it finds no freshly changed network.
        g.tick(r.nextSec + 1);
        EXPECT_EQ(g.st.lastErr, errNet) << r.err.message();
        EXPECT_EQ(g.secondsToNext(), 5 * 60) << r.err.message();
    }
}

// The network coming back is news only when the last fetch found none; it
// brings the next try forward without starting the quick retries over.
TEST(fetchCycle, theNetworkComingBackIsFetchedOnlyAfterAFailureInTransport) {
    const struct {
        usageResult last;
        bool fetches;
    } rows[] = {
        {ok(rec(10)), false}, {fail(errRate), false}, {fail(statusErr(502)), false},
        {fail(errAuth), false}, {fail(errNet), true},
    };
    for (const auto& r : rows) {
        rig g;
        g.cycle(r.last);
        const monoMs planned = g.st.nextFetch;
        hostEvent(g.st, hostEv::netChanged);
        EXPECT_EQ(g.st.nextFetch == planned, !r.fetches) << (r.last.err ? r.last.err.message() : "ok");
    }

    rig g;
    g.cycle(fail(errNet));  // at start-up, before the network was there
    hostEvent(g.st, hostEv::netChanged);
    EXPECT_LE(g.secondsToFetch(), 3);
    EXPECT_EQ(status(g.st).text, "Warte auf Netzwerk \u2026");
    EXPECT_EQ(g.secondsToFetch(), 11);
    EXPECT_EQ(g.secondsToFetch(), 21);
    g.tick(5);
    hostEvent(g.st, hostEv::netChanged);  // 35 s before the next quick retry
    EXPECT_LE(g.secondsToFetch(), 3);
    EXPECT_EQ(g.secondsToNext(), 80) << "the retries grow on: 40 was the next, 80 follows it";
    g.answer({ok(rec(12))});
    g.tick(81);
    EXPECT_FALSE(g.st.waitingNet);
    EXPECT_EQ(g.secondsToNext(), 300);
}

// The spans are taken on the monotonic clock: a wall clock set back or
// forward by an hour (or a day) neither stops the fetches nor bunches them,
// and the history is told by how much the clock moved, once.
TEST(fetchCycle, aClockSetBackOrForwardNeitherStopsNorBunchesTheFetches) {
    for (int64_t jump : {-3600, 3600, -86400, 86400}) {
        rig g;
        std::vector<int64_t> told;
        g.st.host.clockSet = [&](int64_t us) { told.push_back(us); };
        for (int i = 0; i < 8; ++i) g.answer({ok(rec(10 + i))});
        g.cycle(ok(rec(9)));
        g.advanceMin(2);
        g.setClock(jump);
        std::vector<monoMs> starts;
        for (int s = 0; s < 30 * 60; ++s)
            if (g.tick()) starts.push_back(g.monoNow());
        ASSERT_EQ(starts.size(), 6u) << jump;
        for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 301'000) << jump;  // the tick after each due moment
        EXPECT_EQ(told, std::vector<int64_t>{jump * usPerSec}) << jump;
    }

    // The early fetch after a reset waits a span from the moment it is set.
    scopedTZ tz("Europe/Berlin");
    rig g;
    g.opts.intervalMin = 15;
    g.advanceTo(localAt(2025, 6, 2, 13, 50));
    g.cycle(ok(rec(90, 10, localAt(2025, 6, 2, 14, 0, 0))));
    g.setClock(-3600);
    EXPECT_EQ(g.secondsToNext(), 10 * 60 + 45);
}

// While the session is locked or the display is dark, scheduled fetches
// pause; coming back acts as a wake. The display's state that Windows
// reports once when asked brings nothing.
TEST(fetchCycle, lockedOrDarkPausesAndComingBackActsAsAWake) {
    rig g;
    g.cycle(ok(rec(10)));
    const monoMs planned = g.st.nextFetch;
    hostEvent(g.st, hostEv::displayOn);
    EXPECT_EQ(g.st.nextFetch, planned);

    hostEvent(g.st, hostEv::locked);
    EXPECT_EQ(g.secondsToFetch(20 * 60), -1) << "nothing while locked";
    hostEvent(g.st, hostEv::displayOff);
    hostEvent(g.st, hostEv::unlocked);
    EXPECT_EQ(g.secondsToFetch(60), -1) << "still dark";
    g.answer({ok(rec(20))});
    hostEvent(g.st, hostEv::displayOn);
    EXPECT_LE(g.secondsToFetch(), 3);
    EXPECT_EQ(g.st.lastUsage->session.pct, 20);

    // A wake while locked lights the display; the fetch waits for the unlock.
    hostEvent(g.st, hostEv::locked);
    hostEvent(g.st, hostEv::displayOff);
    hostEvent(g.st, hostEv::wake);
    EXPECT_EQ(g.secondsToFetch(10 * 60), -1);
    hostEvent(g.st, hostEv::unlocked);
    EXPECT_LE(g.secondsToFetch(), 3);
}

// Wakes, changes and displays that light up in quick succession on a
// network that stays down: one fetch at a time, and never more than 8 in
// any five minutes.
TEST(fetchCycle, eventsInQuickSuccessionMakeNoStorm) {
    rig g;
    g.opts.intervalMin = 2;
    g.cycle(fail(errNet));
    const hostEv burst[] = {hostEv::wake, hostEv::netChanged, hostEv::displayOff, hostEv::displayOn,
                            hostEv::locked, hostEv::unlocked};
    std::vector<monoMs> starts;
    for (int s = 0; s < 40 * 60; ++s) {
        if (s % 4 == 0) hostEvent(g.st, burst[(s / 4) % std::size(burst)]);
        if (g.tick()) starts.push_back(g.monoNow());
    }
    EXPECT_GT(starts.size(), 20u) << "the events were heard";
    for (size_t i = 0; i < starts.size(); ++i) {
        size_t n = 0;
        while (i + n < starts.size() && starts[i + n] - starts[i] < 300'000) ++n;
        ASSERT_LE(n, 8u) << "from the fetch at " << (starts[i] - starts[0]) / 1000 << " s";
    }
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
    EXPECT_EQ(open.st.hideAt, 0);
    open.advanceMin(30);
    hideTick(open.st, open.monoNow());
    EXPECT_EQ(open.minimises, 0);
}

TEST(fetchCycle, poppedUpWindowHidesAgainUnlessTheMouseRestsOnAControl) {
    rig g;
    g.popUp(1);
    ASSERT_TRUE(g.st.poppedUp);
    const monoMs hideAt = g.monoNow() + 60'000;
    EXPECT_EQ(g.st.hideAt, hideAt);

    hideTick(g.st, hideAt);  // not after it yet
    EXPECT_EQ(g.minimises, 0);
    g.hover = "refresh";
    hideTick(g.st, hideAt + 1000);
    hideTick(g.st, hideAt + 30'000);
    EXPECT_EQ(g.minimises, 0);
    EXPECT_TRUE(g.st.poppedUp);
    g.hover.clear();
    hideTick(g.st, hideAt + 31'000);
    EXPECT_EQ(g.minimises, 1);
    EXPECT_EQ(g.saves, 1);
    EXPECT_FALSE(g.st.poppedUp);
    EXPECT_EQ(g.st.hideAt, 0);
    hideTick(g.st, hideAt + 32'000);
    EXPECT_EQ(g.minimises, 1);
}

TEST(fetchCycle, furtherRiseMovesTheHidingLaterAndATouchKeepsTheWindowOpen) {
    rig g;
    g.popUp(5);
    g.advanceMin(3);
    g.cycle(ok(rec(42)));
    EXPECT_EQ(g.shows, 1) << "already up: not shown again";
    EXPECT_EQ(g.st.hideAt, g.monoNow() + 300'000);
    hideTick(g.st, g.monoNow() + 120'000);
    EXPECT_EQ(g.minimises, 0);

    g.st.poppedUp = false;  // the user pressed a control
    hideTick(g.st, g.monoNow() + 301'000);
    EXPECT_EQ(g.minimises, 0);
}

TEST(fetchCycle, hideMinutesZeroKeepsAPoppedUpWindowOpen) {
    rig g;
    g.popUp(0);
    EXPECT_TRUE(g.st.poppedUp);
    EXPECT_EQ(g.st.hideAt, 0);
    hideTick(g.st, g.monoNow() + 24 * 3600'000);
    EXPECT_EQ(g.minimises, 0);
}

TEST(fetchCycle, userMinimisedPoppedUpWindowIsNotMinimisedAgain) {
    rig g;
    g.popUp(1);
    g.minimised = true;  // the user minimised it meanwhile
    hideTick(g.st, g.monoNow() + 61'000);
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
