// The compact layout: rows, credits row, further windows and footer.
#include "compact.h"

#include "texts.h"

std::string_view shortLabel(std::string_view label) {
    // What the label's pattern holds before its name: "Woche · ", "Week · ".
    const std::string_view pattern = rowText(txt<1>("Woche \u00b7 {1}").row);
    const std::string_view prefix = pattern.substr(0, pattern.find("{1}"));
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

// The row ids as the large layout's cards have them.
std::string rowId(const usage& u, size_t i) {
    if (i == 0) return "card:session";
    if (i == 1) return "card:week";
    if (u.credits && i == 2) return "card:credits";
    return "card:" + u.extra[i - (u.credits ? 3 : 2)].key;
}

}  // namespace

std::vector<compactRow> compactRows(const usage& u, const timept& now) {
    std::vector<compactRow> rows;
    // The rows are named by their place: a window the answer did not carry
    // has no key, and would otherwise pass for a second "Session".
    const struct {
        const window* win;
        txt<0> name;
    } named[] = {{&u.session, "Session"}, {&u.week, "Woche"}};
    int y = compactTop;
    for (const auto& r : named) {
        const window& x = *r.win;
        std::string sub = x.resets.zero() ? std::string(tr("noch nicht wieder genutzt"))
                                          : tr("Reset in {1}", untilText(x.resets, now));
        rows.push_back({std::string(tr(r.name)), x.hasData ? pctText(x.pct) : "\u2013", std::move(sub), x.pct, true, y});
        y += compactBarStep;
    }
    if (u.credits) {
        rows.push_back({std::string(tr("Extra")), pctText(u.credits->pct), creditSub(*u.credits, true), u.credits->pct, true, y});
        y += compactBarStep;
    }
    for (const window& x : u.extra) {
        // Short of room the row shows only the model; said, it names its week, as the large layout does.
        std::string name = speaking() ? labelOf(x) : std::string(shortLabel(x.label));
        rows.push_back({std::move(name), pctText(x.pct), "", x.pct, false, y});
        y += compactLineH;
    }
    return rows;
}

void compactElems(scene& s, const mainView& v) {
    const int w = s.w;
    if (!v.lastUsage) {
        elem e = element("loading", accRole::staticText, inBoth(compactLoading), {0, 32, w, s.h - 32});
        e.draw = [](canvas& c, const elem& x) {
            c.line(x.box.x, x.box.y, x.box.w, x.box.h, shownName(x), ui(false, 9), colDim, align::center);
        };
        s.elems.push_back(std::move(e));
        return;
    }
    const std::vector<compactRow> rows = compactRows(*v.lastUsage, v.now);
    const std::vector<compactRow> spoken = said([&] { return compactRows(*v.lastUsage, v.now); });
    for (size_t i = 0; i < rows.size(); ++i) {
        const compactRow &r = rows[i], &sr = spoken[i];
        elem e = element(rowId(*v.lastUsage, i), accRole::progressBar, twoForms{r.name, sr.name},
                         {12, r.y, w - 24, r.bar ? compactBarH : compactLineH});
        setText(e, textField::value, {r.value, sr.value});
        setText(e, textField::description, {r.sub, sr.sub});
        if (r.value != "\u2013") e.pct = r.pct;
        if (r.bar)
            e.draw = [w, pct = r.pct](canvas& c, const elem& x) {
                row(c, w, x.box.y, shownName(x), shownValue(x), pct, shownDescription(x));
            };
        else
            e.draw = [w](canvas& c, const elem& x) {
                c.line(12, x.box.y, w - 70, compactLineH, shownName(x), ui(false, 7.5), colDim);
                c.line(w - 60, x.box.y, 48, compactLineH, shownValue(x), ui(true, 7.5), colText, align::right);
            };
        s.elems.push_back(std::move(e));
    }
}
