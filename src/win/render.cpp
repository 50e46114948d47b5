// The Windows renderer: GDI and GDI+ execution of draw lists, the
// double-buffered paint, fonts and DPI set-up.
#include "render.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "dllload.h"
#include "theme.h"
#include "winstr.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// ================================================================ start-up

void gdiplusStart() {
    // Set before the start itself, so later calls return at once. Both initDPI and renderImage
    // call this, which lets an image be rendered without the DPI set-up having run.
    static bool started = false;
    if (started) return;
    started = true;
    GdiplusStartupInput in;  // version 1, no debug callback, background thread on
    ULONG_PTR token = 0;
    GdiplusStartup(&token, &in, nullptr);
}

namespace {

// DPI functions of newer systems, looked up once: the program also starts
// where user32 lacks them, and then keeps the system DPI.
template <typename F>
F user32Proc(const char* name) {
    return systemFunction<F>(L"user32.dll", name);
}

}  // namespace

void initDPI() {
    // Per-monitor v2 (Windows 10 1703) scales the non-client parts and sends
    // WM_DPICHANGED with a suggested rectangle; the first per-monitor form
    // (1607) sends it too. Below that, shcore's per-monitor switch (8.1),
    // then system awareness. The manifest asks for the same, so on Windows
    // 10 and 11 the process is per-monitor aware already and nothing is
    // asked: each call would be refused, and the next fallback would load
    // shcore at every start. The calls cover a start without the manifest's
    // setting; the first one accepted wins.
    using ctxFn = BOOL(WINAPI*)(HANDLE);
    using awareFn = BOOL(WINAPI*)();
    using shcoreFn = HRESULT(WINAPI*)(int);
    using currentFn = HANDLE(WINAPI*)();
    using kindFn = int(WINAPI*)(HANDLE);
    const auto current = user32Proc<currentFn>("GetThreadDpiAwarenessContext");
    const auto kind = user32Proc<kindFn>("GetAwarenessFromDpiAwarenessContext");
    bool done = current && kind && kind(current()) == 2;  // DPI_AWARENESS_PER_MONITOR_AWARE, v1 or v2
    if (auto f = user32Proc<ctxFn>("SetProcessDpiAwarenessContext"))
        for (intptr_t ctx : {-4, -3})  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE(_V2)
            if (!done) done = f(reinterpret_cast<HANDLE>(ctx));
    if (!done)
        if (auto f = systemFunction<shcoreFn>(L"shcore.dll", "SetProcessDpiAwareness"))
            done = SUCCEEDED(f(2));  // PROCESS_PER_MONITOR_DPI_AWARE
    if (!done)
        if (auto g = user32Proc<awareFn>("SetProcessDPIAware")) g();
    gdiplusStart();
}

