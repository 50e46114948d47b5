// The portable canvas: unit conversions, colour helpers, font keys and the
// primitives that append draw commands.
#include "canvas.h"

#include <algorithm>
#include <cmath>

// Turns painters' calls into a flat list of draw commands in layout units. The composite
// primitives are built from the simple ones, and each simple one fills a drawCmd and hands it to
// add, which appends it in call order. That order counts twice: later commands cover earlier ones,
// and with sys set, add looks back through the list for the shape under a mark, so a shape must be
// appended before its label. dpiScale enters only through S, Sf, L and pxRect, and L divides by
// it, so it must not be 0.
double dpiScale = 1.0;

int S(double v) { return int(std::lround(v * dpiScale)); }
float Sf(double v) { return float(v * dpiScale); }
// Undoes S for whole layout units at scales of 1 or more: at 1.5, S(1) = 2 and L(2) = 1. The other
// way loses pixels: L(1) = 1, but S(1) = 2.
int L(double px) { return int(std::lround(px / dpiScale)); }

// At scale 1.5, x 1 and w 1 give the edges 2 and 3, and the neighbour at x 2 starts at 3. Adding
// S(w) = 2 to the left edge instead would end at 4 and overlap it.
pxrect pxRect(double x, double y, double w, double h) { return {S(x), S(y), S(x + w), S(y + h)}; }

uint32_t lighter(uint32_t c) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        // The step never lifts a byte past 255, so nothing carries into the next channel. Division
        // truncates: 0x23 = 35 gains 220 / 6 = 36 and becomes 71, while bytes from 250 up stay as
        // they are.
        uint32_t b = (c >> shift) & 0xFF;
        out |= (b + (255 - b) / 6) << shift;
    }
    return out;
}

uint32_t levelColor(double pct) {
    if (pct >= 80) return colRed;
    if (pct >= 50) return colAmber;
    return colGreen;
}

fontKey font(bool bold, std::string_view face, double size) {
    // The small bias keeps 9.3 (93.0000001 or 92.9999999 in binary) at 93.
    return fontKey{int(size * 10 + 1e-9), bold, std::string(face)};
}

fontKey ui(bool bold, double size) { return font(bold, "Segoe UI", size); }

int fixedMeasure(std::string_view text, const fontKey& f) {
    size_t points = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) points++;  // count lead bytes, not continuation bytes
    // Seven ASCII letters at size10 80 give 7 * 8 * 0.6 = 33.6, so 34.
    return int(std::lround(double(points) * f.size10 / 10.0 * 0.6));
}

// ================================================================ high contrast

namespace {

// pick uses these values as array indexes, so their order must match byRole there.
enum class sysRole { window, windowText, highlight, hotLight, grayText };

struct hcRow {
    uint32_t colour;
    sysRole shape, text;
};

using enum sysRole;

// The table documented in canvas.h; hover shades are the palette's own.
const hcRow hcTable[] = {
    {colBg, window, windowText},           {colBand, window, windowText},
    {colSurface, window, windowText},      {colTooltip, window, windowText},
    {colSep, grayText, grayText},          {colTrack, grayText, grayText},
    {colGrid, grayText, grayText},         {colCross, grayText, grayText},
    {colText, windowText, windowText},     {colDim, windowText, windowText},
    {colMuted, grayText, grayText},        {colAccent, highlight, hotLight},
    {lighter(colAccent), highlight, hotLight}, {lighter(colSurface), highlight, windowText},
    {colHover, highlight, windowText},     {colClose, highlight, windowText},
    {colGreen, highlight, hotLight},       {colAmber, highlight, hotLight},
    {colRed, highlight, hotLight},         {colSession, highlight, hotLight},
    {lighter(colSession), hotLight, hotLight}, {colWeek, hotLight, hotLight},
    {colExtra, windowText, hotLight},
};

uint32_t pick(const sysColors& s, sysRole r) {
    const uint32_t byRole[] = {s.window, s.windowText, s.highlight, s.hotLight, s.grayText};
    return byRole[int(r)];
}

// The kinds that can lie under a mark. A circle is in both sets: it takes its contrast from the
// shape below and can itself carry a later mark.
bool isShape(op k) { return k == op::rect || k == op::round || k == op::circle; }

// Marks drawn onto a shape: they take highlightText where that shape is
// highlight, and window where it is grayText, so they keep their contrast.
bool isMark(op k) { return k == op::text || k == op::pin || k == op::circle; }

}  // namespace

