// The compact layout of the main window: 184 layout units wide, two rows with
// bars, the extra-credit row, one bar-less line per further weekly window and
// a short footer. mainScene takes its rows from here while `compact` holds.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "mainwindow.h"

// The rows between the title bar and the footer, or the loading notice.
void compactElems(scene& s, const mainView& v);

// The rows as drawn, from compactTop: two with a bar for the session and
// the week (and one for the credits), each compactBarStep apart, then one
// line of compactLineH per further window. Built where texts are spoken
// (lang.h), a further window's row is named by its whole label, „Woche ·
// Opus“, as the large layout's is; shown, by its model alone.
constexpr int compactTop = 38, compactBarStep = 46, compactBarH = 42, compactLineH = 18;
struct compactRow {
    std::string name, value, sub;
    double pct = 0;
    bool bar = false;
    int y = 0;
};
std::vector<compactRow> compactRows(const usage& u, const timept& now);

// What the layout shows before the first data.
constexpr txt<0> compactLoading = "Lade \u2026";

// A further window's label without its leading "Woche · " ("Week · ").
std::string_view shortLabel(std::string_view label);
