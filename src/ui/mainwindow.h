// The main window without Windows: its two layouts' sizes, the large layout's
// painter, the title buttons both layouts share, the long error explanations
// and the hit test. Everything the painters read comes in one `mainView`, so
// tests build the state directly and the window procedure fills it from the
// program-wide values.
//
// Sections: view state · geometry · sizes · painters · hit test
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "canvas.h"
#include "errors.h"
#include "forecast.h"
#include "texts.h"
#include "timept.h"
#include "usage.h"

// ================================================================ view state

struct mainView {
    std::shared_ptr<const usage> lastUsage;  // none yet: empty
    error lastErr;
    std::string lastPlan;
    bool fetching = false;     // as read under stateMu
    std::string hover;         // area id under the mouse; empty elsewhere
    bool onTop = false;        // "Vordergrund"
    bool compactOpt = false;   // "Kompakt"
    bool ownSource = false;    // the source is a token of the user's own
    bool updAvail = false;     // a newer release is known
    std::string latest;        // its version, "1.6.0"
    timept now;                // taken once per paint
    uintptr_t icon = 0;        // the big window icon (HICON), 0 = none
    std::optional<forecast> sessionPace, weekPace;  // paceForecast over the history on show
    std::string focus;         // action id with the keyboard focus; empty = none
    bool cues = false;         // focus cues shown: the keyboard was used
};

// ================================================================ geometry

// Title buttons, left to right; left edges measured from the window width.
struct titleButton {
    const char* id;
    int fromRightLarge;
    int fromRightCompact;
    const char* name;  // what a screen reader calls it
};
extern const titleButton titleButtons[4];
int titleLeft(const titleButton& b, int w, bool small);

// One layout's controls: the painters draw with these numbers and mainHit
// tests against them, so the two cannot drift apart.
struct layoutGeo {
    int width;
    int btnTop, btnH, btnW;
    double glyphK;         // title glyph scale
    int pinDx, pinY;       // pin glyph: left + pinDx, pinY
    int footerH;           // separator at h - footerH
    int refreshZoneW;      // "refresh" from w - refreshZoneW
    int statsZoneFromRight;  // "stats" from w - this, 24 wide
    int glyphDx;           // chart glyph: stats zone left + glyphDx
    int glyphFromBottom;   // chart glyph top: h - this
    int statusX, statusFromRight;  // status line from statusX to w - statusFromRight
};
extern const layoutGeo geoLarge, geoCompact;

// The large layout's limit cards (session, week, credits), one under the
// other from cardTop; the painter and mainHover share them.
constexpr int cardX = 12, cardTop = 52, cardStep = 88, cardH = 80;
// Below the cards, one line of extraRowH per further window from extraTop.
constexpr int extraRowH = 26;
int extraTop(const usage& u);

// ================================================================ sizes

// The compact layout is in force when chosen, except while an error stands
// without any data: that needs the large layout's explanation box.
bool compact(const mainView& v);
int winW(const mainView& v);
int winHeight(const mainView& v);
inline const layoutGeo& geo(const mainView& v) { return compact(v) ? geoCompact : geoLarge; }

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
// with the main window. Never above or left of that work area (a taskbar at
// the top, a popup larger than the work area).
winPos besideMain(const pxbox& main, int w, int h, int gap, const pxbox& work);

// ================================================================ painters

void paintMain(canvas& c, int w, int h, const mainView& v);  // hands over to paintCompact
void card(canvas& c, int x, int y, int w, const timept& now, std::string_view label, double pct,
          const timept& resets, bool hasData);
// A card's third line: when it resets, or why no time is known.
std::string resetLine(const timept& now, double pct, const timept& resets, bool hasData);
// The card of the extra credits carries this label.
constexpr std::string_view creditLabel = "Extra-Guthaben (Monat)";
void drawTitleButtons(canvas& c, int w, bool small, const mainView& v);

// The footer's status line of either layout, or the update notice in its place.
statusLine mainStatus(const mainView& v);
// Where the status line is drawn, and the footer's two buttons; a window w x h.
area statusArea(const mainView& v, int w, int h);
area statsButton(const mainView& v, int w, int h);
area refreshButton(const mainView& v, int w, int h);

// The long explanation of an error kind for the explanation box.
std::string errHelp(const error& e, bool ownSource);

// ================================================================ hit test

// The area id under (x, y), layout units from the window's top-left corner:
// "pin", "opt", "min", "close", "refresh", "stats", "update" or "caption".
std::string_view mainHit(int x, int y, const mainView& v);

// Ids that show the hand cursor.
bool isControl(std::string_view id);

// The id whose hover effects show at (x, y): mainHit's, except over the
// session and weekly cards of the large layout, "card:session" and
// "card:week", whose forecast shows as a tooltip. Those cards stay
// "caption" for mainHit, so a press still drags the window and a click does
// nothing; the mouse over them reaches the window as non-client moves.
std::string_view mainHover(int x, int y, const mainView& v);
