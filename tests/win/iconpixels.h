// The colour bitmap of an icon as the Windows-layer tests read it back.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

// Pixels as 0xAARRGGBB, top row first; empty when the icon has no colour bitmap.
struct iconPixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
    uint32_t rgb(int x, int y) const { return at(x, y) & 0xFFFFFF; }
    int alpha(int x, int y) const { return int(at(x, y) >> 24); }
};

iconPixels readIcon(HICON ic);
