// The Home Assistant history task beside the fetch task, many rounds under
// ThreadSanitizer: both hand over under the one stateMu, and each history
// result asks with the sensor IDs the fetch before it found.
#include "hahistcycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <string>

namespace {

TEST(haHistRace, historyAndFetchTasksShareOneLock) {
    fetchState st;
    haHistState hh;
    hh.shared = st.shared;
    timept clock = unixLocal(1'750'000'000);  // window thread only
    options opts;
    opts.sourceOpt = 2;

    std::mutex m;
    std::condition_variable cv;
    int fetches = 0, histories = 0;
    auto posted = [&](int& n) {
        return [&] {
            std::lock_guard<std::mutex> lk(m);
            ++n;
            cv.notify_all();
        };
    };
    auto waitFor = [&](int& n, int want) {
        std::unique_lock<std::mutex> lk(m);
        return cv.wait_for(lk, std::chrono::seconds(10), [&] { return n >= want; });
    };

    fetchHost& h = st.host;
    h.now = [&] { return clock; };
    h.mono = [&] { return clock.us / 1000; };
    h.opts = [&]() -> const options& { return opts; };
    h.postDone = posted(fetches);
    h.invalidate = h.resize = h.updateIcon = h.showNoActivate = h.minimiseNoActivate = h.savePos = [] {};
    h.isMinimised = [] { return false; };
    h.hoverId = [] { return std::string(); };
    h.historyAdd = [](const usage&) {};
    h.haHistoryRefresh = [&] { haHistoryRefresh(hh, false); };
    h.applied = [](const usage*, const error&, const usage*) {};
    st.fetch.haToken = hh.fetch.haToken = [](const std::string&) { return std::string("t"); };
    // The round travels in the address the fetch was started with.
    st.fetch.fetchHA = [](const std::string& url, const std::string&) {
        haResult g{usage{}, {}, {}};
        g.ents.sess = "sensor.s" + url;
        return g;
    };
    hh.fetch.fetchHistory = [](const std::string&, const std::string&, const timept&, const haEntities& ents,
                               const timept& end) {
        sample s;
        s.t = end;
        s.sess = std::stod(ents.sess.substr(8));
        return haHistory{{s}, {}};
    };

    hh.host.now = h.now;
    hh.host.opts = h.opts;
    hh.host.statsOpen = [] { return true; };
    hh.host.invalidateStats = [] {};
    hh.host.historyChanged = [] {};
    hh.host.postDone = posted(histories);

    const int rounds = 300;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    opts.haURL = "1";
    startFetch(st);
    for (int round = 1; round <= rounds; ++round) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        ASSERT_TRUE(waitFor(fetches, round)) << "round " << round;
        clock = addSeconds(clock, 600);  // the history is due again
        applyFetch(st);                  // starts the history task with this round's IDs
        opts.haURL = std::to_string(round + 1);
        startFetch(st);  // the next fetch runs beside it
        for (int i = 0; i < 20 && haHistFetching(hh); ++i) (void)fetchRunning(st);
        ASSERT_TRUE(waitFor(histories, round)) << "round " << round;
        haHistoryApply(hh);
        ASSERT_EQ(hh.hist.size(), 1u);
        ASSERT_EQ(hh.hist[0].sess, round) << "the history asked with the IDs of its own round";
        EXPECT_FALSE(hh.err);
    }
    ASSERT_TRUE(waitFor(fetches, rounds + 1));
    std::lock_guard<std::mutex> lk(st.shared->stateMu);
    EXPECT_FALSE(st.shared->haHist.running);
}

}  // namespace
