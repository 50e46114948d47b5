// The fetch cycle: when the numbers are fetched, the one background fetch at
// a time, and applying its result on the window thread (back-off after
// rate-limit answers, quick retries after login problems, an early fetch just
// after a reset, the history line, the pop-up of a minimised window), and
// what a laptop's day does to it: sleep and wake, a network that comes back,
// a locked session or a dark display, a wall clock that is corrected.
//
// Everything the cycle waits for runs on the monotonic clock, so a clock set
// back or forward neither stops the fetches nor bunches them; only what is
// shown and stored (the answer's time, the history, the countdowns) reads
// the wall clock.
//
// The cycle reaches the windows, the option values, the history and the
// sources only through the function values of `fetchHost` and `fetcher`, so
// that native tests drive it with a fake clock and fake windows.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "anthropic.h"
#include "credentials.h"
#include "errors.h"
#include "hahistory.h"
#include "homeassistant.h"
#include "options.h"
#include "texts.h"
#include "timept.h"
#include "usage.h"
#include "worker.h"

// The sources, in the shapes of currentToken, fetchUsage, fetchHA and
// haToken with their client and clock bound. The first three run on the
// fetch task and see only the copies it was given; haToken runs on the
// window thread.
struct fetcher {
    std::function<tokenResult(const std::string& source, const std::string& ownTokenStored,
                              const std::string& configDir)>
        currentToken;
    std::function<usageResult(const std::string& token, timept expiry, const std::string& model)> fetchUsage;
    std::function<haResult(const std::string& url, const std::string& token)> fetchHA;
    std::function<std::string(const std::string& haTokenStored)> haToken;
};

// A reading of the monotonic clock in milliseconds (GetTickCount64 on
// Windows): it runs on through sleep and nobody sets it.
using monoMs = int64_t;

// The rest of the program as the cycle sees it. postDone may be called from
// the fetch task; everything else only on the window thread.
struct fetchHost {
    std::function<timept()> now;               // the wall clock: what is shown and stored
    std::function<monoMs()> mono;              // the monotonic clock: what is waited for
    std::function<const options&()> opts;     // the live option values
    std::function<void()> postDone;            // WM_APP + 1 to the main window
    std::function<void()> invalidate;          // repaint the whole main window, no erase
    std::function<void()> resize;              // resizeMain
    std::function<void()> updateIcon;          // icon, title, taskbar progress
    std::function<bool()> isMinimised;
    std::function<void()> showNoActivate;      // SW_SHOWNOACTIVATE
    std::function<void()> minimiseNoActivate;  // SW_SHOWMINNOACTIVE
    std::function<void()> savePos;
    std::function<std::string()> hoverId;      // empty: the mouse is over no control
    std::function<void(const usage&)> historyAdd;
    std::function<void()> haHistoryRefresh;    // without force
    // Once per applied result, after lastUsage, lastErr and the history
    // took it in: the new record (none with an error), the error, and the
    // record shown before (none on the first fetch after start).
    std::function<void(const usage* cur, const error& err, const usage* prev)> applied;
    // The wall clock was set by this many microseconds (forward above 0)
    // since the result applied before; called before the new record is
    // recorded, so the history can put what it took in this run on the new
    // clock.
    std::function<void(int64_t us)> clockSet;
};

// What the system tells the window about power, the session and the
// network. Wine sends none of these by itself; the Windows layer turns the
// messages into these and native tests play them directly.
enum class hostEv {
    wake,        // resumed from sleep or hibernation
    displayOff,  // the display went dark (also the way into modern standby)
    displayOn,
    locked,      // the session was locked
    unlocked,
    netChanged,  // an address or interface came or went
};

// What one fetch gives: a record (never changed once handed over) or an error.
struct fetchResult {
    std::shared_ptr<const usage> u;
    error err;
    std::string plan;
};

// What the fetch task and the Home Assistant history task share with the
// window thread, guarded by stateMu. Shared with the tasks so that a task
// still running when the program ends never touches a destroyed lock.
struct fetchShared {
    std::mutex stateMu;
    taskSlot<fetchResult> fetch;
    haEntities haEnts;  // written by the fetch, read by the history refresh
    taskSlot<haHistory> haHist;  // the Home Assistant history task's flag and result
};

struct fetchState {
    fetchHost host;
    fetcher fetch;
    std::shared_ptr<fetchShared> shared = std::make_shared<fetchShared>();

    // Window thread only.
    monoMs nextFetch = 0;  // the timer starts a fetch once the monotonic clock is past it
    int backoffMin = 0;
    std::shared_ptr<const usage> lastUsage;
    error lastErr;
    std::string lastPlan;
    bool poppedUp = false;
    monoMs hideAt = 0;  // 0: no hiding planned
    uint64_t appliedNo = 0;  // the fetch result applied last
    uint64_t staleNo = 0;    // results up to this number came from a source since replaced

    // After a wake or a network change a failure in transport is expected
    // for a while: it is retried after quickSec (doubling), and the status
    // line says the program waits for the network instead of showing an
    // error. 0: no such retries planned.
    int quickSec = 0;
    bool waitingNet = false;
    // Why scheduled fetches pause (bits of awayLocked, awayDark).
    unsigned away = 0;
    std::deque<monoMs> starts;  // fetches started in the last five minutes
    // Wall clock minus monotonic clock at the result applied last, in
    // microseconds; a change of it is a clock that was set.
    std::optional<int64_t> wallLead;
};

// The program's one cycle, owned by the window thread.
extern fetchState fetchCycle;

void startFetch(fetchState& st);  // does nothing while a fetch runs
bool fetchRunning(fetchState& st);
void applyFetch(fetchState& st);  // on the fetch-done message
void activity(fetchState& st);    // a rise in usage: bring a minimised window up

// Timer duties, in the tick's order: first fetchTick, later hideTick; both
// take the monotonic clock's reading of the tick.
void fetchTick(fetchState& st, monoMs now);
void hideTick(fetchState& st, monoMs now);

// A power, session or network event (see hostEv). After a wake, an unlock
// or a display that lights up again the numbers on show are stale: a fetch
// follows within seconds, with quick retries while the network comes up.
// A network change does the same only when the last fetch found no network.
void hostEvent(fetchState& st, hostEv e);

// The options now name another source or address: forget what the old one
// gave. A fetch still running asks the old source: its result is dropped
// when it arrives, and the new source is asked at once instead.
void forgetSource(fetchState& st);

