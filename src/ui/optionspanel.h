// The options panel without Windows: its layout table, sizes, scene and click
// actions. Both columns are driven by the one table `optLayout`, which the
// scene walks row by row. Everything the scene is made of comes in one
// `optView`; the actions reach the program through `panelHost`.
//
// Sections: layout · view state · scene · clicks · typing
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "lang.h"
#include "optionsedit.h"
#include "scene.h"
#include "texts.h"
#include "typedfield.h"

// ================================================================ layout

// A folderField is a named profile's alone: the default profile's panel
// leaves it out, and is exactly as it was.
enum class rowKind { heading, toggle, choice, tokenField, note, urlField, updateRow, folderField };

struct optRow {
    rowKind kind;
    int labelW = 0;  // a choice's label width; below 1 the standard 110
    txt<0> label = {};  // none for the rows their heading names
    const char* key = "";
    std::vector<int> values = {};      // choice values, left to right
    std::vector<txt<0>> labels = {};  // one per value
};

extern const std::vector<optRow> optLayout[2];  // left and right column

int optRowH(rowKind k);
// The taller column's summed row heights; named: a named profile's panel,
// with the rows only it has.
int optHeight(bool named = false);
int lblW(const optRow& r);

constexpr int optWidth = 798;        // the panel, in layout units
inline int optPanelH(bool named = false) { return optHeight(named) + 196; }

// The pills "Speichern" (0) and "Abbrechen" (1) at the foot; the close
// button lies where every popup's does (closeBox).
area optPillArea(int i, bool named = false);

// ================================================================ view state

// The update row as the release check describes it.
struct updRowState {
    std::string text;            // the status line
    uint32_t colour = colDim;
    bool avail = false;          // a newer release is known: "Zum Download"
    std::string spoken = {};           // the line in words; empty: as drawn
    std::vector<linePart> parts = {};  // its parts where it joins some with " · "; empty: the text alone
};
// The release check's state as the row shows it and says it.
template <class F>
updRowState updRow(F&& status, bool avail) {
    statusLine shown = status();
    std::string spoken = said(status).text;
    std::vector<linePart> parts = partsOf(shown);
    return {std::move(shown.text), shown.colour, avail, std::move(spoken), std::move(parts)};
}

struct optView {
    const workCopy* work = nullptr;  // never null while a scene is made
    std::string hover;               // id of the element under the mouse; empty elsewhere
    updRowState upd;
    uintptr_t icon = 0;              // the big window icon (HICON), 0 = none
    std::string focus;               // id of the element with the keyboard focus; empty = none
    bool cues = false;               // focus cues shown: the keyboard was used
    std::string tip;                 // id of the button whose tooltip shows, once the mouse rested on it
    bool caretOff = false;           // the caret's blink is in its dark half
    std::string profile = {};        // a named profile's name, beside the title; empty for the default
};

// ================================================================ scene

// The title bar with its close button, both columns row by row (a switch
// is a check box over its whole row; a choice a group of radio buttons
// named by its label, "Abruf alle"; a field a group of its text and its two
// buttons, named as its heading names it), the disclaimer, the version and
// the two pills. Ids: "close", "tog:<key>", "choice:<key>" with
// "seg:<key>:<j>", "field:<key>" with "text:<key>", "paste:<key>" and
// "clear:<key>", "updtext", "updbtn", "row:<n>" for headings and notes,
// "disclaimer", "version", "save", "cancel"; an element with an action has
// that action as its id.
scene optScene(const optView& v);

// A token as the panel shows it: blank → "kein Token hinterlegt"; up to 16
// bytes → one "•" per byte; longer → its first 12 bytes, "…", its last 4.
std::string maskToken(std::string_view token);

// ================================================================ clicks

struct panelHost {
    std::function<std::string()> clipboardText;
    std::function<void()> save;         // optionsSave of the working copy
    std::function<void()> close;        // optClose
    std::function<updRowState()> updStatus;
    std::function<void()> updCheck;     // "Jetzt prüfen"
    std::function<void()> updOpenPage;  // "Zum Download"
    std::function<void(const std::string&)> setClipboardText;  // Ctrl+C in the address field
    measureFn measure;  // the field's text as the panel draws it, for the caret and the scrolling
    // "Wählen …" of the folder field: the system's folder picker, opened at
    // the folder given (none: where it likes); none when the user cancels.
    std::function<std::optional<std::string>(const std::string& from)> pickFolder = {};
};

// What a press on an area does: switches and choices change the working
// copy, fields paste, clear or pick a folder, "save" saves then closes, "cancel" and
// "close" close, "updbtn" checks or opens the download page. A press
// anywhere but in the address field ends typing there first; "save" then
// saves nothing while the typed address is refused, so that the field's
// notice shows.
void optClick(std::string_view id, workCopy& w, const panelHost& h);

// ================================================================ typing

// The fields that take the keyboard, while they are on: the Home Assistant
// address, and a named profile's Claude Code folder. Their elements have
// these ids and actions; the token fields stay paste-only and never give
// their text away.
inline constexpr const char* typedField = "text:haurl";
inline constexpr const char* typedFolder = "text:cfgdir";
// The key of the field a typed field's id names ("haurl", "cfgdir"); nullptr for any other id.
const char* typedKeyOf(std::string_view id);

// Typing follows the keyboard focus: the focus on a typed field (Tab, a
// screen reader) starts it with the whole value selected, the focus
// elsewhere (or the field off) ends it through the field's rule
// (endTyping). Called where the focus moves, never while a scene is made;
// a click starts typing through typingClick first.
void typingFollows(workCopy& w, std::string_view focus, const panelHost& h);
// A press at x (layout units from the panel's left) in a typed field (key
// "haurl" or "cfgdir") of the panel's scene s: the caret to the nearest
// character boundary of the text as the field shows it, so that a first
// press starts typing there without moving the view; a double press (word)
// selects the word there.
void typingClick(workCopy& w, const scene& s, int x, const panelHost& h, bool word = false, std::string_view key = "haurl");
// The caret of the field being typed in, in layout units, where the scene s
// draws it; none while no field is. The Windows layer puts the system caret
// there, for the magnifier and screen readers.
std::optional<area> typingCaret(const workCopy& w, const scene& s, const panelHost& h);

// A key while a field is being typed in; false when none is, so that the
// key is the panel's. Copy puts the selection on the clipboard, cut too and
// removes it, paste inserts by the address field's paste rule; extend
// (Shift held) makes the arrows, word steps, Home and End select; the
// field scrolls to keep the caret in view.
bool typingKey(workCopy& w, typedKey k, const panelHost& h, bool extend = false);
// Typed characters (UTF-8); false when no field is being typed in.
bool typingText(workCopy& w, std::string_view s, const panelHost& h);
// A screen reader sets a typed field's text (key "haurl" or "cfgdir"): while
// it is typed in, the text typed so far is replaced; otherwise the text goes
// through the field's rule at once, as typed and the field left.
void typingSet(workCopy& w, std::string_view s, const panelHost& h, std::string_view key = "haurl");
