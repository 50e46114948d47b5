// The Home Assistant history on the window side: when a request for the
// last 31 days is due (only while the source is Home Assistant and the
// statistics window is open), the one history task at a time, and applying
// its densified result, which the statistics window draws instead of the
// local history.
//
// The task is the second user of the worker helper beside the fetch and
// shares the fetch cycle's stateMu and sensor IDs (fetchShared). Like the
// fetch cycle it reaches windows, option values and the server only through
// the function values of `haHistHost` and `haHistSources`, so native tests
// drive it with a fake clock and scripted sources.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "errors.h"
#include "fetchcycle.h"
#include "hahistory.h"
#include "history.h"
#include "homeassistant.h"
#include "options.h"
#include "timept.h"

// The server, in the shapes of fetchHA, fetchHAHistory and haToken with
// their client bound. The first two run on the history task and see only
// the copies it was given; haToken runs on the window thread.
struct haHistSources {
    std::function<haResult(const std::string& url, const std::string& token)> fetchHA;
    std::function<haHistory(const std::string& url, const std::string& token, const timept& start,
                            const haEntities& ents, const timept& end)>
        fetchHistory;
    std::function<std::string(const std::string& haTokenStored)> haToken;
};

// The rest of the program as the history side sees it. postDone is called
// from the history task; everything else only on the window thread.
struct haHistHost {
    std::function<timept()> now;
    std::function<const options&()> opts;  // the live option values
    std::function<bool()> statsOpen;       // the statistics window is open
    std::function<void()> invalidateStats; // repaint it (only called while it is open)
    // The list statHist gives changed: every window whose scene reads it is
    // made again, the main window's forecast as well as the statistics.
    std::function<void()> historyChanged;
    std::function<void()> postDone;        // WM_APP + 2 to the main window
};

struct haHistState {
    haHistHost host;
    haHistSources fetch;
    // The fetch cycle's shared part (stateMu, haEnts, the task slot); the
    // wiring hands over the fetch cycle's own.
    std::shared_ptr<fetchShared> shared = std::make_shared<fetchShared>();

    // Window thread only.
    timept last;              // when the last task was started; zero: none since the source was set
    std::vector<sample> hist; // densified, sorted, one sample at least every ten minutes
    error err;                // of the last applied result
    bool loaded = false;      // a result was applied since the source was set
    uint64_t appliedNo = 0;   // the task result applied last
    uint64_t staleNo = 0;     // results up to this number asked a source since replaced
};

// The program's one history side, owned by the window thread.
extern haHistState haHistCycle;

// Starts a history task when one is due: only with the source "ha" and the
// statistics window open; without force only when 600 seconds have passed
// since the last start; never while one runs.
void haHistoryRefresh(haHistState& st, bool force);
// On the history-done message: the result becomes what the windows show
// (a failure keeps the list shown before and records the error), whether
// the statistics window is still open or not.
void haHistoryApply(haHistState& st);
bool haHistFetching(haHistState& st);  // reads the flag under stateMu
// The options now name another source or address: the history of the old
// one is forgotten (the windows reading it are made again), and a task
// still asking it is dropped when it ends.
void haHistoryForget(haHistState& st);

// statHist: the list of the current source.
std::span<const sample> statHist(const haHistState& st, const options& o, std::span<const sample> localHist);
