// Icon geometry, window title and taskbar progress of the main window.
#include "icon.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "lang.h"
#include "profile.h"

namespace {

long nearest(double v) { return std::lround(v); }  // halves away from zero

// The percentage the icon's number and the taskbar follow: the weekly window
// in mode "Woche", the session window otherwise (also in "Beides").
double followed(const shownPct& p, int mode) { return mode == iconWeek ? p.week : p.session; }

}  // namespace

shownPct shown(const usage* last) {
    if (!last) return {};
    return {last->session.pct, last->week.pct, true};
}

std::string iconTitle(const iconInput& in) {
    shownPct p = shown(in.last);
    if (!p.ok) return profileTitle("Zeigwerk", in.profile);
    return profileTitle(
        tr("Claude {1} % · Woche {2} %", std::to_string(nearest(p.session)), std::to_string(nearest(p.week))),
        in.profile);
}

tbProgress taskbarFor(const iconInput& in) {
    shownPct p = shown(in.last);
    if (!in.taskbarOn) return {};
    if (p.ok) {
        double pct = followed(p, in.iconMode);
        int state = pct >= 80 ? tbpfError : pct >= 50 ? tbpfPaused : tbpfNormal;
        return {state, uint64_t(std::max(nearest(pct), 1L)), 100};  // a 0 % window still shows a sliver
    }
    if (in.err) return {tbpfError, 100, 100};
    return {};
}

gaugeIcon gaugeLayout(int size, int mode, bool hasData, double s, double w) {
    gaugeIcon g;
    const int n = std::max(size, 16);
    const float nf = float(n);
    g.n = n;
    g.radius = 0.22f * nf;
    const double v = mode == iconWeek ? w : s;
    const float t = std::max(0.11f * nf, 2.0f);  // ring thickness

    auto ring = [&](double pct, float inset, float width) {
        float sweep = 0;
        if (hasData && pct > 0) sweep = std::clamp(float(pct / 100 * 360), 8.0f, 359.9f);
        g.rings.push_back({levelColor(pct), inset, width, sweep});
    };
    if (mode == iconBoth) {
        ring(s, 0.5f * t + 0.04f * nf, 0.85f * t);
        ring(w, 0.06f * nf + 1.55f * t, 0.6f * t);
    } else {
        ring(v, 0.5f * t + 0.04f * nf, t);
    }

    g.text = hasData ? std::to_string(nearest(v)) : "?";
    g.textColor = hasData ? colText : colDim;
    g.fontPx = (g.text.size() < 3 ? 0.44f : 0.3f) * nf * (mode == iconBoth ? 0.82f : 1.0f);
    g.textTop = 0.03f * nf;
    return g;
}
