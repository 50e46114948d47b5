// The compact layout: rows, credits row, further windows and footer.
#include "compact.h"

#include "texts.h"

std::string_view shortLabel(std::string_view label) {
    constexpr std::string_view prefix = "Woche \u00b7 ";  // nine bytes: the dot is two
    return label.starts_with(prefix) ? label.substr(prefix.size()) : label;
}

namespace {

// One row with a bar: name, value, bar and a small line below.
void row(canvas& c, int w, int y, std::string_view name, std::string_view value, double pct,
         std::string_view sub) {
    c.line(12, y, 90, 20, name, ui(false, 8.5), colDim);
    c.line(w - 82, y, 70, 20, value, ui(true, 11), colText, align::right);
    c.bar(12, y + 21, w - 24, 5, levelColor(pct), pct);
    c.line(12, y + 27, w - 24, 15, sub, ui(false, 7.5), colMuted);
}

void paintFooter(canvas& c, int w, int h, const mainView& v) {
    const layoutGeo& g = geoCompact;
    c.rect(0, h - g.footerH, w, 1, colSep);
    statusLine st = statusText({v.fetching, v.lastUsage.get(), v.lastErr, v.lastPlan});
    // The short footer names only the time; the error and fetch notices stay.
    if (!v.lastErr && st.text.rfind("Aktual", 0) != 0) st.text = "Stand " + clockText(v.lastUsage->at);
    bool upd = v.updAvail;
    if (upd) st = {"\u2b06 Update v" + v.latest, v.hover == "update" ? lighter(colAccent) : colAccent};
    c.line(12, h - 24, w - 68, 24, st.text, ui(upd, 7.5), st.colour);
    c.chartGlyph(w - g.statsZoneFromRight + g.glyphDx, h - g.glyphFromBottom, v.hover == "stats" ? colText : colDim);
    c.line(w - 32, h - 24, 22, 24, "\u21bb", font(false, "Segoe UI Symbol", 10),
           v.hover == "refresh" ? colText : colDim, align::center);
}

}  // namespace

void paintCompact(canvas& c, int w, int h, const mainView& v) {
    c.rect(0, 0, w, h, colBg);
    c.rect(0, 0, w, 30, colBand);
    c.icon(v.icon, 8, 7, 16);
    c.line(30, 0, 70, 30, "Claude", ui(true, 9), colText);
    drawTitleButtons(c, w, true, v);
    c.rect(0, 30, w, 2, colAccent);
    if (!v.lastUsage) {
        c.line(0, 32, w, h - 32, "Lade \u2026", ui(false, 9), colDim, align::center);
        return;
    }
    const usage& u = *v.lastUsage;
    // The rows are named by their place: a window the answer did not carry
    // has no key, and would otherwise pass for a second "Session".
    const struct {
        const window* win;
        const char* name;
    } rows[] = {{&u.session, "Session"}, {&u.week, "Woche"}};
    int y = 38;
    for (const auto& r : rows) {
        const window& x = *r.win;
        std::string sub = x.resets.zero() ? "noch nicht wieder genutzt" : "Reset in " + untilText(x.resets, v.now);
        row(c, w, y, r.name, x.hasData ? pctText(x.pct) : "\u2013", x.pct, sub);
        y += 46;
    }
    if (u.credits) {
        row(c, w, y, "Extra", pctText(u.credits->pct), u.credits->pct, creditSub(*u.credits, true));
        y += 46;
    }
    for (const window& x : u.extra) {
        c.line(12, y, w - 70, 18, shortLabel(x.label), ui(false, 7.5), colDim);
        c.line(w - 60, y, 48, 18, pctText(x.pct), ui(true, 7.5), colText, align::right);
        y += 18;
    }
    paintFooter(c, w, h, v);
}
