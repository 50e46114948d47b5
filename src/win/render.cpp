// The Windows renderer: GDI and GDI+ execution of draw lists, the
// double-buffered paint, fonts and DPI set-up.
#include "render.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "winstr.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// ================================================================ start-up

void gdiplusStart() {
    static bool started = false;
    if (started) return;
    started = true;
    GdiplusStartupInput in;  // version 1, no debug callback, background thread on
    ULONG_PTR token = 0;
    GdiplusStartup(&token, &in, nullptr);
}

void initDPI() {
    // Newer systems offer the context form; older ones only the flag. System
    // awareness either way, matching the manifest.
    HMODULE user = GetModuleHandleW(L"user32.dll");
    auto proc = [user](const char* name) { return reinterpret_cast<void*>(GetProcAddress(user, name)); };
    using ctxFn = BOOL(WINAPI*)(HANDLE);
    using awareFn = BOOL(WINAPI*)();
    if (auto f = reinterpret_cast<ctxFn>(proc("SetProcessDpiAwarenessContext")))
        f(reinterpret_cast<HANDLE>(intptr_t(-2)));  // DPI_AWARENESS_CONTEXT_SYSTEM_AWARE
    else if (auto g = reinterpret_cast<awareFn>(proc("SetProcessDPIAware")))
        g();

    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    dpiScale = dpi >= 96 ? dpi / 96.0 : 1.0;
    gdiplusStart();
}

// ================================================================ fonts and text

HFONT cachedFont(std::map<fontKey, HFONT>& cache, const fontKey& k, fontMaker make) {
    auto it = cache.find(k);
    if (it != cache.end()) return it->second;
    HFONT f = make(k);
    // Kept only when made, so that a passing shortage of GDI objects does
    // not leave the key without a font until the program ends.
    if (!f) return HFONT(GetStockObject(DEFAULT_GUI_FONT));
    cache.emplace(k, f);
    return f;
}

namespace {

HFONT makeFont(const fontKey& k) {
    int px = int(std::lround(96.0 * (k.size10 / 10.0) * dpiScale / 72.0));
    return CreateFontW(-px, 0, 0, 0, k.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                       CLEARTYPE_QUALITY, 0, u16(k.face).c_str());
}

}  // namespace

HFONT fontHandle(const fontKey& k) {
    static std::map<fontKey, HFONT> fontCache;
    return cachedFont(fontCache, k, makeFont);
}

