// The generated window icon and the owner of the current icon pair.
#include "appicon.h"

#include <algorithm>
#include <string>

#include "accserver.h"
#include "popup.h"
#include "render.h"
#include "taskbar.h"
#include "winstr.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// ================================================================ drawing

namespace {

void drawRing(GpGraphics* g, int n, const gaugeRing& r) {
    float box = float(n) - 2 * r.inset;
    GpPen* pen = nullptr;
    GdipCreatePen1(argb(colTrack), r.width, UnitPixel, &pen);
    GdipDrawArc(g, pen, r.inset, r.inset, box, box, 0, 360);
    GdipDeletePen(pen);
    if (r.sweep <= 0) return;
    pen = nullptr;
    GdipCreatePen1(argb(r.color), r.width, UnitPixel, &pen);
    GdipSetPenStartCap(pen, LineCapRound);
    GdipSetPenEndCap(pen, LineCapRound);
    // From twelve o'clock, clockwise, in arcs of at most a half circle:
    // Wine's GDI+ overflows its stack on some longer ones with round caps
    // (270 degrees at 48 pixels). A cap where two arcs meet lies inside the
    // stroke.
    for (float from = -90, left = r.sweep; left > 0; from += 180, left -= 180)
        GdipDrawArc(g, pen, r.inset, r.inset, box, box, from, std::min(left, 180.0f));
    GdipDeletePen(pen);
}

// "Segoe UI" first; a system without it still gets a number in a common face.
GpFontFamily* numberFamily() {
    // The first face that can be opened wins and the caller must delete it; null means none of the
    // three exists.
    for (const wchar_t* face : {L"Segoe UI", L"Tahoma", L"Arial"}) {
        GpFontFamily* fam = nullptr;
        if (GdipCreateFontFamilyFromName(face, nullptr, &fam) == Ok && fam) return fam;
    }
    return nullptr;
}

void drawNumber(GpGraphics* g, const gaugeIcon& gi) {
    GpFontFamily* fam = numberFamily();
    if (!fam) return;
    GpFont* font = nullptr;
    GdipCreateFont(fam, gi.fontPx, FontStyleBold, UnitPixel, &font);
    GpStringFormat* fmt = nullptr;
    GdipCreateStringFormat(StringFormatFlagsNoWrap | StringFormatFlagsNoClip, LANG_NEUTRAL, &fmt);
    GdipSetStringFormatAlign(fmt, StringAlignmentCenter);
    GdipSetStringFormatLineAlign(fmt, StringAlignmentCenter);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(argb(gi.textColor), &brush);
    std::wstring text = u16(gi.text);
    // The box keeps the full height n and is only shifted by textTop, so the centred text moves by
    // the same amount: n = 32 and textTop = 1 put its middle at 17 instead of 16.
    RectF box(0, gi.textTop, float(gi.n), float(gi.n));
    // The font can be missing even when the family was found; the number is then left out and the
    // icon keeps its rings.
    if (font) GdipDrawString(g, text.c_str(), int(text.size()), font, &box, fmt, brush);
    GdipDeleteBrush(brush);
    GdipDeleteStringFormat(fmt);
    if (font) GdipDeleteFont(font);
    GdipDeleteFontFamily(fam);
}

}  // namespace

