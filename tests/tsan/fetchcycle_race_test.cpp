// Fetch tasks against the window thread, many rounds under ThreadSanitizer:
// the hand-over under stateMu must neither race nor lose a result.
#include "fetchcycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <string>

namespace {

TEST(fetchRace, tasksAndWindowThreadHandOverEveryResult) {
    fetchState st;
    timept clock = unixLocal(1'750'000'000);  // window thread only
    options opts;
    // startFetch asks for a repaint only when it starts a task; counted on
    // the window thread while the test itself calls it.
    int started = 0;
    bool starting = false;
    size_t historyLines = 0;

    std::mutex m;
    std::condition_variable cv;
    int posted = 0;

    st.host.now = [&] { return clock; };
    st.host.mono = [&] { return clock.us / 1000; };
    st.host.opts = [&]() -> const options& { return opts; };
    st.host.postDone = [&] {
        std::lock_guard<std::mutex> lk(m);
        ++posted;
        cv.notify_all();
    };
    st.host.invalidate = [&] { started += starting; };
    st.host.resize = st.host.updateIcon = [] {};
    st.host.isMinimised = [] { return false; };
    st.host.showNoActivate = st.host.minimiseNoActivate = st.host.savePos = [] {};
    st.host.hoverId = [] { return std::string(); };
    st.host.historyAdd = [&](const usage&) { ++historyLines; };
    st.host.haHistoryRefresh = [&] { ++historyLines; };
    st.host.applied = [](const usage*, const error&, const usage*) {};
    st.fetch.haToken = [](const std::string&) { return std::string("t"); };
    auto start = [&] {
        starting = true;
        startFetch(st);
        starting = false;
    };
    // The round travels in the model copy (or the address for Home
    // Assistant), so each result names the round that started it.
    auto recFor = [](const std::string& round, const char* source) {
        usage u;
        u.session.pct = std::stod(round);
        u.source = source;
        return u;
    };
    st.fetch.currentToken = [](const std::string&, const std::string&, const std::string&) {
        return tokenResult{"tok", {}, "max", {}};
    };
    st.fetch.fetchUsage = [&](const std::string&, const timept&, const std::string& model) {
        return usageResult{recFor(model, "usage"), {}};
    };
    st.fetch.fetchHA = [&](const std::string& url, const std::string&) {
        haResult g{recFor(url, "ha"), {}, {}};
        g.ents.sess = "sensor.s" + url;
        return g;
    };

    const int rounds = 500;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::shared_ptr<const usage> previous;
    int applied = 0;
    for (int round = 1; round <= rounds; ++round) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        opts.sourceOpt = round % 3 == 0 ? 2 : 0;
        opts.model = opts.haURL = std::to_string(round);
        clock.us += usPerSec;
        start();
        // While the task runs the window thread paints, ticks and clicks
        // "refresh"; a click just after the task cleared its flag may start
        // a second task of the same round.
        for (int i = 0;; ++i) {
            {
                std::unique_lock<std::mutex> lk(m);
                if (posted == started) break;
                if (i >= 20) {
                    ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(10), [&] { return posted == started; }))
                        << "round " << round;
                    break;
                }
            }
            (void)fetchRunning(st);  // what a paint reads of the task
            fetchTick(st, clock.us / 1000);  // not due: nextFetch lies one interval ahead
            hideTick(st, clock.us / 1000);
            if (i % 5 == 4) start();
            std::lock_guard<std::mutex> lk(st.shared->stateMu);
            (void)st.shared->haEnts.sess.size();
        }
        int messages;
        {
            std::lock_guard<std::mutex> lk(m);
            messages = posted;
        }
        for (; applied < messages; ++applied) applyFetch(st);

        ASSERT_NE(st.lastUsage, nullptr);
        ASSERT_EQ(st.lastUsage->session.pct, round) << "the newest result is the one on show";
        EXPECT_FALSE(st.lastErr);
        if (previous) {
            EXPECT_EQ(previous->session.pct, round - 1) << "a handed-over record never changes";
        }
        previous = st.lastUsage;
    }
    EXPECT_LE(historyLines, size_t(started));
    EXPECT_GE(historyLines, size_t(rounds));
    std::lock_guard<std::mutex> lk(st.shared->stateMu);
    EXPECT_FALSE(st.shared->fetch.running);
    EXPECT_EQ(st.shared->haEnts.sess, "sensor.s" + std::to_string(rounds / 3 * 3));
}

}  // namespace