int systemDpi() {
    static const auto forSystem = user32Proc<UINT(WINAPI*)()>("GetDpiForSystem");
    if (forSystem) return int(forSystem());
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int windowDpi(HWND hwnd) {
    static const auto forWindow = user32Proc<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    // GetDpiForWindow returns 0 for an invalid handle. That, a null hwnd and a missing function
    // all end at the system DPI, so callers never get 0 from this branch.
    const int dpi = forWindow && hwnd ? int(forWindow(hwnd)) : 0;
    return dpi > 0 ? dpi : systemDpi();
}

int metricForDpi(int index, int dpi) {
    static const auto forDpi = user32Proc<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    // The fallback ignores dpi and answers for the system DPI.
    return forDpi ? forDpi(index, UINT(dpi)) : GetSystemMetrics(index);
}

// ================================================================ fonts and text

HFONT cachedFont(std::map<fontAt, HFONT>& cache, const fontKey& k, int dpi, fontMaker make) {
    // The DPI is part of the key, so windows on monitors of different scale each find their own
    // size. The handles belong to the cache and are shared: a caller must not delete one.
    auto it = cache.find({k, dpi});
    if (it != cache.end()) return it->second;
    HFONT f = make(k, dpi);
    // Kept only when made, so that a passing shortage of GDI objects does
    // not leave the key without a font until the program ends.
    if (!f) return HFONT(GetStockObject(DEFAULT_GUI_FONT));
    cache.emplace(fontAt{k, dpi}, f);
    return f;
}

namespace {

HFONT makeFont(const fontKey& k, int dpi) {
    // size10 is in tenths of a point, at 72 points to 96 layout pixels: 90 is 9 pt, which gives 12
    // px at scale 1 and 18 px at scale 1.5. The minus sign below asks for that character height
    // rather than the cell height, which would include internal leading.
    int px = int(std::lround(96.0 * (k.size10 / 10.0) * scaleOf(dpi) / 72.0));
    return CreateFontW(-px, 0, 0, 0, k.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                       CLEARTYPE_QUALITY, 0, u16(k.face).c_str());
}

std::map<fontAt, HFONT> fontCache;

}  // namespace

HFONT fontHandle(const fontKey& k, int dpi) { return cachedFont(fontCache, k, dpi, makeFont); }

std::vector<std::pair<fontKey, HFONT>> fontsAt(int dpi) {
    std::vector<std::pair<fontKey, HFONT>> out;
    for (const auto& [at, f] : fontCache)
        if (at.second == dpi) out.emplace_back(at.first, f);
    return out;
}

measureFn dcMeasure(HDC dc, int dpi) {
    return [dc, dpi](std::string_view s, const fontKey& f) {
        if (s.find('\0') != std::string_view::npos) return 0;
        std::wstring w = u16(s);
        SelectObject(dc, fontHandle(f, dpi));
        RECT rc{0, 0, 0, 0};
        DrawTextW(dc, w.data(), int(w.size()), &rc, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        // Rounded up: a box as wide as the measure holds the text at any
        // scale, where the nearest unit may lose a pixel and cut the text.
        return int(std::ceil(rc.right / scaleOf(dpi)));
    };
}

// ================================================================ GDI+ shapes

GpGraphics* gpOn(HDC dc) {
    // The caller deletes the graphics object, and does so before plain GDI draws on the same dc
    // again.
    GpGraphics* g = nullptr;
    GdipCreateFromHDC(dc, &g);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    return g;
}

// The arcs run clockwise from the top left, and GDI+ joins them with straight edges. A box 40 wide
// and 10 high with radius 20 gets d = min(40, 10, 40) = 10, so its ends are half circles of radius
// 5.
void gpRound(GpGraphics* g, ARGB color, float x, float y, float w, float h, float r) {
    // Arcs never exceed the box: a large radius gives semicircular ends.
    float d = std::min(std::min(2 * r, h), w);
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    if (d > 0) {
        GdipAddPathArc(path, x, y, d, d, 180, 90);
        GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
        GdipAddPathArc(path, x + w - d, y + h - d, d, d, 0, 90);
        GdipAddPathArc(path, x, y + h - d, d, d, 90, 90);
        GdipClosePathFigure(path);
    } else {
        GdipAddPathRectangle(path, x, y, w, h);  // radius 0: zero-sized arcs would draw nothing
    }
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(color, &brush);
    GdipFillPath(g, brush, path);
    GdipDeleteBrush(brush);
    GdipDeletePath(path);
}

// ================================================================ commands

namespace {

// Where the commands go: the device context and the DPI of the window.
struct target {
    HDC dc;
    int dpi;
    double k;  // scaleOf(dpi)
};

void drawRect(const target& t, const drawCmd& c) {
    pxrect p = pxRect(c.x, c.y, c.w, c.h, t.k);
    RECT rc{p.left, p.top, p.right, p.bottom};
    HBRUSH b = CreateSolidBrush(cref(c.color));
    FillRect(t.dc, &rc, b);
    DeleteObject(b);
}

void drawRound(const target& t, const drawCmd& c) {
    // Tested in layout units, before scaling, so the same boxes are left out at every DPI.
    if (c.w < 1 || c.h < 1) return;
    GpGraphics* g = gpOn(t.dc);
    gpRound(g, argb(c.color), Sf(c.x, t.k), Sf(c.y, t.k), Sf(c.w, t.k), Sf(c.h, t.k), Sf(c.r, t.k));
    GdipDeleteGraphics(g);
}

// x and y are the corner of the bounding box, not the centre. The width serves as the diameter
// both ways and c.h is not read.
void drawCircle(const target& t, const drawCmd& c) {
    GpGraphics* g = gpOn(t.dc);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(argb(c.color), &brush);
    GdipFillEllipse(g, brush, Sf(c.x, t.k), Sf(c.y, t.k), Sf(c.w, t.k), Sf(c.w, t.k));
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(g);
}

void drawText(const target& t, const drawCmd& c) {
    if (c.text.find('\0') != std::string::npos) return;
    pxrect p = pxRect(c.x, c.y, c.w, c.h, t.k);
    RECT rc{p.left, p.top, p.right, p.bottom};
    SelectObject(t.dc, fontHandle(c.font, t.dpi));
    SetTextColor(t.dc, cref(c.color));
    std::wstring w = u16(c.text);
    DrawTextW(t.dc, w.data(), int(w.size()), &rc, c.flags | DT_NOPREFIX);
}

// Drawn on a grid of layout units, with the parts meeting or overlapping so that no gap shows: cap
// 0 to 3 down, body 2 to 8, plate 7.5 to 10, needle 10 to 16.
void drawPin(const target& t, const drawCmd& c) {
    GpGraphics* g = gpOn(t.dc);
    ARGB col = argb(c.color);
    double x = c.x, y = c.y, k = t.k;
    float s = float(k);
    gpRound(g, col, Sf(x + 3, k), Sf(y, k), 8 * s, 3 * s, 1.5f * s);           // cap
    gpRound(g, col, Sf(x + 4.5, k), Sf(y + 2, k), 5 * s, 6 * s, 1 * s);        // body
    gpRound(g, col, Sf(x + 1, k), Sf(y + 7.5, k), 12 * s, 2.5f * s, 1.2f * s); // plate
    GpPen* pen = nullptr;                                                // needle
    GdipCreatePen1(col, 1.6f * s, UnitPixel, &pen);
    GdipSetPenEndCap(pen, LineCapRound);
    GdipDrawLine(g, pen, Sf(x + 7, k), Sf(y + 10, k), Sf(x + 7, k), Sf(y + 16, k));
    GdipDeletePen(pen);
    GdipDeleteGraphics(g);
}

void drawPolyline(const target& t, const drawCmd& c) {
    // A single point makes no line.
    if (c.pts.size() < 2) return;
    std::vector<GpPointF> px;
    px.reserve(c.pts.size());
    for (const pointf& p : c.pts) px.push_back({Sf(p.x, t.k), Sf(p.y, t.k)});
    GpGraphics* g = gpOn(t.dc);
    GpPen* pen = nullptr;
    GdipCreatePen1(argb(c.color), Sf(c.w, t.k), UnitPixel, &pen);
    // Round joins keep sharp turns from growing the long spikes of mitred corners.
    GdipSetPenLineJoin(pen, LineJoinRound);
    GdipSetPenStartCap(pen, LineCapRound);
    GdipSetPenEndCap(pen, LineCapRound);
    GdipDrawLines(g, pen, px.data(), INT(px.size()));
    GdipDeletePen(pen);
    GdipDeleteGraphics(g);
}

void drawIcon(const target& t, const drawCmd& c) {
    if (!c.icon) return;
    DrawIconEx(t.dc, S(c.x, t.k), S(c.y, t.k), reinterpret_cast<HICON>(c.icon), S(c.w, t.k), S(c.w, t.k), 0, nullptr,
               DI_NORMAL);
}

}  // namespace

// Commands run in list order, so later ones cover earlier ones. A kind without a case here draws
// nothing.
void render(HDC dc, const canvas& cv, int dpi) {
    const target t{dc, dpi, scaleOf(dpi)};
    for (const drawCmd& c : cv.cmds) {
        switch (c.kind) {
        case op::rect: drawRect(t, c); break;
        case op::round: drawRound(t, c); break;
        case op::circle: drawCircle(t, c); break;
        case op::text: drawText(t, c); break;
        case op::pin: drawPin(t, c); break;
        case op::icon: drawIcon(t, c); break;
        case op::polyline: drawPolyline(t, c); break;
        }
    }
}

// ================================================================ high contrast

sysColors systemColors() {
    // Swapping red and blue is its own inverse, so the cref that makes a COLORREF for drawing also
    // reads one back: 0x00D77800 becomes 0x0078D7.
    auto sys = [](int index) { return cref(GetSysColor(index)); };  // COLORREF is 0x00BBGGRR
    return {sys(COLOR_WINDOW),        sys(COLOR_WINDOWTEXT), sys(COLOR_HIGHLIGHT),
            sys(COLOR_HIGHLIGHTTEXT), sys(COLOR_HOTLIGHT),   sys(COLOR_GRAYTEXT)};
}

std::optional<sysColors> highContrastNow() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    // A failed query counts as high contrast being off. The setting is read afresh for each paint,
    // so a theme change needs only a repaint.
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) || !(hc.dwFlags & HCF_HIGHCONTRASTON))
        return std::nullopt;
    return systemColors();
}

