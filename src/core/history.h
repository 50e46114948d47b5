// The local history: one sample per successful fetch, kept in "verlauf.csv"
// in the data folder, read back and cut to 100 days at start-up.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timept.h"
#include "usage.h"

struct sample {
    timept t;          // when the values were fetched
    double sess = 0;   // session window, percent
    double week = 0;   // weekly window (all models), percent
    timept sReset;     // zero time: no reset time known
    timept wReset;
    double extra = -1; // extra-credit budget, percent; -1: none reported
};

// Unix seconds, or 0 for the zero time.
int64_t unixOr0(const timept& t);
// The local time of whole seconds above 0, else the zero time; so also for
// seconds beyond what the clock's microseconds can hold.
timept fromUnix(int64_t sec);

// "t,sess,week,sReset,wReset,extra\n" with two decimals and a decimal point
// whatever the locale.
std::string line(const sample& s);
// One file line (five or six fields, CR LF accepted); nullopt when invalid.
std::optional<sample> parseSample(std::string_view text);

// Reads, sorts (stable) and cuts a history file to the 100 calendar days
// before now. Only when something was cut is the file rewritten, as the
// remaining samples in order, through a file beside it that replaces the
// old one in one step. A missing or unreadable file gives an empty list.
std::vector<sample> historyLoad(const std::string& path, timept now);
// Appends the sample's line in one write; failures are silent.
void historyAppend(const std::string& path, const sample& s);
// Adds a sample to a list sorted by t, after any of the same time, so the
// list stays sorted when the clock was set back. Appending is the cheap case.
void historyInsert(std::vector<sample>& list, const sample& s);
// Replaces the file with the lines of the list, in one step.
void historyWrite(const std::string& path, const std::vector<sample>& list);
// The wall clock was set by us microseconds. The samples from since on were
// stamped by the clock before it was set: they move with it, so that they
// keep their order with the samples to come and no stretch of time holds
// two runs of rising values (the statistics would count each fall between
// them as a new window). The list stays sorted; the reset times, which the
// server gave, stay.
void historyClockSet(std::vector<sample>& list, const timept& since, int64_t us);

// The sample of a successful fetch.
sample sampleOf(const usage& u);
// dataDir joined with a file name.
std::string historyFile(const std::string& dataDir, std::string_view name);
// Start-up: loads "verlauf.csv" and deletes the obsolete "verlauf_ha.csv".
std::vector<sample> historyInit(const std::string& dataDir, timept now);
