// The statistics window without Windows: its run-long state and how mouse
// input changes it, the painter over one snapshot, and the hit test. The
// painter and statHit measure with the same geometry functions, so what is
// drawn and what is clicked cannot drift apart.
//
// Sections: state · snapshot · geometry · mouse · painter and hit test
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "canvas.h"
#include "errors.h"
#include "history.h"
#include "timept.h"
#include "usage.h"

// ================================================================ state

// Owned by the window thread for the whole run: tab and range survive
// closing and reopening the window.
struct statsState {
    int tab = 0;    // 0 "Verlauf", 1 "Wochentage", 2 "Tageszeit"
    int range = 1;  // 0 "24 Std.", 1 "7 Tage", 2 "30 Tage"
    std::string hover;             // hit id under the mouse; empty elsewhere
    int hoverX = -1, hoverY = -1;  // mouse over the chart area, else -1
};

// ================================================================ snapshot

// Everything one paint reads. hist must outlive the paint.
struct statsView {
    statsState st;
    std::span<const sample> hist;            // statHist: the list of the current source, sorted by t
    std::shared_ptr<const usage> lastUsage;  // none yet: empty
    bool haSource = false;                   // the source is Home Assistant
    bool haFetching = false;                 // a history request runs (read under stateMu)
    bool haLoaded = false;                   // a history result was applied since the source was set
    error haErr;                             // of the last applied history result
    timept now;                              // taken once per paint
    uintptr_t icon = 0;                      // the big window icon (HICON), 0 = none
    std::string focus;                       // action id with the keyboard focus; empty = none
    bool cues = false;                       // focus cues shown: the keyboard was used
};

// ================================================================ geometry

constexpr int statsW = 640, statsH = 486;  // the window's fixed size in layout units


area closeArea(int W);
area tabArea(int i);
area rangeArea(int W, int i);
area chartArea(int W);  // the chart panel; hovering follows its rows over the full width
area tileArea(int W, int n, int i);  // tile i of n in a row
area footerArea(int W, int H);

// ================================================================ mouse

// WM_MOUSEMOVE at (x, y) in layout units: the hover id and the chart
// position follow the mouse. True when something changed and the window
// needs a repaint.
bool statsMove(statsState& s, int x, int y);
// WM_MOUSELEAVE: every hover effect ends.
void statsLeave(statsState& s);
// WM_LBUTTONDOWN on the area id (statHit of the point): a tab or range
// becomes selected. For "close" the caller closes the window, for anything
// else it repaints.
void statsSelect(statsState& s, std::string_view id);
// Ids that show the hand cursor: the tabs, the ranges and "close".
bool statsHand(std::string_view id);

// ================================================================ painter and hit test

void paintStats(canvas& c, int W, int H, const statsView& v);

// The area id under (x, y), layout units in the 640-unit window, in order of
// priority: "close", "tab0"…"tab2", "rng0"…"rng2", "chart", else "caption".
std::string_view statHit(int x, int y);

// The chart panel's heading and explanation for a failed Home Assistant
// history request.
std::string statsErrTitle(const error& e);
std::string statsErrHelp(const error& e);
