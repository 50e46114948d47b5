// Placing the windows on screen.
#include "placement.h"

#include <algorithm>
#include <cstdint>

#include "canvas.h"
#include "options.h"

winPos startPos(std::string_view xs, std::string_view ys, int width, int screenW, double scale,
                const std::function<bool(int x, int y)>& onScreen) {
    const int64_t unset = iniInt(posUnset);
    // A hand-edited value far beyond any screen must not overflow the test point.
    auto sane = [](int64_t v) { return v > -1'000'000'000 && v < 1'000'000'000; };
    int64_t x = iniInt(xs), y = iniInt(ys);
    if (x != unset && sane(x) && sane(y) && onScreen(int(x) + S(40, scale), int(y) + S(20, scale)))
        return {int(x), int(y)};
    return {screenW - width - S(40, scale), S(60, scale)};
}

namespace {

bool inFarHalf(int lo, int hi, int workLo, int workHi) { return int64_t(lo) + hi > int64_t(workLo) + workHi; }

// One axis of growInside: keep the anchored edge, and keep a window that lay
// inside the work area inside it as far as it fits.
int alongAxis(int lo, int hi, int size, bool farEdge, int workLo, int workHi) {
    int p = farEdge ? hi - size : lo;
    if (hi <= workHi) p = std::min(p, workHi - size);
    if (lo >= workLo) p = std::max(p, workLo);
    return p;
}

}  // namespace

anchor anchorOf(const pxbox& b, const pxbox& work) {
    return {inFarHalf(b.left, b.right, work.left, work.right), inFarHalf(b.top, b.bottom, work.top, work.bottom)};
}

winPos growInside(const pxbox& old, int w, int h, const pxbox& work, anchor a) {
    return {alongAxis(old.left, old.right, w, a.right, work.left, work.right),
            alongAxis(old.top, old.bottom, h, a.bottom, work.top, work.bottom)};
}

winPos dpiPlace(const pxbox& old, int w, int h, const pxbox& work, anchor a) {
    winPos p = growInside(old, w, h, work, a);
    p.x = std::max(std::min(p.x, work.right - w), work.left);
    p.y = std::max(std::min(p.y, work.bottom - h), work.top);
    return p;
}

winPos besideOthers(const pxbox& first, const std::vector<pxbox>& others, int w, int h, int gap,
                    const std::function<pxbox(const pxbox&)>& workOf) {
    auto overlaps = [](const pxbox& a, const pxbox& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    pxbox at = first;
    winPos p{};
    for (size_t step = 0; step <= others.size(); ++step) {
        p = besideMain(at, w, h, gap, workOf(at));
        const pxbox mine{p.x, p.y, p.x + w, p.y + h};
        auto in = std::find_if(others.begin(), others.end(), [&](const pxbox& o) { return overlaps(mine, o); });
        if (in == others.end()) break;
        at = *in;
    }
    return p;
}

winPos besideMain(const pxbox& main, int w, int h, int gap, const pxbox& work) {
    winPos p{main.left - w - gap, main.top};
    if (p.x < work.left) p.x = main.right + gap;
    if (work.right < p.x + w) p.x = work.left + (work.right - work.left - w) / 2;
    if (work.bottom < p.y + h) p.y = work.top + (work.bottom - work.top - h) / 2;
    // Its title bar stays reachable: below a taskbar at the top, and at the
    // top-left of a work area smaller than the popup.
    p.x = std::max(p.x, work.left);
    p.y = std::max(p.y, work.top);
    return p;
}
