// The Home Assistant history on the window side: refresh rules, the history
// task and applying its result.
#include "hahistcycle.h"

#include "credentials.h"

haHistState haHistCycle;

namespace {

constexpr int64_t refreshEverySec = 600;  // without force, at most one task per ten minutes
constexpr int historyDays = 31;           // calendar days back from now
constexpr int64_t stepSec = 600;          // densify fills gaps in steps of ten minutes

// The copies a task works on. The plain token is wiped with every copy, also
// when no thread could be started.
struct taskArgs {
    std::string url, token;
    haEntities ents;
    timept start, end;
    ~taskArgs() { secureWipe(token); }
};

// Runs on the history task: no window, no live option value, no lock. Sensor
// IDs looked up here are used once and not kept: the fetch owns haEnts.
haHistory runHistory(const haHistSources& f, const taskArgs& a) {
    haEntities ents = a.ents;
    error err;
    if (ents.sess.empty()) {
        haResult g = f.fetchHA(a.url, a.token);
        ents = std::move(g.ents);
        err = g.err;
    }
    if (ents.sess.empty()) return {{}, err ? err : errHANoSensor};
    return f.fetchHistory(a.url, a.token, a.start, ents, a.end);
}

// A last start in the future means the clock was set back since: waiting
// for it would stop the refreshes for as long.
bool due(const timept& last, const timept& now) {
    return last.zero() || now < last || now.us - last.us >= refreshEverySec * usPerSec;
}

}  // namespace

void haHistoryRefresh(haHistState& st, bool force) {
    const options& o = st.host.opts();
    if (!haSource(o) || !st.host.statsOpen()) return;
    const timept now = st.host.now();
    if (!force && !due(st.last, now)) return;
    if (haHistFetching(st)) return;

    fetchShared& sh = *st.shared;
    auto a = std::make_shared<taskArgs>();
    {
        std::lock_guard<std::mutex> lk(sh.stateMu);
        a->ents = sh.haEnts;
    }
    a->url = o.haURL;
    a->token = st.fetch.haToken(o.haTokenStored);  // unprotected only when it is sent
    a->start = addDays(now, -historyDays);
    a->end = now;
    if (!startTask<haHistory>(st.shared, sh.stateMu, sh.haHist, [f = st.fetch, a] { return runHistory(f, *a); },
                              st.host.postDone))
        return;  // without a thread, the next successful fetch tries again
    st.last = now;
    st.host.invalidateStats();  // the window shows that the history is loading
}

void haHistoryApply(haHistState& st) {
    std::optional<haHistory> r = takeResult(st.shared->stateMu, st.shared->haHist, st.appliedNo);
    if (!r) return;
    if (st.appliedNo <= st.staleNo) {
        haHistoryRefresh(st, true);  // the new source is asked at once instead
        return;
    }
    st.loaded = true;
    st.err = r->err;
    if (!r->err) st.hist = densify(r->list, stepSec, st.host.now());
    st.host.historyChanged();
}

bool haHistFetching(haHistState& st) { return taskRunning(st.shared->stateMu, st.shared->haHist); }

void haHistoryForget(haHistState& st) {
    st.hist.clear();
    st.err = {};
    st.loaded = false;
    st.last = zeroTime();
    {
        std::lock_guard<std::mutex> lk(st.shared->stateMu);
        if (st.shared->haHist.running) st.staleNo = st.shared->haHist.pendingNo + 1;  // the running task's result
    }
    st.host.historyChanged();
}

std::span<const sample> statHist(const haHistState& st, const options& o, std::span<const sample> localHist) {
    if (haSource(o)) return st.hist;
    return localHist;
}
