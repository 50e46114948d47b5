// The portable canvas. Painters append draw commands in layout units
// (device-independent pixels); the Windows renderer (src/win/render.h) replays
// the list in order with GDI and GDI+. Composite primitives (bar, pill,
// chartGlyph, line, colBar, tooltip, control, ring) expand here into simple
// commands, so native tests see exactly what will be drawn.
//
// Every coordinate in a draw command, polyline points and pen width
// included, is in layout units; only the renderer multiplies by the scale of
// the window it paints.
//
// Sections: units and colours · palette · high contrast · light theme · fonts · draw commands · canvas
#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ================================================================ units and colours

// Device pixels per layout unit of one window: its DPI / 96; a DPI below 96
// keeps 1. Each window has its own (monitors may differ in scale), so the
// renderer, the mouse conversion and the window sizes take the scale of the
// window they serve, never a process-wide one.
double scaleOf(int dpi);

int S(double v, double scale);    // layout -> device pixels, nearest integer, halves away from zero
float Sf(double v, double scale); // layout -> device pixels for GDI+, unrounded
int L(double px, double scale);   // device pixels -> layout units, nearest integer, halves away from zero
// The layout unit that holds device pixel px as S draws it: S(u) <= px <
// S(u + 1). Mouse positions convert with this, not with L: at 1.25 or 2 times
// L gives the pixel beside an area's drawn edge to the area, or an area's
// last drawn pixel to its neighbour.
int unitAt(int px, double scale);

// A rectangle in device pixels. Layout rectangles convert edge by edge, not by
// width and height, so neighbouring shapes meet without gaps at any scale.
struct pxrect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const pxrect&) const = default;
};
pxrect pxRect(double x, double y, double w, double h, double scale);

