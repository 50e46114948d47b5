// The notification rules: when the session usage crosses 80 % and 95 %,
// when it reaches the limit, and when a window in which the limit was
// reached has reset, one notification each, once per window and
// threshold. A pure state machine over the applied fetches; the Windows
// layer only delivers what it returns and saves the record when it changed.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "errors.h"
#include "forecast.h"
#include "timept.h"
#include "usage.h"

// What is settled for one session window: the thresholds announced, or
// already passed when there was nothing to compare with. Kept in the
// settings file, so that a restart repeats none.
struct announced {
    timept resets;     // the window's reset time; the zero time: none known
    uint8_t done = 0;  // bit i: threshold i of 80, 95, limit
    bool operator==(const announced&) const = default;
};

enum class noteKind { at80, at95, limit, free };

struct note {
    noteKind kind;
    std::string text;  // "Session bei 82 % – bei diesem Tempo um 15:40 erschöpft (Reset 16:23)"
};

// One applied fetch.
struct noteIn {
    const usage* cur = nullptr;   // the new record; none with an error
    error err;                    // the fetch failed: nothing happens
    const usage* prev = nullptr;  // the record shown before; none on the first fetch after start
    std::optional<forecast> pace; // the session forecast over the history with cur in it
    timept now;
    bool on = true;               // "Hinweise"; off, the record is kept but nothing is shown
};

// Called from the fetch cycle's apply step. Returns the notifications to
// show and updates st. The first fetch after start only settles what it
// finds: a value already above a threshold then was above it before.
std::vector<note> notifyStep(announced& st, const noteIn& in);

// The record in the settings file (section "Gemeldet"); a missing or
// unreadable value is an empty record.
announced announcedLoad(const std::string& iniPath);
void announcedSave(const std::string& iniPath, const announced& a);

// The program's side: the record of the running program, loaded once at
// start, and where notes and changed records go.
struct notifier {
    announced rec;
    std::function<void(const announced&)> save;  // announcedSave to the settings file
    std::function<void(const note&)> show;       // the notification-area balloon
};

// One applied fetch through notifyStep: each note shown, the record saved
// only when it changed, so that most fetches write nothing.
void notifyFetch(notifier& n, const noteIn& in);
