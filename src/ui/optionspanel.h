// The options panel without Windows: its layout table, sizes, painter, hit
// test and click actions. Both columns are driven by the one table
// `optLayout`; the painter and optHit walk it the same way, so what is drawn
// and what is hit cannot drift apart. Everything the painter reads comes in
// one `optView`; the actions reach the program through `panelHost`.
//
// Sections: layout · view state · painter · hit test · clicks
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "optionsedit.h"

// ================================================================ layout

enum class rowKind { heading, toggle, choice, tokenField, note, urlField, updateRow };

struct optRow {
    rowKind kind;
    int labelW = 0;  // a choice's label width; below 1 the standard 110
    const char* label = "";
    const char* key = "";
    std::vector<int> values = {};          // choice values, left to right
    std::vector<const char*> labels = {};  // one per value
};

extern const std::vector<optRow> optLayout[2];  // left and right column

int optRowH(rowKind k);
int optHeight();  // the taller column's summed row heights
int lblW(const optRow& r);

constexpr int optWidth = 798;        // the panel, in layout units
inline int optPanelH() { return optHeight() + 196; }

// The frame's buttons: the title bar's close button, and the pills
// "Speichern" (0) and "Abbrechen" (1) at the foot.
area optCloseArea();
area optPillArea(int i);

// ================================================================ view state

// The update row as the release check describes it.
struct updRowState {
    std::string text;            // the status line
    uint32_t colour = colDim;
    bool avail = false;          // a newer release is known: "Zum Download"
};

struct optView {
    const workCopy* work = nullptr;  // never null while painting
    std::string hover;               // area id under the mouse; empty elsewhere
    updRowState upd;
    uintptr_t icon = 0;              // the big window icon (HICON), 0 = none
    std::string focus;               // action id with the keyboard focus; empty = none
    bool cues = false;               // focus cues shown: the keyboard was used
};

// ================================================================ painter

void paintOptions(canvas& c, int w, int h, const optView& v);

// A token as the panel shows it: blank → "kein Token hinterlegt"; up to 16
// bytes → one "•" per byte; longer → its first 12 bytes, "…", its last 4.
std::string maskToken(std::string_view token);

// ================================================================ hit test

// The area id under (x, y), layout units from the panel's top-left corner:
// "close", "save", "cancel", "tog:<key>", "seg:<key>:<j>", "paste:<key>",
// "clear:<key>", "updbtn", or "caption" for everything else (disabled
// fields included, so they drag the panel).
std::string optHit(int x, int y, const workCopy& w);

// ================================================================ clicks

struct panelHost {
    std::function<std::string()> clipboardText;
    std::function<void()> save;         // optionsSave of the working copy
    std::function<void()> close;        // optClose
    std::function<updRowState()> updStatus;
    std::function<void()> updCheck;     // "Jetzt prüfen"
    std::function<void()> updOpenPage;  // "Zum Download"
};

// What a press on an area does: switches and choices change the working
// copy, fields paste or clear, "save" saves then closes, "cancel" and
// "close" close, "updbtn" checks or opens the download page.
void optClick(std::string_view id, workCopy& w, const panelHost& h);
