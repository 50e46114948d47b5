// The new profile's name window: its scene (sound, the field focused with
// its caret, the rule below it), what „Starten“ makes of the name typed, and
// the refusal said in place of the rule until the name changes.
#include "profileprompt.h"

#include <gtest/gtest.h>

#include "drawfind.h"
#include "scenecheck.h"
#include "textstyle.h"

namespace {

promptView viewOf(const promptState& st) {
    promptView v;
    v.st = &st;
    v.focus = promptField;
    return v;
}

TEST(profilePrompt, SceneWithTheFieldFocused) {
    promptState st;
    editInsert(st.name.edit, "Kunde 2");
    const scene s = promptScene(viewOf(st));
    expectSound(s, "name typed");
    expectWords(s, "name typed");
    const elem* field = sceneFind(s, promptField);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->value, "Kunde 2");
    EXPECT_EQ(field->name, "Name des Profils");
    EXPECT_TRUE(field->state & accFocused);
    EXPECT_EQ(sceneFind(s, "title")->name, "Neues Profil");
    EXPECT_EQ(sceneFind(s, "start")->name, "Starten");
    EXPECT_EQ(sceneFind(s, "rule")->name.rfind("Ein Profilname hat 1 bis 32 Zeichen", 0), 0u);
    canvas c;
    paintScene(c, s);
    ASSERT_TRUE(findText(c, "Kunde 2"));
    bool caret = false;
    for (const drawCmd* r : allOf(c, op::rect)) caret |= r->w == 1 && r->color == colText;
    EXPECT_TRUE(caret) << "the caret shows where one types";

    scopedStyle en(enUS);
    const scene e = promptScene(viewOf(st));
    EXPECT_EQ(sceneFind(e, "title")->name, "New profile");
    EXPECT_EQ(sceneFind(e, "start")->name, "Start");
}

// In English the window says and draws English only, the refusal too, and
// its ids are those of the German window.
TEST(profilePrompt, EnglishWithTheSameIds) {
    promptState st;
    editInsert(st.name.edit, "LPT1");
    const scene de = promptScene(viewOf(st));
    ASSERT_FALSE(promptName(st));
    scopedStyle en(enUS);
    for (const scene& s : {promptScene(viewOf(promptState{})), promptScene(viewOf(st))}) {
        expectEnglish(s, "name window");
        expectSound(s, "name window");
        expectWords(s, "name window");
        EXPECT_EQ(idsOf(s), idsOf(de));
    }
    EXPECT_EQ(sceneFind(promptScene(viewOf(st)), "rule")->name.rfind("\u201cLPT1\u201d cannot be a profile name. A profile name", 0),
              0u);
}

TEST(profilePrompt, StartTakesOnlyANameTheRuleTakes) {
    const struct {
        const char* typed;
        const char* name;  // nullptr: refused
    } rows[] = {
        {"Arbeit", "Arbeit"},
        {"  Kunde 2 ", "Kunde 2"},  // blanks at the ends are not part of a name
        {"", nullptr},
        {"nul", nullptr},
        {"a\\b", nullptr},
        {"12345678901234567890123456789012x", nullptr},
    };
    for (const auto& r : rows) {
        promptState st;
        editInsert(st.name.edit, r.typed);
        const std::optional<std::string> got = promptName(st);
        EXPECT_EQ(got.has_value(), r.name != nullptr) << r.typed;
        if (got) {
            EXPECT_EQ(*got, r.name);
            EXPECT_TRUE(st.refused.empty());
        }
    }
}

// A refused name is named in place of the rule, in the warning colour; a
// move of the caret keeps the notice, a change of the name takes it away.
TEST(profilePrompt, RefusalStaysUntilTheNameChanges) {
    promptState st;
    editInsert(st.name.edit, "CON");
    ASSERT_FALSE(promptName(st));
    scene s = promptScene(viewOf(st));
    expectSound(s, "refused");
    const std::string said = sceneFind(s, "rule")->name, shown = shownName(*sceneFind(s, "rule"));
    EXPECT_EQ(shown.rfind("\u201eCON\u201c taugt nicht als Profilname. Ein Profilname hat", 0), 0u) << shown;
    EXPECT_NE(said.find("Leerzeichen, Bindestriche und Unterstriche, ohne"), std::string::npos)
        << "heard with words for the signs: " << said;
    expectWords(s, "refused");
    canvas c;
    paintScene(c, s);
    ASSERT_TRUE(findText(c, shown));
    EXPECT_EQ(findText(c, shown)->color, colStatusWarn);

    editPress(st.name.edit, editKey::left);
    promptEdited(st, fixedMeasure);
    EXPECT_EQ(st.refused, "CON");
    editInsert(st.name.edit, "x");
    promptEdited(st, fixedMeasure);
    EXPECT_TRUE(st.refused.empty());
    EXPECT_EQ(sceneFind(promptScene(viewOf(st)), "rule")->name.rfind("Ein Profilname", 0), 0u);
}

// Each element moved, with a name typed and selected, refused, and with the
// mouse and the focus on each control: what it draws goes with it; and the
// caret the Windows layer is given, and a press into the field, follow the
// field's box.
TEST(profilePrompt, EveryElementDrawsInItsBox) {
    promptState typed, refused;
    editInsert(typed.name.edit, "Kunde 2");
    editPress(typed.name.edit, editKey::selectAll);
    editInsert(refused.name.edit, "CON");
    ASSERT_FALSE(promptName(refused));
    for (const promptState* st : {&typed, &refused})
        for (const char* id : {"", "close", "start", "cancel"}) {
            promptView v = viewOf(*st);
            if (*id) v.hover = v.tip = v.focus = id;
            v.cues = true;
            expectDrawnInItsBox(promptScene(v), std::string("at ") + id, [](const elem&) { return false; });
        }

    promptState st;
    editInsert(st.name.edit, "Kunde");
    scene s = promptScene(viewOf(st));
    const std::optional<area> caret = promptCaret(st, s, fixedMeasure);
    ASSERT_TRUE(caret);
    area& box = s.elems[size_t(sceneIndex(s, promptField))].box;
    box.x += 30, box.y += 20;
    const std::optional<area> moved = promptCaret(st, s, fixedMeasure);
    ASSERT_TRUE(moved);
    EXPECT_EQ(std::pair(moved->x, moved->y), std::pair(caret->x + 30, caret->y + 20));
    // Two characters in, where the moved field shows them.
    promptClick(st, s, box.x + typedPad + fixedMeasure("Ku", typedFont()) + 1, fixedMeasure);
    EXPECT_EQ(st.name.edit.caret, 2u);
}

}  // namespace