// Matches the exact value, so a palette colour or hover shade without a row gets the fallback: a
// new background shade would be painted as highlight.
uint32_t hcColor(const sysColors& s, uint32_t c, bool isText) {
    for (const hcRow& r : hcTable)
        if (r.colour == c) return pick(s, isText ? r.text : r.shape);
    return isText ? s.windowText : s.highlight;
}

// Colours are mapped once, on appending, so the list already holds system colours and the search
// below compares against those. The new command is not in the list yet and cannot find itself.
void canvas::add(drawCmd c) {
    if (sys) {
        c.color = hcColor(*sys, c.color, c.kind == op::text);
        // The shape under the mark's centre is the last one drawn there.
        const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
        if (isMark(c.kind))
            for (auto d = cmds.rbegin(); d != cmds.rend(); ++d)
                if (isShape(d->kind) && cx >= d->x && cx < d->x + d->w && cy >= d->y && cy < d->y + d->h) {
                    // Only the topmost shape counts: the search ends there even when it is neither
                    // colour, so a highlight hidden below a window-coloured box has no effect. If
                    // a theme uses one value for highlight and grayText, the second test wins.
                    if (d->color == sys->highlight) c.color = sys->highlightText;
                    if (d->color == sys->grayText) c.color = sys->window;
                    break;
                }
    }
    cmds.push_back(std::move(c));
}

// ================================================================ simple commands

void canvas::rect(int x, int y, int w, int h, uint32_t color) {
    drawCmd c;
    c.kind = op::rect;
    c.x = float(x), c.y = float(y), c.w = float(w), c.h = float(h);
    c.color = color;
    add(std::move(c));
}

void canvas::round(int x, int y, int w, int h, int r, uint32_t color) {
    if (w < 1 || h < 1) return;
    drawCmd c;
    c.kind = op::round;
    c.x = float(x), c.y = float(y), c.w = float(w), c.h = float(h), c.r = float(r);
    c.color = color;
    add(std::move(c));
}

// x and y are the top left of the bounding box, not the centre; callers subtract the radius first.
void canvas::circle(int x, int y, int d, uint32_t color) {
    drawCmd c;
    c.kind = op::circle;
    c.x = float(x), c.y = float(y), c.w = float(d), c.h = float(d);
    c.color = color;
    add(std::move(c));
}

void canvas::text(int x, int y, int w, int h, std::string_view s, const fontKey& f, uint32_t color,
                  unsigned flags) {
    drawCmd c;
    c.kind = op::text;
    c.x = float(x), c.y = float(y), c.w = float(w), c.h = float(h);
    c.text = std::string(s);
    c.font = f;
    c.color = color;
    c.flags = flags;
    add(std::move(c));
}

// Without a measure each width is 0, and layouts built on it shrink to their fixed padding.
int canvas::textWidth(std::string_view s, const fontKey& f) const { return measure ? measure(s, f) : 0; }

void canvas::pin(int x, int y, uint32_t color) {
    drawCmd c;
    c.kind = op::pin;
    // The size is stored so that add can find the glyph's centre.
    c.x = float(x), c.y = float(y), c.w = 14, c.h = 16;
    c.color = color;
    add(std::move(c));
}

void canvas::icon(uintptr_t handle, int x, int y, int size) {
    if (!handle) return;
    drawCmd c;
    c.kind = op::icon;
    c.icon = handle;
    c.x = float(x), c.y = float(y), c.w = float(size), c.h = float(size);
    add(std::move(c));
}

// ================================================================ composite primitives

void canvas::line(int x, int y, int w, int h, std::string_view s, const fontKey& f, uint32_t color, align a) {
    // Indexed by align, so the entries must keep that enum's order.
    static constexpr unsigned flagsOf[] = {dtLine, dtLineCenter, dtLineRight};
    text(x, y, w, h, s, f, color, flagsOf[int(a)]);
}

