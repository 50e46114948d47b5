// The statistics window without Windows: its run-long state, a press on a
// tab or range, and the scene of one snapshot.
//
// Sections: state · snapshot · geometry · clicks · scene
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "canvas.h"
#include "errors.h"
#include "scene.h"
#include "history.h"
#include "timept.h"
#include "usage.h"

// ================================================================ state

// Owned by the window thread for the whole run: tab and range survive
// closing and reopening the window.
struct statsState {
    int tab = 0;    // 0 "Verlauf", 1 "Wochentage", 2 "Tageszeit"
    int range = 1;  // 0 "24 Std.", 1 "7 Tage", 2 "30 Tage"
};

// ================================================================ snapshot

// Everything a scene is made of. hist must outlive the scene.
struct statsView {
    statsState st;
    std::span<const sample> hist;            // statHist: the list of the current source, sorted by t
    std::shared_ptr<const usage> lastUsage;  // none yet: empty
    bool haSource = false;                   // the source is Home Assistant
    bool haFetching = false;                 // a history request runs (read under stateMu)
    bool haLoaded = false;                   // a history result was applied since the source was set
    error haErr;                             // of the last applied history result
    timept now;                              // taken once per snapshot
    uintptr_t icon = 0;                      // the big window icon (HICON), 0 = none
    std::string hover;                       // id of the element under the mouse; empty elsewhere
    int hoverX = -1, hoverY = -1;            // the mouse over the chart, layout units; else -1
    std::string focus;                       // id of the element with the keyboard focus; empty = none
    bool cues = false;                       // focus cues shown: the keyboard was used
    std::string tip;                         // id of the button whose tooltip shows, once the mouse rested on it
    std::string profile;                     // a named profile's name, beside the title; empty for the default
};

// ================================================================ geometry

constexpr int statsW = 640, statsH = 486;  // the window's fixed size in layout units

area tabArea(int i);
area rangeArea(int W, int i);
area chartArea(int W);  // the chart panel, which follows the mouse
area tileArea(int W, int n, int i);  // tile i of n in a row
area footerArea(int W, int H);

// ================================================================ clicks

// A press on a tab ("tab0"…"tab2") or a range ("rng0"…"rng2") selects it;
// any other id changes nothing (the caller closes the window for "close").
void statsSelect(statsState& s, std::string_view id);

// ================================================================ scene

// The title bar with its close button; the tabs ("Ansicht") and the ranges
// ("Zeitraum"), each a page-tab list; the tiles; the chart panel: the chart
// as a graphic that follows the mouse, whose members are its bars (named by
// day or hour, the percentage as value, the tooltip as description) or its
// lines (the latest value, the highest and the forecast), else the panel's
// notice; the footer. analyse runs once for it.
scene statsScene(const statsView& v);

// The chart panel's heading and explanation for a failed Home Assistant
// history request.
std::string statsErrTitle(const error& e);
std::string statsErrHelp(const error& e);