measureFn dcMeasure(HDC dc) {
    return [dc](std::string_view s, const fontKey& f) {
        if (s.find('\0') != std::string_view::npos) return 0;
        std::wstring w = u16(s);
        SelectObject(dc, fontHandle(f));
        RECT rc{0, 0, 0, 0};
        DrawTextW(dc, w.data(), int(w.size()), &rc, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        return L(rc.right);
    };
}

// ================================================================ GDI+ shapes

GpGraphics* gpOn(HDC dc) {
    GpGraphics* g = nullptr;
    GdipCreateFromHDC(dc, &g);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    return g;
}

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

void drawRect(HDC dc, const drawCmd& c) {
    pxrect p = pxRect(c.x, c.y, c.w, c.h);
    RECT rc{p.left, p.top, p.right, p.bottom};
    HBRUSH b = CreateSolidBrush(cref(c.color));
    FillRect(dc, &rc, b);
    DeleteObject(b);
}

void drawRound(HDC dc, const drawCmd& c) {
    if (c.w < 1 || c.h < 1) return;
    GpGraphics* g = gpOn(dc);
    gpRound(g, argb(c.color), Sf(c.x), Sf(c.y), Sf(c.w), Sf(c.h), Sf(c.r));
    GdipDeleteGraphics(g);
}

void drawCircle(HDC dc, const drawCmd& c) {
    GpGraphics* g = gpOn(dc);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(argb(c.color), &brush);
    GdipFillEllipse(g, brush, Sf(c.x), Sf(c.y), Sf(c.w), Sf(c.w));
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(g);
}

void drawText(HDC dc, const drawCmd& c) {
    if (c.text.find('\0') != std::string::npos) return;
    pxrect p = pxRect(c.x, c.y, c.w, c.h);
    RECT rc{p.left, p.top, p.right, p.bottom};
    SelectObject(dc, fontHandle(c.font));
    SetTextColor(dc, cref(c.color));
    std::wstring w = u16(c.text);
    DrawTextW(dc, w.data(), int(w.size()), &rc, c.flags | DT_NOPREFIX);
}

void drawPin(HDC dc, const drawCmd& c) {
    GpGraphics* g = gpOn(dc);
    ARGB col = argb(c.color);
    double x = c.x, y = c.y;
    float s = float(dpiScale);
    gpRound(g, col, Sf(x + 3), Sf(y), 8 * s, 3 * s, 1.5f * s);           // cap
    gpRound(g, col, Sf(x + 4.5), Sf(y + 2), 5 * s, 6 * s, 1 * s);        // body
    gpRound(g, col, Sf(x + 1), Sf(y + 7.5), 12 * s, 2.5f * s, 1.2f * s); // plate
    GpPen* pen = nullptr;                                                // needle
    GdipCreatePen1(col, 1.6f * s, UnitPixel, &pen);
    GdipSetPenEndCap(pen, LineCapRound);
    GdipDrawLine(g, pen, Sf(x + 7), Sf(y + 10), Sf(x + 7), Sf(y + 16));
    GdipDeletePen(pen);
    GdipDeleteGraphics(g);
}

void drawPolyline(HDC dc, const drawCmd& c) {
    if (c.pts.size() < 2) return;
    std::vector<GpPointF> px;
    px.reserve(c.pts.size());
    for (const pointf& p : c.pts) px.push_back({Sf(p.x), Sf(p.y)});
    GpGraphics* g = gpOn(dc);
    GpPen* pen = nullptr;
    GdipCreatePen1(argb(c.color), Sf(c.w), UnitPixel, &pen);
    GdipSetPenLineJoin(pen, LineJoinRound);
    GdipSetPenStartCap(pen, LineCapRound);
    GdipSetPenEndCap(pen, LineCapRound);
    GdipDrawLines(g, pen, px.data(), INT(px.size()));
    GdipDeletePen(pen);
    GdipDeleteGraphics(g);
}

void drawIcon(HDC dc, const drawCmd& c) {
    if (!c.icon) return;
    DrawIconEx(dc, S(c.x), S(c.y), reinterpret_cast<HICON>(c.icon), S(c.w), S(c.w), 0, nullptr, DI_NORMAL);
}

}  // namespace

void render(HDC dc, const canvas& cv) {
    for (const drawCmd& c : cv.cmds) {
        switch (c.kind) {
        case op::rect: drawRect(dc, c); break;
        case op::round: drawRound(dc, c); break;
        case op::circle: drawCircle(dc, c); break;
        case op::text: drawText(dc, c); break;
        case op::pin: drawPin(dc, c); break;
        case op::icon: drawIcon(dc, c); break;
        case op::polyline: drawPolyline(dc, c); break;
        }
    }
}

// ================================================================ high contrast

sysColors systemColors() {
    auto sys = [](int index) { return cref(GetSysColor(index)); };  // COLORREF is 0x00BBGGRR
    return {sys(COLOR_WINDOW),        sys(COLOR_WINDOWTEXT), sys(COLOR_HIGHLIGHT),
            sys(COLOR_HIGHLIGHTTEXT), sys(COLOR_HOTLIGHT),   sys(COLOR_GRAYTEXT)};
}

std::optional<sysColors> highContrastNow() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) || !(hc.dwFlags & HCF_HIGHCONTRASTON))
        return std::nullopt;
    return systemColors();
}

// ================================================================ paint

namespace {

// The canvas of a paint into mem: text measured there, the theme's colours.
canvas paintCanvas(HDC mem) {
    canvas c;
    c.measure = dcMeasure(mem);
    c.sys = highContrastNow();
    return c;
}

}  // namespace

void paintWindow(HWND hwnd, const paintFn& paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    SetBkMode(mem, TRANSPARENT);

    canvas c = paintCanvas(mem);
    paint(c, L(rc.right), L(rc.bottom));
    render(mem, c);

    BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    EndPaint(hwnd, &ps);
}

image renderImage(int w, int h, const paintFn& paint) {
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

    canvas c = paintCanvas(mem);
    paint(c, L(w), L(h));
    render(mem, c);
    GdiFlush();

    image out{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; p && i < out.px.size(); i++) out.px[i] = p[i] & 0xFFFFFF;  // BGRA bytes = 0x00RRGGBB
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return out;
}
