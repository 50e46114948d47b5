// The new profile's name window: scene and presses.
#include "profileprompt.h"

#include "profile.h"
#include "texts.h"

namespace {

// Layout units. The rule's box ends at 122 + 72 = 194, 6 above the pills, which start at h - 52 =
// 200; a taller rule text needs promptH to grow too.
constexpr int pad = 24, fieldTop = 84, ruleTop = 122, ruleH = 72;
constexpr txt<0> fieldName = "Name des Profils";

// The rule, or what was refused and then the rule.
std::string ruleText(const promptState& st) {
    if (st.refused.empty()) return std::string(tr(profileRule));
    return tr("\u201e{1}\u201c taugt nicht als Profilname.", st.refused) + " " + std::string(tr(profileRule));
}

}  // namespace

area promptFieldBox() { return {pad, fieldTop, promptW - 2 * pad, typedH}; }

scene promptScene(const promptView& v) {
    const int w = promptW, h = promptH;
    scene s{w, h, {}};
    s.elems.push_back(titleBar(inBoth("Neues Profil"), w, h, v.icon, popupBand(w - 100)));
    s.elems.push_back(closeButton(w, h));

    elem label = element("label", accRole::staticText, inBoth(fieldName), {pad, 56, w - 2 * pad, 24});
    label.draw = [](canvas& c, const elem& e) {
        c.line(e.box.x, e.box.y, e.box.w, e.box.h, shownName(e), ui(false, 9), colText);
    };
    s.elems.push_back(std::move(label));

    const typing& t = v.st->name;
    // Id and action are the same string: the action makes the field take focus and presses, and
    // the id is what v.focus is compared with below.
    elem field = element(promptField, accRole::text, std::string(tr(fieldName)), promptFieldBox(), promptField);
    field.value = t.edit.text;
    field.draw = typedDraw(t, v.caretOff || v.focus != promptField);
    s.elems.push_back(std::move(field));

    elem rule = element("rule", accRole::staticText, inBoth([&v] { return ruleText(*v.st); }), {pad, ruleTop, w - 2 * pad, ruleH});
    // warn is worked out while the scene is built and kept by value, so drawing does not go back
    // to the prompt's state.
    rule.draw = [warn = !v.st->refused.empty()](canvas& c, const elem& e) {
        c.text(e.box.x, e.box.y, e.box.w, e.box.h, shownName(e), ui(false, 8), warn ? colStatusWarn : colMuted, dtWrap);
    };
    s.elems.push_back(std::move(rule));

    const struct {
        const char* id;
        txt<0> label;
        uint32_t fill;
    } pills[] = {{"start", "Starten", colAccent}, {"cancel", "Abbrechen", colSurface}};
    for (int i = 0; i < 2; ++i) {
        // Right-aligned to the margin: x is 160 and 272 for w = 400, and the second pill ends at
        // 376 = w - pad.
        elem p = element(pills[i].id, accRole::pushButton, inBoth(pills[i].label),
                         {w - 240 + 112 * i, h - 52, 104, 34}, pills[i].id);
        p.draw = [fill = pills[i].fill](canvas& c, const elem& e) {
            c.pill(e.box.x, e.box.y, e.box.w, e.box.h, shownName(e), fill, e.state & stHot);
        };
        s.elems.push_back(std::move(p));
    }
    // Comes last because it marks only elements already in the list.
    sceneMark(s, v.hover, v.focus, v.tip, v.cues);
    return s;
}

std::optional<std::string> promptName(promptState& st) {
    std::string name(trimBlank(st.name.edit.text));
    if (profileNameOK(name)) {
        st.refused.clear();
        return name;
    }
    // If a name of blanks alone is refused, this stays empty, and ruleText shows the plain rule.
    st.refused = name;
    return std::nullopt;
}

void promptEdited(promptState& st, const measureFn& m) {
    // Compared trimmed, as promptName stored it: after "x" is refused, typing "x " keeps the
    // message, "xy" clears it.
    if (trimBlank(st.name.edit.text) != st.refused) st.refused.clear();
    typedScroll(st.name, promptFieldBox().w, m);
}

void promptClick(promptState& st, const scene& s, int x, const measureFn& m) {
    // Without the field in s the press does nothing.
    if (const elem* f = sceneFind(s, promptField)) typedClick(st.name, f->box, x, m);
}

std::optional<area> promptCaret(const promptState& st, const scene& s, const measureFn& m) {
    const elem* f = sceneFind(s, promptField);
    return f ? std::optional(typedCaretAt(f->box, st.name, m)) : std::nullopt;
}
