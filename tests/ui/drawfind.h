// Looking things up in a draw list: the painters' tests ask "is this text
// drawn, where, in which font and colour" rather than comparing whole lists.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "mainwindow.h"
#include "palette.h"

// The first text command with exactly this text, or nullptr.
inline const drawCmd* findText(const canvas& c, std::string_view s) {
    for (const drawCmd& d : c.cmds)
        if (d.kind == op::text && d.text == s) return &d;
    return nullptr;
}

// Every command of a kind, in drawing order.
inline std::vector<const drawCmd*> allOf(const canvas& c, op kind) {
    std::vector<const drawCmd*> out;
    for (const drawCmd& d : c.cmds)
        if (d.kind == kind) out.push_back(&d);
    return out;
}

// Every text, in drawing order.
inline std::vector<std::string> texts(const canvas& c) {
    std::vector<std::string> out;
    for (const drawCmd& d : c.cmds)
        if (d.kind == op::text) out.push_back(d.text);
    return out;
}

// Every colour a draw list paints with (icons bring their own pixels).
inline std::set<uint32_t> colours(const canvas& c) {
    std::set<uint32_t> out;
    for (const drawCmd& d : c.cmds)
        if (d.kind != op::icon) out.insert(d.color);
    return out;
}

struct box {
    float x, y, w, h;
};
inline bool sameBox(const drawCmd& d, box b) { return d.x == b.x && d.y == b.y && d.w == b.w && d.h == b.h; }

// A window as a source delivers it.
inline window win(const char* key, const char* label, double pct, timept resets = {}, bool hasData = true) {
    window w;
    w.key = key;
    w.label = label;
    w.pct = pct;
    w.resets = resets;
    w.hasData = hasData;
    return w;
}

// A usage record with the two main windows; callers add credits and extras.
inline std::shared_ptr<usage> sampleUsage(const timept& at, double sess = 37.5, double week = 62) {
    auto u = std::make_shared<usage>();
    u->session = win("five_hour", "Session (5 Std.)", sess);
    u->week = win("seven_day", "Woche (alle Modelle)", week);
    u->source = "usage";
    u->at = at;
    return u;
}

// What a press at (x, y) runs, and the id of the element the mouse lights up there.
inline std::string mainHitAt(int x, int y, const mainView& v) { return std::string(hitAction(mainScene(v), x, y)); }
inline std::string mainHoverAt(int x, int y, const mainView& v) {
    const scene s = mainScene(v);
    const elem* e = sceneHit(s, x, y);
    return e ? e->id : "caption";
}

inline canvas paint(const mainView& v) {
    canvas c;
    paintScene(c, mainScene(v));
    return c;
}

// Views that bring out the colours of the main window: loading, and with the
// record u a warning under the close button while kept on top, the update
// notice under the mouse, and the refresh control under the mouse.
inline std::vector<mainView> colourViews(const mainView& base, std::shared_ptr<const usage> u) {
    std::vector<mainView> vs(4, base);
    for (size_t i = 1; i < vs.size(); i++) vs[i].lastUsage = u;
    vs[1].lastErr = errNet;
    vs[1].hover = "close";
    vs[1].onTop = true;
    vs[2].updAvail = true;
    vs[2].latest = "1.6.0";
    vs[2].hover = "update";
    vs[3].hover = "refresh";
    return vs;
}

// The colours painted over these views, each checked to be one of the design's.
inline std::set<uint32_t> paintedColours(const std::vector<mainView>& vs) {
    std::set<uint32_t> used;
    for (const mainView& v : vs)
        for (uint32_t c : colours(paint(v))) {
            EXPECT_TRUE(pal::has(c)) << std::hex << "#" << c << " is not a colour of the design";
            used.insert(c);
        }
    return used;
}
