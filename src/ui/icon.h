// What the main window's generated icon, its title and its taskbar button
// show: the ring-gauge geometry, the title text and the taskbar progress, as
// pure functions of the usage on show. src/win/appicon.h draws and applies them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "usage.h"

// The option "IconModus": which window the icon and the taskbar follow.
constexpr int iconSession = 0, iconWeek = 1, iconBoth = 2;

// Everything the icon, title and taskbar depend on.
struct iconInput {
    const usage* last = nullptr;  // lastUsage; null before the first successful fetch
    bool err = false;             // lastErr is set
    int iconMode = iconSession;
    bool taskbarOn = true;        // the option "Taskleiste"
    std::string profile = {};     // the profile's name; empty for the default
};

// The percentages on show: (session, week, ok); (0, 0, false) without data.
struct shownPct {
    double session = 0, week = 0;
    bool ok = false;
};
shownPct shown(const usage* last);

// "Claude 38 % · Woche 12 %" with data, whatever the icon mode; else
// "Zeigwerk"; a named profile's name after it ("… · NAME").
std::string iconTitle(const iconInput& in);

// ================================================================ taskbar progress

// ITaskbarList3 progress states.
constexpr int tbpfNoProgress = 0, tbpfNormal = 2, tbpfError = 4, tbpfPaused = 8;

struct tbProgress {
    int state = tbpfNoProgress;
    uint64_t completed = 0, total = 0;
    bool operator==(const tbProgress&) const = default;
};

// Red from 80, yellow from 50, else green; at least a 1 % sliver; a full red
// bar without data but with an error; nothing when switched off.
tbProgress taskbarFor(const iconInput& in);

// ================================================================ icon geometry

// One ring: the track circle in #353A41 and, when sweep > 0, an arc from
// twelve o'clock clockwise over sweep degrees with round caps. The ring's box
// is (inset, inset, n - 2 inset, n - 2 inset); pens are width pixels wide.
struct gaugeRing {
    uint32_t color = 0;
    float inset = 0, width = 0;
    float sweep = 0;  // degrees; 0 = track only
};

// The whole icon in pixels of an n x n bitmap.
struct gaugeIcon {
    int n = 16;
    float radius = 0;              // corner radius of the #101214 square
    std::vector<gaugeRing> rings;  // outer first
    std::string text;              // the number, or "?" without data
    uint32_t textColor = 0;
    float fontPx = 0;              // bold "Segoe UI", pixel units
    float textTop = 0;             // the text box is (0, textTop, n, n), centred both ways
};

gaugeIcon gaugeLayout(int size, int mode, bool hasData, double session, double week);
