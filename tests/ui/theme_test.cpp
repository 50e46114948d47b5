// The light theme: the palette's roles in light colours, and every text of
// every window legible on what it is drawn on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "compact.h"
#include "drawfind.h"
#include "gallery.h"
#include "mainwindow.h"
#include "optionsedit.h"
#include "optionspanel.h"
#include "palette.h"
#include "scene.h"
#include "statswindow.h"
#include "testutil.h"

namespace {

// The inks text is drawn in, on each surface text sits on.
TEST(LightTheme, PaletteInksOnEverySurface) {
    const uint32_t inks[] = {colText, colDim, colMuted, colAccent};
    const uint32_t grounds[] = {colBg, colBand, colSurface, colTooltip, colHover, lighter(colSurface)};
    for (uint32_t ink : inks)
        for (uint32_t ground : grounds) {
            const uint32_t t = lightColor(ink, true), g = lightColor(ground, false);
            EXPECT_GE(contrastRatio(t, g), minContrast) << std::hex << ink << " on " << ground;
        }
    // Level colours on a card: their ink is theirs, already legible there.
    for (uint32_t level : {colGreen, colAmber, colRed})
        EXPECT_GE(contrastRatio(lightColor(level, true), lightColor(colSurface, false)), minContrast) << level;
    // White button labels on the accent and the hovered close button.
    for (uint32_t fill : {colAccent, lighter(colAccent), colClose})
        EXPECT_GE(contrastRatio(0xFFFFFF, lightColor(fill, false)), minContrast) << fill;
}

TEST(LightTheme, ContrastAndReadable) {
    // Ratios worked out by hand from WCAG's relative luminance
    // (0.2126 R + 0.7152 G + 0.0722 B over linearised channels): the pure
    // colours pin each channel's weight, so weights in another order fail.
    const struct {
        uint32_t a, b;
        double ratio;
    } pairs[] = {
        {0x000000, 0xFFFFFF, 21.0},
        {0x777777, 0x777777, 1.0},
        {0x767676, 0xFFFFFF, 4.542},  // the usual threshold grey
        {0xFF0000, 0xFFFFFF, 3.998},  // 1.05 / 0.2626
        {0xFF0000, 0x000000, 5.252},  // 0.2626 / 0.05
        {0x0000FF, 0xFFFFFF, 8.592},  // 1.05 / 0.1222
        {0x0000FF, 0x000000, 2.444},
        {0x00FF00, 0x000000, 15.304},  // 0.7652 / 0.05
        {0xFF0000, 0x0000FF, 2.149},   // 0.2626 / 0.1222
        {0x800000, 0xFFFFFF, 10.950},  // half a channel, linearised: 1.05 / (0.2126 * 0.2159 + 0.05)
    };
    for (const auto& p : pairs) {
        EXPECT_NEAR(contrastRatio(p.a, p.b), p.ratio, 0.002) << std::hex << p.a << " on " << p.b;
        EXPECT_NEAR(contrastRatio(p.b, p.a), p.ratio, 0.002) << "either order";
    }
    // Legible already: unchanged. Too faint: darkened on light, lightened on dark.
    EXPECT_EQ(readableOn(0x1F2328, 0xFFFFFF), 0x1F2328u);
    const uint32_t onLight = readableOn(0x3FB950, 0xF5F6F8), onDark = readableOn(0x1F2328, 0x17191C);
    EXPECT_GE(contrastRatio(onLight, 0xF5F6F8), minContrast);
    EXPECT_LT(onLight & 0xFF00, 0xB900u) << "darker, same hue";
    EXPECT_GE(contrastRatio(onDark, 0x17191C), minContrast);
    EXPECT_GE(contrastRatio(readableOn(0x808080, 0x808080), 0x808080), minContrast);
}

bool isShape(const drawCmd& d) { return d.kind == op::rect || d.kind == op::round || d.kind == op::circle; }

// The colour under (x, y) after the first `end` commands: the last shape
// whose box holds the point (a rounded one counts as its whole box, as it
// does for the canvas), else the window background.
uint32_t groundAt(std::span<const drawCmd> cmds, size_t end, float x, float y, uint32_t bg) {
    for (size_t j = end; j-- > 0;) {
        const drawCmd& d = cmds[j];
        if (isShape(d) && x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h) return d.color;
    }
    return bg;
}

// Where the ring (its rectangles) stands at less than minUiContrast from
// what it is drawn over (groundAt: the ring crosses a rounded corner for a
// unit at most), sampled every unit along the middle of each side.
std::vector<std::string> ringProblems(const std::vector<drawCmd>& painted, size_t end,
                                      std::span<const drawCmd> ring, uint32_t bg) {
    std::vector<std::string> out;
    if (ring.empty()) return out;
    float l = ring[0].x, t = ring[0].y, r = l, b = t;
    for (const drawCmd& d : ring) l = std::min(l, d.x), t = std::min(t, d.y), r = std::max(r, d.x + d.w), b = std::max(b, d.y + d.h);
    std::vector<drawCmd> near;  // the shapes the ring may lie on, in drawing order
    for (size_t j = 0; j < end; ++j) {
        const drawCmd& d = painted[j];
        if (isShape(d) && d.x < r && d.x + d.w > l && d.y < b && d.y + d.h > t) near.push_back(d);
    }
    for (const drawCmd& side : ring) {
        const bool across = side.w >= side.h;
        uint32_t passed = 0xFFFFFFFFu;  // the last ground that passed (none yet): the same one needs no new ratio
        for (float k = 0.5f; k < (across ? side.w : side.h); k += 1) {
            const float x = across ? side.x + k : side.x + side.w / 2, y = across ? side.y + side.h / 2 : side.y + k;
            const uint32_t g = groundAt(near, near.size(), x, y, bg);
            if (g == passed) continue;
            if (contrastRatio(side.color, g) >= minUiContrast) {
                passed = g;
            } else {
                std::ostringstream m;
                m << "ring #" << std::hex << side.color << " over #" << g << std::dec << " at " << x << "," << y;
                out.push_back(m.str());
            }
        }
    }
    return out;
}

// The light list with the outlines the light theme adds around faint
// controls taken out: then it is the dark drawing command for command.
std::vector<drawCmd> withoutEdges(const std::vector<drawCmd>& cmds) {
    std::vector<drawCmd> out;
    for (const drawCmd& d : cmds)
        if (!(d.kind == op::round && d.color == lightEdge)) out.push_back(d);
    return out;
}

// Every window in the states the other colour tests draw: no dark palette
// colour is left, every text reaches the contrast on the shape under it,
// and the focus ring, where the scene shows it, stands out from all it is
// drawn over.
TEST(LightTheme, EveryWindowLegible) {
    scopedTZ tz{"Europe/Berlin"};
    const std::vector<galleryEntry> scenes = windowGallery(localAt(2025, 3, 10, 14, 26));
    const uint32_t bg = lightColor(colBg, false);
    int rings = 0;
    for (const auto& [what, make] : scenes) {
        const scene s = make();
        canvas full;
        full.light = true;
        paintScene(full, s);
        canvas dark;
        paintScene(dark, s);
        const std::vector<drawCmd> cmds = withoutEdges(full.cmds);
        ASSERT_EQ(cmds.size(), dark.cmds.size()) << what << ": the same drawing, other colours";
        for (size_t i = 0; i < cmds.size(); ++i) {
            const drawCmd& d = cmds[i];
            if (d.kind == op::icon) continue;
            if (lightColor(dark.cmds[i].color, d.kind == op::text) != dark.cmds[i].color) {
                EXPECT_NE(d.color, dark.cmds[i].color) << what << ": \"" << d.text << "\" keeps its dark colour";
            }
        }
        for (size_t i = 0; i < full.cmds.size(); ++i) {
            const drawCmd& d = full.cmds[i];
            if (d.kind != op::text) continue;
            const uint32_t under = groundAt(full.cmds, i, d.x + d.w / 2, d.y + d.h / 2, bg);
            EXPECT_GE(contrastRatio(d.color, under), minContrast)
                << what << ": \"" << d.text << "\" #" << std::hex << d.color << " on #" << under;
        }
        // The ring: what painting with the cues adds to painting without.
        scene quiet = s;
        quiet.cues = false;
        canvas q;
        q.light = true;
        paintScene(q, quiet);
        const size_t n = full.cmds.size() - q.cmds.size();
        if (n == 0) continue;
        size_t at = 0;
        while (at < q.cmds.size() && q.cmds[at] == full.cmds[at]) ++at;
        ++rings;
        for (const std::string& p : ringProblems(full.cmds, at, std::span(full.cmds).subspan(at, n), bg))
            ADD_FAILURE() << what << ": " << p;
    }
    EXPECT_GT(rings, 40) << "the gallery shows the ring in every window";
}

// The parts that show a control and its state, in every state the gallery
// draws: a usable control's outermost shape (its field, choice, button or
// track, or its outline where the fill alone would be too faint) stands out
// at 3 : 1 from what it lies on, and so does every mark on it (a switch's
// knob, the caret, the selection); a disabled control has no such outline,
// so that it does not look usable. A control that draws no shape at rest
// (a title button, lit only under the mouse) is shown by its glyph, whose
// contrast the text check covers.
TEST(LightTheme, EveryControlStandsOut) {
    scopedTZ tz{"Europe/Berlin"};
    const uint32_t bg = lightColor(colBg, false);
    int usable = 0, disabled = 0;
    for (const auto& [what, make] : windowGallery(localAt(2025, 3, 10, 14, 26))) {
        const scene s = make();
        canvas c;
        c.light = true;
        for (const elem& e : s.elems) {
            const size_t from = c.cmds.size();
            if (e.draw) e.draw(c, e);
            const bool control = !e.action.empty() || e.role == accRole::text;
            if (!control) continue;
            elem rest = e;
            rest.state &= ~stHot;
            canvas alone;
            alone.light = true;
            if (rest.draw) rest.draw(alone, rest);
            if (std::none_of(alone.cmds.begin(), alone.cmds.end(), isShape)) continue;
            const std::string where = what + ": " + e.id;
            // The outermost shape, then (past the fill inside an outline) the marks.
            int nth = 0;
            bool edged = false;
            for (size_t i = from; i < c.cmds.size(); ++i) {
                const drawCmd& d = c.cmds[i];
                if (!isShape(d)) continue;
                const int k = nth++;
                if (k == 1 && edged) continue;  // the fill the outline holds
                const uint32_t under = groundAt(c.cmds, i, d.x + d.w / 2, d.y + d.h / 2, bg);
                const double ratio = contrastRatio(d.color, under);
                if (k == 0 && (e.state & accDisabled)) {
                    ++disabled;
                    EXPECT_LT(ratio, minUiContrast) << where << ": disabled, yet outlined like a usable control";
                    break;
                }
                if (k == 0) ++usable, edged = d.color == lightEdge;
                EXPECT_GE(ratio, minUiContrast) << where << std::hex << ": #" << d.color << " on #" << under;
            }
        }
    }
    EXPECT_GT(usable, 100);
    EXPECT_GT(disabled, 10);
}

// The ring around every element that takes the focus, in every window state
// of the gallery, stands out at 3 : 1 from all it is drawn over: in the
// dark palette, the light one, and Windows' own high-contrast themes.
TEST(FocusRing, StandsOutInEveryPalette) {
    scopedTZ tz{"Europe/Berlin"};
    const struct {
        const char* name;
        bool light;
        std::optional<sysColors> sys;
    } palettes[] = {
        {"dark", false, {}},
        {"light", true, {}},
        {"high contrast black", false, sysColors{0x000000, 0xFFFFFF, 0x1AEBFF, 0x000000, 0xFFFF00, 0x3FF23F}},
        {"high contrast white", false, sysColors{0xFFFFFF, 0x000000, 0x37006E, 0xFFFFFF, 0x00009F, 0x600000}},
        {"aquatic", false, sysColors{0x202020, 0xFFFFFF, 0x8EE3F0, 0x263B50, 0x75E9FC, 0xA6A6A6}},
        {"desert", false, sysColors{0xFFFAEF, 0x3D3D3D, 0x903909, 0xFFF5E3, 0x1C5E75, 0x676767}},
    };
    const std::vector<galleryEntry> scenes = windowGallery(localAt(2025, 3, 10, 14, 26));
    int checked = 0;
    for (const auto& [what, make] : scenes) {
        scene s = make();
        s.cues = false;
        for (const auto& p : palettes) {
            canvas c;
            c.light = p.light, c.sys = p.sys;
            paintScene(c, s);
            const uint32_t bg = p.sys ? p.sys->window : p.light ? lightColor(colBg, false) : colBg;
            const size_t n = c.cmds.size();
            for (const elem& e : s.elems) {
                if (e.action.empty()) continue;
                focusRing(c, s, e);  // over the window as painted, as paintScene draws it
                ++checked;
                for (const std::string& m : ringProblems(c.cmds, n, std::span(c.cmds).subspan(n), bg))
                    ADD_FAILURE() << p.name << ", " << what << ", around " << e.id << ": " << m;
                c.cmds.resize(n);
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

// High contrast wins over the light theme; without either, the dark palette.
TEST(LightTheme, HighContrastWins) {
    const sysColors hc{0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    canvas c;
    c.light = true;
    c.sys = hc;
    c.rect(0, 0, 10, 10, colBg);
    c.line(0, 0, 10, 10, "x", ui(false, 9), colText);
    EXPECT_EQ(c.cmds[0].color, hc.window);
    EXPECT_EQ(c.cmds[1].color, hc.windowText);
    canvas plain;
    plain.rect(0, 0, 10, 10, colBg);
    EXPECT_EQ(plain.cmds[0].color, pal::bg);
}

}  // namespace
