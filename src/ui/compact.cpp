// The compact layout: rows, credits row, further windows and footer.
#include "compact.h"

#include "texts.h"

// The result is a view into the caller's characters, so it must not outlive the text passed in. A
// label without the prefix comes back whole, and one that is nothing but the prefix comes back
// empty.
std::string_view shortLabel(std::string_view label) {
    constexpr std::string_view prefix = "Woche \u00b7 ";  // nine bytes: the dot is two
    return label.starts_with(prefix) ? label.substr(prefix.size()) : label;
}

namespace {

// One row with a bar: name, value, bar and a small line below.
void row(canvas& c, int w, int y, std::string_view name, std::string_view value, double pct,
         std::string_view sub) {
    c.line(12, y, 90, 20, name, ui(false, 8.5), colDim);
    // At 184 units the value box starts at 102, just where the 90-unit name box ends, and its
    // right edge at w - 12 lines up with the end of the bar.
    c.line(w - 82, y, 70, 20, value, ui(true, 11), colText, align::right);
    c.bar(12, y + 21, w - 24, 5, levelColor(pct), pct);
    c.line(12, y + 27, w - 24, 15, sub, ui(false, 7.5), colMuted);
}

void paintFooter(canvas& c, int w, int h, const mainView& v) {
    const layoutGeo& g = geoCompact;
    c.rect(0, h - g.footerH, w, 1, colSep);
    const statusLine st = mainStatus(v);
    // statusArea picks its numbers through geo(v), which agrees with geoCompact here because
    // paintMain calls paintCompact only while compact(v) holds.
    const area sa = statusArea(v, w, h);
    c.line(sa.x, sa.y, sa.w, sa.h, st.text, ui(v.updAvail, 7.5), st.colour);
    c.chartGlyph(statsButton(v, w, h).x + g.glyphDx, h - g.glyphFromBottom, v.hover == "stats" ? colText : colDim);
    c.line(w - 32, h - 24, 22, 24, "\u21bb", font(false, "Segoe UI Symbol", 10),
           v.hover == "refresh" ? colText : colDim, align::center);
}

}  // namespace

std::vector<compactRow> compactRows(const usage& u, const timept& now) {
    std::vector<compactRow> rows;
    // The rows are named by their place: a window the answer did not carry
    // has no key, and would otherwise pass for a second "Session".
    const struct {
        const window* win;
        const char* name;
    } named[] = {{&u.session, "Session"}, {&u.week, "Woche"}};
    int y = compactTop;
    for (const auto& r : named) {
        const window& x = *r.win;
        std::string sub = x.resets.zero() ? "noch nicht wieder genutzt" : "Reset in " + untilText(x.resets, now);
        // Without data only the number turns into a dash; the bar still follows x.pct.
        rows.push_back({r.name, x.hasData ? pctText(x.pct) : "\u2013", std::move(sub), x.pct, true, y});
        y += compactBarStep;
    }
    if (u.credits) {
        rows.push_back({"Extra", pctText(u.credits->pct), creditSub(*u.credits, true), u.credits->pct, true, y});
        y += compactBarStep;
    }
    // These lines start at 130 without the credits row and at 176 with it; the fixed heights 156
    // and 202 in winHeight count on that.
    for (const window& x : u.extra) {
        rows.push_back({std::string(shortLabel(x.label)), pctText(x.pct), "", x.pct, false, y});
        y += compactLineH;
    }
    return rows;
}

void paintCompact(canvas& c, int w, int h, const mainView& v) {
    c.rect(0, 0, w, h, colBg);
    c.rect(0, 0, w, 30, colBand);
    c.icon(v.icon, 8, 7, 16);
    c.line(30, 0, 70, 30, "Claude", ui(true, 9), colText);
    drawTitleButtons(c, w, true, v);
    c.rect(0, 30, w, 2, colAccent);
    if (!v.lastUsage) {
        c.line(0, 32, w, h - 32, compactLoading, ui(false, 9), colDim, align::center);
        // The footer is skipped here, and mainAccess leaves out its elements under the same
        // condition, so the two must change together.
        return;
    }
    for (const compactRow& r : compactRows(*v.lastUsage, v.now)) {
        if (r.bar) {
            row(c, w, r.y, r.name, r.value, r.pct, r.sub);
            continue;
        }
        c.line(12, r.y, w - 70, compactLineH, r.name, ui(false, 7.5), colDim);
        c.line(w - 60, r.y, 48, compactLineH, r.value, ui(true, 7.5), colText, align::right);
    }
    paintFooter(c, w, h, v);
}
