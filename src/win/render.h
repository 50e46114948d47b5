// The Windows renderer: replays a canvas's draw list with GDI (rectangles,
// text, icons) and the GDI+ flat interface (rounded shapes, circles, the pin,
// chart lines), the double-buffered paint every window uses, the font cache
// and the DPI set-up: the process is per-monitor DPI aware, so every window
// paints at its own DPI, which its popup record keeps.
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

// Per-monitor DPI awareness (v2 where the system has it, else the older
// forms down to system awareness), then GDI+.
void initDPI();
// The system DPI (the primary monitor's at logon): where no window is yet.
int systemDpi();
// A window's DPI; the system DPI where the system cannot tell.
int windowDpi(HWND hwnd);
// GetSystemMetrics for a DPI (icon sizes); the system DPI's where the
// system has no per-DPI form.
int metricForDpi(int index, int dpi);
// Starts GDI+ once; later calls do nothing. It is never shut down.
void gdiplusStart();

// ================================================================ fonts and text

// The cached GDI font of a key at a DPI, created on first use and kept until
// the process ends (the cache owns every font; nothing else deletes them).
// A window moved to a monitor of another scale gets fonts of their own.
HFONT fontHandle(const fontKey& k, int dpi);
// The cache behind it, with the maker passed in: a font that could not be
// made is not kept (the next use tries again) and the stock GUI font, which
// nobody deletes, stands in for it meanwhile.
using fontAt = std::pair<fontKey, int>;  // key and DPI
using fontMaker = HFONT (*)(const fontKey&, int dpi);
HFONT cachedFont(std::map<fontAt, HFONT>& cache, const fontKey& k, int dpi, fontMaker make);
// The fonts the cache holds for a DPI, for tests.
std::vector<std::pair<fontKey, HFONT>> fontsAt(int dpi);

// A canvas measure on a device context: one line, "&" literal, in whole layout
// units of the DPI.
measureFn dcMeasure(HDC dc, int dpi);

// ================================================================ high contrast

// The system colours a high-contrast theme paints with (GetSysColor).
sysColors systemColors();
// Those colours while a high-contrast theme is on (SPI_GETHIGHCONTRAST),
// nothing otherwise: what every paint sets on its canvas.
std::optional<sysColors> highContrastNow();

// ================================================================ drawing

// Executes the commands in order on the device context, at the DPI.
void render(HDC dc, const canvas& c, int dpi);

// The paint function gets a canvas measuring on the paint's memory context and
// the client size in layout units; it must paint the whole area.
using paintFn = std::function<void(canvas& c, int w, int h)>;

// Handles one WM_PAINT of a window at the DPI: paints off screen and copies
// the result in one BitBlt.
void paintWindow(HWND hwnd, const paintFn& paint, int dpi);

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
image renderImage(int w, int h, const paintFn& paint, int dpi = 96);
