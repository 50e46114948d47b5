// The main window without Windows: its two layouts' sizes, the large layout's
// painter, the title buttons both layouts share, the long error explanations
// and the hit test. Everything the painters read comes in one `mainView`, so
// tests build the state directly and the window procedure fills it from the
// program-wide values.
//
// Sections: view state · geometry · sizes · painters · hit test
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "canvas.h"
#include "errors.h"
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
};

// ================================================================ geometry

// Title buttons, left to right; left edges measured from the window width.
struct titleButton {
    const char* id;
    int fromRightLarge;
    int fromRightCompact;
};
extern const titleButton titleButtons[4];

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
};
extern const layoutGeo geoLarge, geoCompact;

// ================================================================ sizes

// The compact layout is in force when chosen, except while an error stands
// without any data: that needs the large layout's explanation box.
bool compact(const mainView& v);
int winW(const mainView& v);
int winHeight(const mainView& v);
inline const layoutGeo& geo(const mainView& v) { return compact(v) ? geoCompact : geoLarge; }

// ================================================================ painters

void paintMain(canvas& c, int w, int h, const mainView& v);  // hands over to paintCompact
void card(canvas& c, int x, int y, int w, const timept& now, std::string_view label, double pct,
          const timept& resets, bool hasData);
void drawTitleButtons(canvas& c, int w, bool small, const mainView& v);

// The long explanation of an error kind for the explanation box.
std::string errHelp(const error& e, bool ownSource);

// "%d %%" of a percentage, to the nearest integer (halves away from zero).
std::string pctText(double pct);

// ================================================================ hit test

// The area id under (x, y), layout units from the window's top-left corner:
// "pin", "opt", "min", "close", "refresh", "stats", "update" or "caption".
std::string_view mainHit(int x, int y, const mainView& v);

// Ids that show the hand cursor.
bool isControl(std::string_view id);
