// The Windows renderer: replays a canvas's draw list with GDI (rectangles,
// text, icons) and the GDI+ flat interface (rounded shapes, circles, the pin,
// chart lines), the double-buffered paint every window uses, the font cache
// and the DPI set-up at start-up.
//
// Everything here runs on the window thread; the font cache has no lock.
#pragma once
#include <windows.h>
#include <objidl.h>  // PROPID, which the lean windows.h leaves out
#include <gdiplus.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "canvas.h"

// ================================================================ start-up

// System DPI awareness, dpiScale = system DPI / 96 (at least 1), then GDI+.
void initDPI();
// Starts GDI+ once; later calls do nothing. It is never shut down.
void gdiplusStart();

// ================================================================ fonts and text

// The cached GDI font of a key, created on first use and kept until the
// process ends (the cache owns every font; nothing else deletes them).
HFONT fontHandle(const fontKey& k);
// The cache behind it, with the maker passed in: a font that could not be
// made is not kept (the next use tries again) and the stock GUI font, which
// nobody deletes, stands in for it meanwhile.
using fontMaker = HFONT (*)(const fontKey&);
HFONT cachedFont(std::map<fontKey, HFONT>& cache, const fontKey& k, fontMaker make);

// A canvas measure on a device context: one line, "&" literal, in layout units.
measureFn dcMeasure(HDC dc);

// ================================================================ high contrast

// The system colours a high-contrast theme paints with (GetSysColor).
sysColors systemColors();
// Those colours while a high-contrast theme is on (SPI_GETHIGHCONTRAST),
// nothing otherwise: what every paint sets on its canvas.
std::optional<sysColors> highContrastNow();

// ================================================================ drawing

// Executes the commands in order on the device context.
void render(HDC dc, const canvas& c);

// The paint function gets a canvas measuring on the paint's memory context and
// the client size in layout units; it must paint the whole area.
using paintFn = std::function<void(canvas& c, int w, int h)>;

// Handles one WM_PAINT: paints off screen and copies the result in one BitBlt.
void paintWindow(HWND hwnd, const paintFn& paint);

// GDI+ helpers, also used by the generated window icon. gpOn returns an
// anti-aliased graphics object that the caller deletes; gpRound takes device
// pixels.
Gdiplus::GpGraphics* gpOn(HDC dc);
void gpRound(Gdiplus::GpGraphics* g, Gdiplus::ARGB color, float x, float y, float w, float h, float r);

// ================================================================ tests

// Pixels of an off-screen rendering, row by row from the top, as 0xRRGGBB.
struct image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// Paints into a 32-bit DIB of w by h device pixels, the way paintWindow does.
image renderImage(int w, int h, const paintFn& paint);
