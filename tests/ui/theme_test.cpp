// The light theme: the palette's roles in light colours, and every text of
// every window legible on what it is drawn on.
#include <gtest/gtest.h>

#include <functional>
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

// Every window in the states the other colour tests draw: no dark palette
// colour is left, and every text reaches the contrast on the shape under it.
TEST(LightTheme, EveryWindowLegible) {
    scopedTZ tz{"Europe/Berlin"};
    const std::vector<galleryEntry> paints = windowGallery(localAt(2025, 3, 10, 14, 26));
    for (const auto& [what, p] : paints) {
        canvas c;
        c.light = true;
        p(c);
        canvas dark;
        p(dark);
        ASSERT_EQ(c.cmds.size(), dark.cmds.size()) << what << ": the same drawing, other colours";
        for (size_t i = 0; i < c.cmds.size(); ++i) {
            const drawCmd& d = c.cmds[i];
            if (d.kind == op::icon) continue;
            if (lightColor(dark.cmds[i].color, d.kind == op::text) != dark.cmds[i].color) {
                EXPECT_NE(d.color, dark.cmds[i].color) << what << ": \"" << d.text << "\" keeps its dark colour";
            }
            if (d.kind != op::text) continue;
            uint32_t under = lightColor(colBg, false);
            const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
            for (size_t j = i; j-- > 0;) {
                const drawCmd& s = c.cmds[j];
                if ((s.kind == op::rect || s.kind == op::round || s.kind == op::circle) && cx >= s.x &&
                    cx < s.x + s.w && cy >= s.y && cy < s.y + s.h) {
                    under = s.color;
                    break;
                }
            }
            EXPECT_GE(contrastRatio(d.color, under), minContrast)
                << what << ": \"" << d.text << "\" #" << std::hex << d.color << " on #" << under;
        }
    }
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
