// The portable canvas: unit conversions, colour helpers, font keys and the
// primitives that append draw commands.
#include "canvas.h"

#include <algorithm>
#include <cmath>

double scaleOf(int dpi) { return dpi >= 96 ? dpi / 96.0 : 1.0; }

int S(double v, double scale) { return int(std::lround(v * scale)); }
float Sf(double v, double scale) { return float(v * scale); }
int L(double px, double scale) { return int(std::lround(px / scale)); }
// S(u) <= px means u * scale + 0.5 < px + 1 for the rounding S does, so the
// unit is the largest integer below (px + 0.5) / scale.
int unitAt(int px, double scale) { return int(std::ceil((px + 0.5) / scale)) - 1; }

pxrect pxRect(double x, double y, double w, double h, double scale) {
    return {S(x, scale), S(y, scale), S(x + w, scale), S(y + h, scale)};
}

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

// ================================================================ light theme

namespace {

struct lightRow {
    uint32_t dark, shape, text;
};

// Every dark colour a painter draws with, hover shades included. In the
// light theme a hovered accent darkens where the dark theme lightens it.
const lightRow lightTable[] = {
    {colBg, 0xF5F6F8, 0xF5F6F8},
    {colBand, 0xE8EBEF, 0xE8EBEF},
    {colSurface, 0xFFFFFF, 0xFFFFFF},
    {lighter(colSurface), 0xEEF0F3, 0xEEF0F3},
    {colTooltip, 0xE3E7EC, 0xE3E7EC},
    {colSep, 0xD5DAE0, 0xD5DAE0},
    {colTrack, 0xD9DEE4, 0xD9DEE4},
    {colGrid, 0xDCE1E6, 0xDCE1E6},
    {colCross, 0x9AA3AD, 0x9AA3AD},
    {colText, 0xFFFFFF, 0x1F2328},  // knobs stay white; text turns dark
    {colDim, 0x6B737C, 0x4F5760},
    {colMuted, 0x8C949D, 0x5C636C},
    {colAccent, 0xA04527, 0xA04527},
    {lighter(colAccent), 0x8A3A1F, 0x8A3A1F},
    {colHover, 0xDDE1E6, 0xDDE1E6},
    {colClose, 0xC42B1C, 0xC42B1C},
    {colGreen, 0x1F883D, 0x1A7F37},  // a switch that is on stands out at 3 : 1, its white knob too
    {colAmber, 0xD4A72C, 0x8A5A00},
    {colRed, 0xE5534B, 0xC0202B},
    {colSession, 0x0A5FC2, 0x0A5FC2},
    {lighter(colSession), 0x3D82D6, 0x3D82D6},
    {colWeek, 0xA8431A, 0xA8431A},
    {colExtra, 0x137552, 0x137552},
};

double luminance(uint32_t c) {
    double sum = 0;
    const double weight[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double v = ((c >> (16 - 8 * i)) & 0xFF) / 255.0;
        sum += weight[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double x = double((a >> shift) & 0xFF), y = double((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(x + (y - x) * t)) << shift;
    }
    return out;
}

}  // namespace

uint32_t lightColor(uint32_t c, bool isText) {
    for (const lightRow& r : lightTable)
        if (r.dark == c) return isText ? r.text : r.shape;
    return c;
}

double contrastRatio(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t readableOn(uint32_t text, uint32_t under) {
    if (contrastRatio(text, under) >= minContrast) return text;
    const uint32_t toward = contrastRatio(0, under) >= contrastRatio(0xFFFFFF, under) ? 0 : 0xFFFFFF;
    for (int step = 1; step < 20; ++step) {
        const uint32_t c = mix(text, toward, step / 20.0);
        if (contrastRatio(c, under) >= minContrast) return c;
    }
    return toward;
}

// ================================================================ appending

const drawCmd* canvas::shapeUnder(const drawCmd& c) const {
    // The shape under the mark's centre is the last one drawn there.
    const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    for (auto d = cmds.rbegin(); d != cmds.rend(); ++d)
        if (isShape(d->kind) && cx >= d->x && cx < d->x + d->w && cy >= d->y && cy < d->y + d->h) return &*d;
    return nullptr;
}

void canvas::add(drawCmd c) {
    if (sys) {
        c.color = hcColor(*sys, c.color, c.kind == op::text);
        if (isMark(c.kind))
            if (const drawCmd* d = shapeUnder(c)) {
                if (d->color == sys->highlight) c.color = sys->highlightText;
                if (d->color == sys->grayText) c.color = sys->window;
            }
    } else if (light) {
        const bool knob = c.kind != op::text && c.color == colText;
        c.color = lightColor(c.color, c.kind == op::text);
        if (c.kind == op::text) c.color = readableOn(c.color, groundAt(c.x + c.w / 2, c.y + c.h / 2));
        if (knob && contrastRatio(c.color, groundAt(c.x + c.w / 2, c.y + c.h / 2)) < minUiContrast)
            c.color = lightColor(colText, true);
    }
    cmds.push_back(std::move(c));
}

uint32_t canvas::groundAt(float x, float y) const {
    drawCmd at;
    at.x = x, at.y = y;
    if (const drawCmd* d = shapeUnder(at)) return d->color;
    return sys ? sys->window : light ? lightColor(colBg, false) : colBg;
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

void canvas::pill(int x, int y, int w, int h, std::string_view label, uint32_t color, bool hover) {
    control(x, y, w, h, h / 2, hover ? lighter(color) : color);
    line(x, y, w, h, label, ui(true, 9), colText, align::center);
}

void canvas::control(int x, int y, int w, int h, int r, uint32_t fill, bool usable) {
    const bool faint = light && !sys && usable && w > 2 && h > 2 &&
                       contrastRatio(lightColor(fill, false), groundAt(x + w / 2.f, y + h / 2.f)) < minUiContrast;
    if (!faint) return round(x, y, w, h, r, fill);
    round(x, y, w, h, r, lightEdge);  // no dark colour maps to it, so it stays as it is
    round(x + 1, y + 1, w - 2, h - 2, std::max(0, r - 1), fill);
}

uint32_t canvas::ringOn(uint32_t ground) const {
    if (!sys) return light ? lightRing : colRing;
    // A theme's own pairs: what stands out from highlight and from grayText
    // where the ring crosses them (a hovered neighbour, a separator line).
    if (ground == sys->highlight) return sys->highlightText;
    if (ground == sys->grayText) return sys->window;
    return sys->windowText;
}

void canvas::ring(int x, int y, int w, int h) {
    constexpr int t = 2;
    const area sides[] = {{x, y, w, t}, {x, y + h - t, w, t}, {x, y + t, t, h - 2 * t}, {x + w - t, y + t, t, h - 2 * t}};
    // Under high contrast the colour follows what the ring crosses: the
    // shapes drawn so far that reach into its box, topmost last.
    std::vector<drawCmd> near;
    if (sys)
        for (const drawCmd& d : cmds)
            if (isShape(d.kind) && d.x < x + w && d.x + d.w > x && d.y < y + h && d.y + d.h > y) near.push_back(d);
    auto groundNear = [&](float px, float py) {
        for (auto d = near.rbegin(); d != near.rend(); ++d)
            if (px >= d->x && px < d->x + d->w && py >= d->y && py < d->y + d->h) return d->color;
        return sys->window;
    };
    for (const area& side : sides) {
        // Unit by unit along the side, appended in runs of one colour. Its
        // colour is its own role, so it is not mapped as a palette colour.
        const bool across = side.w >= side.h;
        const int n = across ? side.w : side.h;
        std::vector<uint32_t> unit(size_t(std::max(n, 0)), ringOn(0));  // without sys one colour all along
        if (sys)
            for (int k = 0; k < n; ++k)
                unit[size_t(k)] = ringOn(across ? groundNear(side.x + k + 0.5f, side.y + t / 2.f)
                                                : groundNear(side.x + t / 2.f, side.y + k + 0.5f));
        for (int from = 0, k = 1; from < n; ++k) {
            const uint32_t colour = unit[size_t(from)];
            if (k < n && unit[size_t(k)] == colour) continue;
            drawCmd c;
            c.kind = op::rect;
            c.x = float(across ? side.x + from : side.x), c.y = float(across ? side.y : side.y + from);
            c.w = float(across ? k - from : t), c.h = float(across ? t : k - from);
            c.color = colour;
            cmds.push_back(std::move(c));
            from = k;
        }
    }
}

void canvas::chartGlyph(int x, int y, uint32_t color) {
    // All three columns end at y + 12, their common baseline.
    round(x, y + 6, 3, 6, 1, color);
    round(x + 5, y + 2, 3, 10, 1, color);
    round(x + 10, y + 4, 3, 8, 1, color);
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
