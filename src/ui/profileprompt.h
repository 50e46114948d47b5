// The small window that asks for a new profile's name („Neues Profil …“ in
// the notification icon's menu), without Windows: its state, scene and
// presses. A title bar with its close button, the name field (typed as the
// options panel's fields are, and taking the keyboard from the start), the
// name rule below it, and „Starten“ and „Abbrechen“; Enter starts, Escape
// cancels. A name the rule refuses is said in place of the rule, and the
// window stays.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "optionsedit.h"
#include "scene.h"
#include "typedfield.h"

struct promptState {
    typing name = {editOf("", 64), 0, "name"};
    std::string refused;  // the name last refused, empty while none was
};

struct promptView {
    const promptState* st = nullptr;  // never null while a scene is made
    std::string hover, focus, tip;     // as every popup's
    bool cues = false;
    uintptr_t icon = 0;
    bool caretOff = false;
};

constexpr int promptW = 400, promptH = 252;
// The name field's id and action.
inline constexpr const char* promptField = "text:name";
area promptFieldBox();

// Ids: "title", "close", "label", promptField, "rule", "start", "cancel".
scene promptScene(const promptView& v);

// „Starten“: the name typed, without blanks at its ends, when the rule takes
// it; none when it does not, and st then says which name was refused.
std::optional<std::string> promptName(promptState& st);
// After a key or typed text: the caret in view; a refusal said stays until
// the name changes.
void promptEdited(promptState& st, const measureFn& m);
// A press at x (layout units from the window's left) in the name field of
// the window's scene s: the caret to the nearest character boundary there.
void promptClick(promptState& st, const scene& s, int x, const measureFn& m);
// The caret of the name field where the scene s draws the field; none
// without the field.
std::optional<area> promptCaret(const promptState& st, const scene& s, const measureFn& m);