// A rectangle in layout units, as painters and hit tests share it.
struct area {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Colours are 0xRRGGBB everywhere; these convert at the Windows boundary.
constexpr uint32_t cref(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr uint32_t argb(uint32_t c) { return 0xFF000000u | (c & 0xFFFFFF); }
uint32_t lighter(uint32_t c);  // each byte b -> b + (255 - b) / 6: hover shades

// ================================================================ palette

constexpr uint32_t colBg = 0x17191C;       // window background
constexpr uint32_t colBand = 0x101214;     // title bar band; generated icon background
constexpr uint32_t colAccent = 0xD97757;   // headings, title line, selection, primary button
constexpr uint32_t colText = 0xF2F3F5;     // main text, knobs, button labels
constexpr uint32_t colDim = 0x9AA1A9;      // secondary text, close glyph, neutral status
constexpr uint32_t colMuted = 0x6E747C;    // notes, footers, disabled fields
constexpr uint32_t colSurface = 0x23262B;  // cards, fields, secondary buttons
constexpr uint32_t colHover = 0x2F343A;    // hovered button or choice
constexpr uint32_t colTrack = 0x353A41;    // bar track; switch off
constexpr uint32_t colSep = 0x2A2E33;      // separator lines
constexpr uint32_t colGreen = 0x3FB950;    // low level, switch on, current version
constexpr uint32_t colAmber = 0xE3B341;    // middle level, release check failed
constexpr uint32_t colRed = 0xF85149;      // high level
constexpr uint32_t colClose = 0xC42B1C;    // hovered close button
constexpr uint32_t colRing = 0xF2F3F5;     // the focus ring (canvas::ring): the main text's white
constexpr uint32_t colTooltip = 0x0E1012;  // chart tooltip box
// The statistics charts.
constexpr uint32_t colSession = 0x3987E5;  // session line, bars
constexpr uint32_t colWeek = 0xD95926;
constexpr uint32_t colExtra = 0x199E70;
constexpr uint32_t colGrid = 0x30343A;     // grid lines and tick marks
constexpr uint32_t colCross = 0x4A5058;    // hover crosshair

// The colour of a usage percentage: red from 80, amber from 50, else green.
// The taskbar progress state uses the same thresholds.
uint32_t levelColor(double pct);

// ================================================================ high contrast

// The system colours of a high-contrast theme (0xRRGGBB), read by the
// Windows layer with GetSysColor while SPI_GETHIGHCONTRAST is on.
struct sysColors {
    uint32_t window = 0, windowText = 0, highlight = 0, highlightText = 0, hotLight = 0, grayText = 0;
    bool operator==(const sysColors&) const = default;
};

// The colour a command gets under a high-contrast theme. Painters keep
// drawing with the palette; the canvas maps each colour as a command is
// appended, so every painter is covered and tests see the result:
//
//   shapes (rect, round, circle, polyline, pin)
//     background, band, surface, tooltip box  -> window
//     separator, track, grid, crosshair       -> grayText
//     accent, hover, hovered close, level
//     colours, session series and bars        -> highlight
//     weekly series, a hovered bar            -> hotLight
//     main text (knobs), extra series         -> windowText
//   text
//     main and secondary text                 -> windowText
//     muted text (notes, footers, status)     -> grayText
//     accent, warning and level colours
//     (headings, the update notice, links)    -> hotLight
//   text, knobs and glyphs drawn on a shape take the colour that stands
//   out from it: on highlight (the selected choice or tab, the primary
//   button, a switch that is on, a hovered button) -> highlightText; on
//   grayText (a switch that is off, a hovered range) -> window
//   the focus ring (canvas::ring)             -> windowText, and where it
//                                                crosses a highlight or
//                                                grayText shape as marks do
//
// A colour outside the palette maps to windowText (text) or highlight (shapes).
uint32_t hcColor(const sysColors& s, uint32_t c, bool isText);

// ================================================================ light theme

// The palette in the light theme, by the same roles: painters keep drawing
// with the dark palette's constants and the canvas maps each colour as a
// command is appended, as it does for high contrast (which wins over both).
// A shape takes the role's light fill, a text the role's light ink; a text
// that would then stand at less than 4.5 : 1 against the shape under it
// (or the window background) is darkened, or lightened on a dark fill,
// until it reaches that, so level colours stay their hue and stay legible.
// Shapes in the main text colour (a switch's knob, the caret, a lit glyph)
// stay white where white stands out at 3 : 1 from the shape under them (a
// switch that is on) and take the text's ink elsewhere (a switch that is
// off, a field). Colours outside the palette keep their value.
uint32_t lightColor(uint32_t c, bool isText);

// The contrast ratio of two colours as WCAG defines it, from 1 to 21.
double contrastRatio(uint32_t a, uint32_t b);
constexpr double minContrast = 4.5;
// What WCAG asks of the parts that show a control and its state (its
// outline, a switch's track and knob, the caret) and of the focus ring.
constexpr double minUiContrast = 3.0;
// The light theme's outline of a control whose own fill would not stand
// out from what it lies on (white fields and choices, a switch that is
// off); no dark colour maps to it.
constexpr uint32_t lightEdge = 0x7D848C;
// The focus ring of the light theme: black, which stands out from every
// light surface and from the red and the accent it may lie beside.
constexpr uint32_t lightRing = 0x000000;
// text itself when it reaches minContrast on under, else the colour nearest
// to it on the way to black (or white, whichever stands out more from under)
// that does.
uint32_t readableOn(uint32_t text, uint32_t under);

// ================================================================ fonts

// A font by what identifies it in the renderer's cache: sizes that differ
// below a tenth of a point share one font.
struct fontKey {
    int size10 = 90;  // point size * 10, truncated
    bool bold = false;
    std::string face = "Segoe UI";
    auto operator<=>(const fontKey&) const = default;
};

fontKey font(bool bold, std::string_view face, double size);
fontKey ui(bool bold, double size);  // face "Segoe UI"

// DrawText flags in use (the renderer always adds DT_NOPREFIX).
constexpr unsigned dtLine = 0x8024;        // one line, left, vertically centred, ellipsis
constexpr unsigned dtLineCenter = 0x8025;  // the same, centred
constexpr unsigned dtLineRight = 0x8026;   // the same, right-aligned
constexpr unsigned dtLineClip = 0x24;      // one line, left, vertically centred, cut at the box's edge
constexpr unsigned dtWrap = 0x10;          // wrapped paragraph from the top left
constexpr unsigned dtWrapCenter = 0x11;    // wrapped and centred

enum class align { left, center, right };

// Width of a text in one line, in layout units (the renderer measures with
// DrawText; tests use fixedMeasure).
using measureFn = std::function<int(std::string_view text, const fontKey& f)>;

// Test measure: every UTF-8 code point is size10 / 10 * 0.6 layout units wide;
// the sum is rounded to the nearest integer, halves away from zero.
int fixedMeasure(std::string_view text, const fontKey& f);

// ================================================================ draw commands

enum class op {
    rect,      // x, y, w, h, color: GDI FillRect, edges converted with S
    round,     // x, y, w, h, r, color: GDI+ rounded rectangle (Sf)
    circle,    // x, y, w (= h = diameter), color: GDI+ ellipse (Sf)
    text,      // x, y, w, h, text, font, color, flags: DrawTextW | DT_NOPREFIX
    pin,       // x, y, color: push-pin glyph in a 14 x 16 box
    icon,      // icon, x, y, w (= h = size): DrawIconEx
    polyline,  // pts (at least two), w = pen width, color: GDI+ lines, round joins and caps (Sf)
};

struct pointf {
    float x = 0, y = 0;
    bool operator==(const pointf&) const = default;
};

struct drawCmd {
    op kind = op::rect;
    float x = 0, y = 0, w = 0, h = 0;  // layout units
    float r = 0;                       // corner radius (round)
    uint32_t color = 0;                // 0xRRGGBB, opaque
    std::string text;                  // UTF-8
    fontKey font;
    unsigned flags = 0;                // DrawText flags (text)
    std::vector<pointf> pts;           // polyline, layout units
    uintptr_t icon = 0;                // HICON, opaque here; 0 = none
    bool operator==(const drawCmd&) const = default;
};

// ================================================================ canvas

// One paint: the commands in drawing order and the text measure of the target.
struct canvas {
    std::vector<drawCmd> cmds;
    measureFn measure = fixedMeasure;
    // Set while a high-contrast theme is on: colours map as the table under
    // "high contrast" says. Empty: the palette as drawn.
    std::optional<sysColors> sys;
    // The light theme's colours (lightColor); ignored while sys is set.
    bool light = false;

    void rect(int x, int y, int w, int h, uint32_t color);
    void round(int x, int y, int w, int h, int r, uint32_t color);  // nothing when w or h < 1
    void circle(int x, int y, int d, uint32_t color);
    void text(int x, int y, int w, int h, std::string_view s, const fontKey& f, uint32_t color, unsigned flags);
    void line(int x, int y, int w, int h, std::string_view s, const fontKey& f, uint32_t color,
              align a = align::left);
    int textWidth(std::string_view s, const fontKey& f) const;
    void bar(int x, int y, int w, int h, uint32_t color, double pct);
    void pill(int x, int y, int w, int h, std::string_view label, uint32_t color, bool hover);
    // The surface of a control (a field, a choice, a button, a switch's
    // track): round(x, y, w, h, r, fill). In the light theme a usable
    // control whose fill would stand at less than minUiContrast from what
    // it lies on is outlined 1 unit wide in lightEdge; a disabled one never
    // is, so the outline tells the two apart as their labels do.
    void control(int x, int y, int w, int h, int r, uint32_t fill, bool usable = true);
    // The focus ring around x, y, w, h: a frame of 2 units inside it (four
    // rectangles: top, bottom, left, right) in the ring colour of the
    // palette on show (colRing, lightRing), a role of its own whatever the
    // colour of the text. Under a high-contrast theme it is windowText, and
    // where it crosses a highlight or grayText shape it takes the colour
    // that stands out from that, as marks on those shapes do, in pieces.
    void ring(int x, int y, int w, int h);
    void pin(int x, int y, uint32_t color);
    void icon(uintptr_t handle, int x, int y, int size);  // nothing without a handle
    void chartGlyph(int x, int y, uint32_t color);

    // Charts. A polyline of fewer than two points draws nothing.
    void polyline(std::vector<pointf> pts, uint32_t color, float width);
    // A column from top to bottom with rounded top and square bottom.
    void colBar(int x, int top, int w, int bottom, uint32_t color);
    // A box of text lines beside the anchor (x, y), kept between minX and maxX
    // and between the rows minY and maxY, by default the statistics chart
    // panel's 168…436. With colours (one per line, 0 = none) the lines after
    // the first get a swatch; empty = no swatches.
    void tooltip(int x, int y, std::span<const std::string> lines, std::span<const uint32_t> colours, int minX,
                 int maxX, int minY = 168, int maxY = 436);

private:
    // Appends a command, its colour mapped while sys or light is set.
    void add(drawCmd c);
    // The colour of the shape under (x, y) as drawn so far: the last shape
    // there, else the window background of the palette on show.
    uint32_t groundAt(float x, float y) const;
    // The focus ring's colour where it lies over that colour.
    uint32_t ringOn(uint32_t ground) const;
    // The shape a command's centre lies on: the last one drawn there, if any.
    const drawCmd* shapeUnder(const drawCmd& c) const;
};
