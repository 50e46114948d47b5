/*
 * Copies an icon's colour bitmap into 32-bit pixels through GetDIBits; the icon stays the caller's
 * to destroy.
 */
#include "iconpixels.h"

iconPixels readIcon(HICON ic) {
    iconPixels out;
    ICONINFO ii{};
    if (!GetIconInfo(ic, &ii)) return out;
    BITMAP bm{};
    GetObjectW(ii.hbmColor, sizeof(bm), &bm);
    out.w = bm.bmWidth, out.h = bm.bmHeight;
    out.px.resize(size_t(out.w) * size_t(out.h));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = out.w;
    // A negative height asks for top-down rows, so at() can index y * w + x.
    bi.bmiHeader.biHeight = -out.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, ii.hbmColor, 0, UINT(out.h), out.px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // GetIconInfo created both bitmaps for this call; undeleted they would leak.
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return out;
}
