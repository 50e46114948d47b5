// The compact layout of the main window: 184 layout units wide, two rows with
// bars, the extra-credit row, one bar-less line per further weekly window and
// a short footer. paintMain hands over to it while `compact` holds.
#pragma once
#include <string>
#include <string_view>

#include "canvas.h"
#include "mainwindow.h"

void paintCompact(canvas& c, int w, int h, const mainView& v);

// A further window's label without its leading "Woche · ".
std::string_view shortLabel(std::string_view label);