void canvas::bar(int x, int y, int w, int h, uint32_t color, double pct) {
    round(x, y, w, h, h / 2, colTrack);
    if (pct <= 0) return;
    // A small value still shows a full round dot, never a sliver.
    int fill = int(std::lround(w * pct / 100));
    // With w 200 and h 6, 1 % gives 2, which is raised to 6, the width at which radius h / 2 makes
    // a dot.
    if (fill < h) fill = h;
    round(x, y, fill, h, h / 2, color);
}

// The label shares the box of the round before it, so in high contrast its centre falls on that
// shape and it takes highlightText on a highlight pill.
void canvas::pill(int x, int y, int w, int h, std::string_view label, uint32_t color, bool hover) {
    round(x, y, w, h, h / 2, hover ? lighter(color) : color);
    line(x, y, w, h, label, ui(true, 9), colText, align::center);
}

void canvas::chartGlyph(int x, int y, uint32_t color) {
    // All three columns end at y + 12, their common baseline.
    round(x, y + 6, 3, 6, 1, color);
    round(x + 5, y + 2, 3, 10, 1, color);
    round(x + 10, y + 4, 3, 8, 1, color);
}

void canvas::outline(int x, int y, int w, int h, int t, uint32_t color) {
    rect(x, y, w, t, color);
    rect(x, y + h - t, w, t, color);
    // The sides start below the top strip and stop above the bottom one, so no corner is painted
    // twice. This needs h of at least 2 * t.
    rect(x, y + t, t, h - 2 * t, color);
    rect(x + w - t, y + t, t, h - 2 * t, color);
}

// ================================================================ chart primitives

void canvas::polyline(std::vector<pointf> pts, uint32_t color, float width) {
    // seriesLines hands over runs of one or no points and relies on this to add nothing.
    if (pts.size() < 2) return;
    drawCmd c;
    c.kind = op::polyline;
    c.w = width;
    c.color = color;
    c.pts = std::move(pts);
    add(std::move(c));
}

void canvas::colBar(int x, int top, int w, int bottom, uint32_t color) {
    const int h = bottom - top;
    if (h < 1) return;
    // Short columns get a smaller radius, so the squared strip of r rows stays within the column:
    // h 5 gives r 2, and h 1 gives r 0 and a plain block.
    const int r = h >= 8 ? 4 : h / 2;
    round(x, top, w, h, r, color);
    // Square off the lower corners: only the top is rounded.
    if (r > 0 && r < h) rect(x, bottom - r, w, r, color);
}

void canvas::tooltip(int x, int y, std::span<const std::string> lines, std::span<const uint32_t> colours, int minX,
                     int maxX, int minY, int maxY) {
    constexpr int rowH = 18;
    const fontKey f = ui(false, 8.5);
    const bool swatches = !colours.empty();
    int mw = 0;
    for (const std::string& s : lines) mw = std::max(mw, textWidth(s, f));
    // With swatches, text starts at 26 (12 margin, 8 swatch, 6 gap) and 12 follow it: 38. Without
    // them it is 12 on each side.
    const int bw = mw + (swatches ? 38 : 24);
    const int bh = rowH * int(lines.size()) + 10;
    // Right of the anchor unless that passes maxX; never left of minX.
    int bx = x + 12;
    // With x 380, bw 100 and maxX 460, the right side would reach 492, so the box flips to 268.
    // minX is applied last and wins when neither side has room.
    if (x + bw + 12 > maxX) bx = x - bw - 12;
    if (bx < minX) bx = minX;
    int by = y - bh / 2;
    if (by < minY) by = minY;
    // Checked after minY, so a box taller than the range keeps its bottom edge inside and passes
    // minY at the top.
    if (by + bh > maxY) by = maxY - bh;
    round(bx, by, bw, bh, 8, colTooltip);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int top = by + rowH * int(i);
        // Lines beyond the end of colours get no swatch, and their text moves back to the 12
        // margin.
        const uint32_t sw = swatches && i > 0 && i < colours.size() ? colours[i] : 0;
        if (sw) round(bx + 12, top + 11, 8, 8, 2, sw);
        line(sw ? bx + 26 : bx + 12, top + 5, bw - 24, rowH, lines[i], f, i == 0 ? colDim : colText);
    }
}