// Draws into a pixel buffer of its own and turns that into an icon, which the caller owns and must
// destroy. Null means no icon could be made, and replaceIcons then keeps the one in use.
HICON makeIcon(int size, int mode, bool hasData, double session, double week) {
    gdiplusStart();
    gaugeIcon gi = gaugeLayout(size, mode, hasData, session, week);
    const int n = gi.n;
    std::vector<uint32_t> px(size_t(n) * size_t(n), 0);  // all transparent; outlives the bitmap
    GpBitmap* bmp = nullptr;
    if (GdipCreateBitmapFromScan0(n, n, 4 * n, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(px.data()), &bmp) !=
            Ok ||
        !bmp)
        return nullptr;

    GpGraphics* g = nullptr;
    GdipGetImageGraphicsContext(bmp, &g);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(g, TextRenderingHintAntiAliasGridFit);
    // Later drawing covers earlier drawing: the rounded background first, then the rings, the
    // number on top.
    gpRound(g, argb(colBand), 0, 0, float(n), float(n), gi.radius);
    for (const gaugeRing& r : gi.rings) drawRing(g, n, r);
    drawNumber(g, gi);
    // The graphics object goes before the bitmap it draws on is converted and disposed of. The
    // icon has its own copy of the pixels, so it outlives both bitmap and buffer.
    GdipDeleteGraphics(g);

    HICON icon = nullptr;
    GdipCreateHICONFromBitmap(bmp, &icon);
    GdipDisposeImage(bmp);
    return icon;
}

// ================================================================ ownership

void attachIcons(appIcons& icons, HWND hwnd) {
    // Attaching twice does nothing, which lets updateIcon attach the main window on every call. A
    // window attached late gets the current pair at once instead of waiting for the next
    // replacement.
    if (std::find(icons.windows.begin(), icons.windows.end(), hwnd) != icons.windows.end()) return;
    icons.windows.push_back(hwnd);
    if (icons.big) SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big));
    if (icons.small) SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small));
}

// Must happen when a window ends, or replaceIcons would go on sending to its dead handle. The
// icons themselves stay, as other windows may show them.
void detachIcons(appIcons& icons, HWND hwnd) {
    std::erase(icons.windows, hwnd);
}

void replaceIcons(appIcons& icons, HICON big, HICON small) {
    struct slot {
        HICON& current;
        HICON next;
        WPARAM kind;
    };
    HICON old[2] = {nullptr, nullptr};
    slot slots[] = {{icons.big, big, ICON_BIG}, {icons.small, small, ICON_SMALL}};
    for (int i = 0; i < 2; i++) {
        slot& s = slots[i];
        if (!s.next) continue;
        for (HWND w : icons.windows) SendMessageW(w, WM_SETICON, s.kind, reinterpret_cast<LPARAM>(s.next));
        old[i] = s.current;
        s.current = s.next;
    }
    // A window keeps its scene, and with it the icon it was made with, until
    // its snapshot changes; the icon is part of that snapshot, so each one
    // makes its scene again before it could draw the icon destroyed here.
    if (slots[0].next)
        for (HWND w : icons.windows) invalidate(w);
    for (HICON o : old)
        if (o) DestroyIcon(o);
}

namespace {

// The client object's name is the title, so screen readers hear of a new
// one; an unchanged title, set again after every fetch, is no news.
void setTitle(HWND hwnd, std::string_view title) {
    const std::wstring now = u16(title);
    // One extra place for the terminator; the second resize cuts the string to the characters
    // really copied, without which the comparison would never match.
    std::wstring before(size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    before.resize(size_t(GetWindowTextW(hwnd, before.data(), int(before.size()))));
    if (before == now) return;
    SetWindowTextW(hwnd, now.c_str());
    // Sent after the text is set, since a reader that asks for the name in response reads the
    // window title again.
    accNotify(hwnd, EVENT_OBJECT_NAMECHANGE, CHILDID_SELF);
}

}  // namespace

void updateIcon(appIcons& icons, HWND hwndMain, const iconInput& in, int dpi) {
    // The title first: it is the numbers' quickest way to the screen.
    setTitle(hwndMain, iconTitle(in));
    shownPct p = shown(in.last);
    HICON big = makeIcon(metricForDpi(SM_CXICON, dpi), in.iconMode, p.ok, p.session, p.week);
    HICON small = makeIcon(metricForDpi(SM_CXSMICON, dpi), in.iconMode, p.ok, p.session, p.week);
    attachIcons(icons, hwndMain);
    replaceIcons(icons, big, small);
    updateTaskbar(hwndMain, in);
}