// ================================================================ paint

namespace {

// The canvas of a paint into mem at a DPI: text measured there, the theme's colours.
canvas paintCanvas(HDC mem, int dpi) {
    canvas c;
    c.measure = dcMeasure(mem, dpi);
    c.sys = highContrastNow();
    c.light = lightTheme;
    return c;
}

}  // namespace

void paintWindow(HWND hwnd, const paintFn& paint, int dpi) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HDC mem = CreateCompatibleDC(dc);
    // Made from dc, not mem: a new memory DC holds a monochrome bitmap, and one compatible with it
    // would have no colours.
    HBITMAP bmp = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    SetBkMode(mem, TRANSPARENT);

    canvas c = paintCanvas(mem, dpi);
    const double k = scaleOf(dpi);
    // The painter only records commands, in layout units: a client width of 600 px at scale 1.5
    // reaches it as 400. The pixels appear in render.
    paint(c, L(rc.right, k), L(rc.bottom, k));
    render(mem, c, dpi);

    // The finished picture arrives in one copy, so no half-drawn state flickers on screen.
    BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    EndPaint(hwnd, &ps);
}

image renderImage(int w, int h, const paintFn& paint, int dpi) {
    gdiplusStart();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    SetBkMode(mem, TRANSPARENT);

    canvas c = paintCanvas(mem, dpi);
    const double k = scaleOf(dpi);
    paint(c, L(w, k), L(h, k));
    render(mem, c, dpi);
    // GDI may batch its calls. Without the flush, the last drawing could be absent from the bits
    // read below.
    GdiFlush();

    image out{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    // The mask drops the unused top byte. At 32 bits a pixel the rows have no padding, so one
    // index runs through the whole image. Without bits the image stays all zero. The copy must
    // come before DeleteObject, which frees the bits.
    for (size_t i = 0; p && i < out.px.size(); i++) out.px[i] = p[i] & 0xFFFFFF;  // BGRA bytes = 0x00RRGGBB
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return out;
}
