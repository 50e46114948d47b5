// The program's colours as the design gives them, written out here once more
// instead of taken from the constants in src/ui/canvas.h and src/core/texts.h:
// a typo in one of those constants then shows as a painter drawing a colour
// this table does not have, or not the one a test names.
#pragma once
#include <cstdint>

namespace pal {
constexpr uint32_t bg = 0x17191C;           // window background
constexpr uint32_t band = 0x101214;         // header band; background of the generated icon
constexpr uint32_t accent = 0xD97757;       // line under the header, pin when on, update notice
constexpr uint32_t accentHover = 0xDF8D73;  // the update notice under the mouse
constexpr uint32_t surface = 0x23262B;      // cards and the explanation box
constexpr uint32_t text = 0xF2F3F5;         // name, percentages, titles, footer glyphs under the mouse
constexpr uint32_t dim = 0x9AA1A9;          // labels, explanation body, glyphs at rest
constexpr uint32_t muted = 0x6E747C;        // reset lines, credit line, status line
constexpr uint32_t sep = 0x2A2E33;          // separator above the footer
constexpr uint32_t hover = 0x2F343A;        // hovered title button; pin while on top
constexpr uint32_t closeHover = 0xC42B1C;   // close button under the mouse
constexpr uint32_t track = 0x353A41;        // bar and ring track
constexpr uint32_t green = 0x3FB950;        // usage below 50 %
constexpr uint32_t amber = 0xE3B341;        // usage from 50 %; warning status
constexpr uint32_t red = 0xF85149;          // usage from 80 %

constexpr uint32_t all[] = {bg,    band, accent, accentHover, surface, text,  dim,  muted,
                            sep,   hover, closeHover, track,  green,   amber, red};

inline bool has(uint32_t c) {
    for (uint32_t p : all)
        if (p == c) return true;
    return false;
}
}  // namespace pal
