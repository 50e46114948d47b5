// The main window without Windows: its two layouts' sizes, the scene of
// either layout (the large one here, the compact one in compact.h), the
// title buttons both layouts share and the long error explanations.
// Everything the scene is made of comes in one `mainView`, so tests build the
// state directly and the window procedure fills it from the program-wide
// values.
//
// Sections: view state · geometry · sizes · scene · painters
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "canvas.h"
#include "errors.h"
#include "forecast.h"
#include "lang.h"
#include "placement.h"
#include "scene.h"
#include "texts.h"
#include "timept.h"
#include "usage.h"

// ================================================================ view state

struct mainView {
    std::shared_ptr<const usage> lastUsage;  // none yet: empty
    error lastErr;
    std::string lastPlan;
    bool fetching = false;     // as read under stateMu
    bool waitingNet = false;   // the last fetch found no network just after a wake or a network change
    std::string hover;         // id of the element under the mouse; empty elsewhere
    bool onTop = false;        // "Vordergrund"
    bool compactOpt = false;   // "Kompakt"
    bool ownSource = false;    // the source is a token of the user's own
    bool updAvail = false;     // a newer release is known
    std::string latest;        // its version, "1.6.0"
    timept now;                // taken once per paint
    uintptr_t icon = 0;        // the big window icon (HICON), 0 = none
    std::string profile;       // a named profile's name, shown in the title band; empty for the default
    std::optional<forecast> sessionPace, weekPace;  // paceForecast over the history on show
    std::string focus;         // id of the element with the keyboard focus; empty = none
    bool cues = false;         // focus cues shown: the keyboard was used
    std::string tip;           // id of the button whose tooltip shows, once the mouse rested on it
};

// ================================================================ geometry

// Title buttons, left to right; left edges measured from the window width.
struct titleButton {
    const char* id;
    int fromRightLarge;
    int fromRightCompact;
    txt<0> name;  // what a screen reader calls it
};
extern const titleButton titleButtons[4];
int titleLeft(const titleButton& b, int w, bool small);

// One layout's controls: the scene's boxes take these numbers, and where the
// glyphs lie inside them.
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
// other from cardTop.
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

// ================================================================ scene

// The window's elements in the layout on show: the title bar with its four
// buttons, the cards (the large layout's session and weekly ones show the
// forecast as a tooltip and carry it in their description), or the
// explanation box, and the footer.
scene mainScene(const mainView& v);

// ================================================================ painters

// A limit card in its box b.
void card(canvas& c, const area& b, const timept& now, std::string_view label, double pct,
          const timept& resets, bool hasData);
// A card's third line: when it resets, or why no time is known.
std::string resetLine(const timept& now, double pct, const timept& resets, bool hasData);
// The card of the extra credits carries this label.
constexpr txt<0> creditLabel = "Extra-Guthaben (Monat)";

// The title bar with its buttons, and the footer, as both layouts have them.
void titleElems(scene& s, const mainView& v, bool small);
void footerElems(scene& s, const mainView& v, bool small);

// The footer's status line of either layout, or the update notice in its place.
statusLine mainStatus(const mainView& v);
// Where the status line is drawn, and the footer's two buttons; a window w x h.
area statusArea(const mainView& v, int w, int h);
area statsButton(const mainView& v, int w, int h);
area refreshButton(const mainView& v, int w, int h);

// The long explanation of an error kind for the explanation box.
std::string errHelp(const error& e, bool ownSource);
