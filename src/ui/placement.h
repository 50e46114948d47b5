// Where the windows go on screen, in device pixels: the main window at start
// and when its size changes or its DPI does, and the popups beside it. Pure
// functions of rectangles; the Windows layer asks the system for the
// monitors and work areas.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

// The settings section of the main window's corner (keys "X" and "Y"), and
// what a key never written reads as there.
inline constexpr const char* secWindow = "Fenster";
inline constexpr const char* posUnset = "-99999";

// Where the main window opens, in device pixels: the stored corner (the
// settings texts "X" and "Y") when the point S(40) right and S(20) below it
// lies on a monitor, else S(40) from the right edge of the primary screen and
// S(60) from its top; scale is the primary screen's.
struct winPos {
    int x = 0, y = 0;
    bool operator==(const winPos&) const = default;
};
winPos startPos(std::string_view xs, std::string_view ys, int width, int screenW, double scale,
                const std::function<bool(int x, int y)>& onScreen);

// Where a window that changes to w x h goes (device pixels). On each axis it
// keeps one edge, growing or shrinking alike, so that a change of size and
// back puts it where it was (that place is the one stored). anchorOf picks
// the edges for a window standing at b: the right (bottom) one in the right
// (lower) half of the work area, else the left (top) one. The caller picks
// them where the user put the window, not after each change of size, since
// a window growing across the middle would otherwise switch edges on its
// way back. A window that lay inside the work area stays inside as far as
// it fits, so the compact window at its default place keeps its title
// buttons on screen when an error brings up the wider explanation box.
struct pxbox {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct anchor {
    bool right = false, bottom = false;
};
anchor anchorOf(const pxbox& b, const pxbox& work);
winPos growInside(const pxbox& old, int w, int h, const pxbox& work, anchor a);
// After a change of DPI: the new size on the same anchored edges as
// growInside, then wholly inside the work area of the window's monitor as
// far as it fits, so that a window dragged across onto a monitor of another
// scale does not stay split between the two.
winPos dpiPlace(const pxbox& old, int w, int h, const pxbox& work, anchor a);

// Where a popup of w x h opens beside the main window (device pixels): left
// of it with a gap, else right of it; centred in the work area of the main
// window's monitor along an axis where that still does not fit. Top-aligned
// with the main window.
winPos besideMain(const pxbox& main, int w, int h, int gap, const pxbox& work);

// Where a new profile's main window of w x h opens: beside `first` (the
// default profile's window, or where it would open) as a popup opens beside
// the main window, and, where another profile's window (others) is in the
// way there, beside that one in turn, so that none opens on top of another;
// workOf gives the work area of the monitor a box lies on. After as many
// steps as there are windows, the last place.
winPos besideOthers(const pxbox& first, const std::vector<pxbox>& others, int w, int h, int gap,
                    const std::function<pxbox(const pxbox&)>& workOf);
