// The options panel's working copy: built from the live option values when
// the panel opens, changed by the panel's clicks (switches, choices, pasted
// or cleared fields), and either written to the settings file and applied to
// the running program by optionsSave, or dropped. optionsSave reaches the
// settings store, the autostart entry and the windows only through the
// function values of `saveHost`, so native tests see what was written and
// called, in which order.
//
// The tokens are held in plain text while the panel is open: wipeTokens
// overwrites them when it closes, and they leave the working copy only in
// their protected form (encToken).
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lineedit.h"
#include "options.h"

// A field's text as it is typed, while the field takes the keyboard: the
// Home Assistant address ("haurl") or a named profile's Claude Code folder
// ("cfgdir").
struct typing {
    lineEdit edit;
    size_t first = 0;  // the first byte the field shows: a longer text scrolls
    std::string key = "haurl";
};

struct workCopy {
    // "taskbar", "top", "auto", "startmin", "popup", "upd", "notify"
    std::map<std::string, bool, std::less<>> optFlags;
    // "interval", "icon", "src" (0 Claude Code, 1 own token, 2 Home Assistant), "size" (1 compact), "hide",
    // "design" (0 dark, 1 light, 2 system), "lang" (0 German, 1 English)
    std::map<std::string, int, std::less<>> optInts;
    std::string tokenEdit, haTokenEdit;  // plain text
    bool tokenEdited = false, haTokenEdited = false;
    std::string haURLEdit;
    bool haURLRefused = false;  // the last paste into the address field was no address
    bool haURLAdjusted = false;  // the rule changed what was typed there (blanks, scheme, slashes)
    bool tokenRefused = false, haTokenRefused = false;  // the last paste into the token field was too long
    // The field that takes the keyboard, while one does (the address, or
    // the folder); what is typed reaches haURLEdit or configDirEdit only
    // through the field's rule, when typing ends.
    std::optional<typing> urlTyping;
    // A named profile's panel has a field for the Claude Code folder its
    // login is read from ("ClaudeConfigDir"); the default profile's has none.
    bool named = false;
    std::string configDirEdit;
};

// A fresh working copy: the live values, whether the autostart entry exists,
// and the stored tokens decoded (empty when absent or unreadable).
workCopy workFrom(const options& o, bool autostart, std::string ownToken, std::string haToken);

bool flagOf(const workCopy& w, std::string_view key);  // false for an unknown key
int intOf(const workCopy& w, std::string_view key);    // 0 for an unknown key

// Whether a field reacts: "tok" with the own-token source, "hatok" and
// "haurl" with Home Assistant, "cfgdir" with Claude Code in a named profile.
bool fieldOn(const workCopy& w, std::string_view key);

// White space as a paste sees it: the six ASCII blanks and the wide ones a
// copy from a web page, a chat or a document brings along (U+00A0, U+200B,
// U+2028, U+2029, U+202F, U+2060, U+3000, and U+FEFF, the byte-order mark
// some programs put in front). The length of the one at s[i], 0 when there
// is none.
size_t blankAt(std::string_view s, size_t i);
// s without such white space at either end.
std::string_view trimBlank(std::string_view s);
// Nothing but such white space: the field counts as empty.
inline bool isBlank(std::string_view s) { return trimBlank(s).empty(); }

// The most a field takes from the clipboard, in bytes of UTF-8: a token is a
// few hundred bytes, an address fewer. The clipboard is read no further.
inline constexpr size_t pasteMax = 4096;

// A pasted text without any white space, inside it too (a token copied
// across line breaks comes back whole). One pass, a step per byte of clip:
// steps, when given, counts them.
std::string pastedText(std::string_view clip, size_t* steps = nullptr);
// A pasted address: "http://" in front when it names no scheme, no "/" at its end.
std::string pastedURL(std::string_view s);
// An address the Home Assistant field takes: http or https; a host name of
// labels of letters, digits, "-" and "_" ("-" not at a label's ends), of
// which a label may also be internationalised (UTF-8; its ASCII form "xn--…"
// is held to the limits), each at most 63 characters and all at most 253,
// with an optional dot at the end; or a bracketed IPv6 address; an optional
// port from 1 to 65535; and a path of the characters an address may hold.
// A token has a part longer than any label, so it is never an address.
bool haAddressOK(std::string_view url);
// "Einfügen" of field "tok", "hatok" or "haurl" with the clipboard's text;
// an empty paste changes nothing. A paste longer than pasteMax, or one into
// the address field that is no address (a token pasted into the wrong
// field), is dropped and marks the field as refused until the next paste
// that it takes or its clear button; the caller wipes clip.
void pasteField(workCopy& w, std::string_view key, std::string_view clip);
// What a field shows in place of its value after a refused paste, nullptr
// when its last paste was taken.
const char* refusedNote(const workCopy& w, std::string_view key);
// A folder as typed or pasted: without blanks at its ends and without the
// quotes Explorer's "Copy as path" puts around it; blanks inside stay.
std::string folderText(std::string_view s);
// What the address field says after typing that the rule changed: the
// address it became, so that the change is not silent; empty otherwise.
std::string adjustedNote(const workCopy& w);
// A field takes the keyboard ("haurl" or "cfgdir"): typing starts from the
// value kept, all of it selected, the caret at its end.
void startTyping(workCopy& w, std::string_view key = "haurl");
// Typing ends. In the address field what was typed goes through the rule a
// pasted address goes through (no white space, "http://" in front without a
// scheme, no "/" at its end, an address the field takes); a field left
// empty stands for the default address, as "Standard" does. What the rule
// refuses is wiped and marks the field as refused, the address kept stays;
// what it changes marks the field as adjusted until it is typed in, pasted
// into or reset again. In the folder field it goes through folderText; left
// empty, it stands for Claude Code's own folder. False when refused; true,
// changing nothing, when no field was being typed in.
bool endTyping(workCopy& w);
// Ctrl+V while typing: the clipboard's text at the caret, in the address
// field without white space, in the folder field by folderText; a text
// longer than pasteMax, which no field takes, inserts nothing. The caller
// wipes clip.
void typingPaste(workCopy& w, std::string_view clip);
// "Leeren" of a token field; "Standard" of the address and the folder field.
void clearField(workCopy& w, std::string_view key);
// Overwrites and empties the plain-text tokens, and the address being typed.
void wipeTokens(workCopy& w);

// The program as optionsSave sees it. Every function is called on the window thread.
struct saveHost {
    std::function<void(const char* key, const std::string& value)> write;  // one key of "Optionen"
    std::function<void()> load;             // optionsLoad into the live values
    std::function<std::optional<std::string>()> autostartValue;  // the entry's text, nullopt when there is none
    std::function<void(bool on)> autostartSet;
    std::function<void(bool on)> setOnTop;  // writes "Vordergrund" and sets the window
    std::function<void()> updateIcon;
    std::function<void()> resizeMain;
    std::function<void()> forgetSource;     // what the old source gave: shown result, sensors, history
    std::function<void()> startFetch;
    std::function<void()> haHistoryRefresh;  // with force
};

// Writes the working copy to the settings file and applies it to the live
// values and the program: written keys, protected edited tokens, the
// autostart entry (autostartPlan: written when it is missing or names no
// file that exists, removed when switched off), reload, keep-on-top, icon
// and size, then a fetch when the source, a token or a shorter interval asks
// for one.
void optionsSave(const workCopy& w, options& live, const saveHost& h);
