// What every window's scene must be, whatever the snapshot: ids unique, no
// element without a name, every box inside the window, each group before its
// members, every element with an action hit at its centre, and every text
// the painter draws belonging to an element that says it: one whose box
// holds the text's centre and whose name, value or description contains it,
// as said or in the short form the screen shows of it (a glyph standing for
// a button, such as ✕ or ↻, needs only an element there, whose name is
// spoken instead; a tooltip's lines belong to the element that shows it).
// This is what keeps drawing and speaking together.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "scene.h"
#include "testutil.h"
#include "texttable.h"

// The text without pictures: code points U+2190 to U+2BFF (arrows, the gear,
// the cross, the warning sign) and the blanks around them.
inline std::string withoutSymbols(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // U+2190 is E2 86 90, U+2BFF E2 AF BF.
        const unsigned char c1 = n == 3 ? static_cast<unsigned char>(s[i + 1]) : 0;
        const bool symbol = n == 3 && c == 0xE2 && c1 >= 0x86 && c1 <= 0xAF;
        if (!symbol) out.append(s.substr(i, n));
        i += n;
    }
    const size_t a = out.find_first_not_of(' '), b = out.find_last_not_of(' ');
    return a == std::string::npos ? "" : out.substr(a, b - a + 1);
}

// The element says the drawn text t: in its spoken form, or where the
// screen shows a short form, in that form beside the words.
inline bool saysIt(const elem& e, std::string_view t) {
    for (textField f : {textField::name, textField::value, textField::description})
        if (shownText(e, f).find(t) != std::string::npos) return true;
    return e.name.find(t) != std::string::npos || e.value.find(t) != std::string::npos ||
           e.description.find(t) != std::string::npos;
}

// A whole row of the table in the language of the moment: what stands in a
// line for a part too long to show ("Fehler" for an error's name).
inline bool isRowText(std::string_view t) {
    for (size_t i = 0; i < std::size(textTable); ++i)
        if (rowText(i) == t) return true;
    return false;
}

// A line short of room keeps some of its " · "-joined parts, and of a part
// maybe only its fact or a word for it (lineForms): each part drawn is said.
inline bool saysEachPart(const elem& e, std::string_view t) {
    for (size_t from = 0;;) {
        const size_t dot = t.find(" \u00b7 ", from);
        const std::string_view part = t.substr(from, dot == std::string_view::npos ? dot : dot - from);
        if (!saysIt(e, part) && !saysIt(e, withoutSymbols(part)) && !isRowText(withoutSymbols(part))) return false;
        if (dot == std::string_view::npos) return true;
        from = dot + 4;
    }
}

inline bool holds(const area& a, float x, float y) { return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h; }

inline void expectSound(const scene& s, const std::string& what) {
    SCOPED_TRACE(what);
    // 1. The elements themselves.
    std::set<std::string> ids;
    for (size_t i = 0; i < s.elems.size(); ++i) {
        const elem& e = s.elems[i];
        EXPECT_TRUE(ids.insert(e.id).second) << "id twice: " << e.id;
        EXPECT_FALSE(e.id.empty());
        EXPECT_FALSE(e.name.empty()) << "no name: " << e.id;
        const area& b = e.box;
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.w > 0 && b.h > 0 && b.x + b.w <= s.w && b.y + b.h <= s.h)
            << e.id << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h;
        if (!e.parent.empty()) {
            // The group comes before its members, and nothing else in between.
            const int g = sceneIndex(s, e.parent);
            ASSERT_GE(g, 0) << e.id << " in a group that is not there: " << e.parent;
            EXPECT_LT(size_t(g), i) << e.id;
            for (size_t j = size_t(g) + 1; j < i; ++j) {
                const elem* up = &s.elems[j];
                while (up && up->parent != e.parent && !up->parent.empty()) up = sceneFind(s, up->parent);
                EXPECT_TRUE(up && up->parent == e.parent) << s.elems[j].id << " between " << e.parent << " and " << e.id;
            }
        }
        const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        if (!e.action.empty()) {
            EXPECT_EQ(hitAction(s, cx, cy), e.action) << e.id << " at its centre";
        } else if (membersOf(s, e.id).empty()) {
            EXPECT_EQ(hitAction(s, cx, cy), "caption") << e.id << " lies over a control";
        }
    }
    // 2. Every text drawn belongs to an element that says it.
    canvas c;
    paintScene(c, s);
    const area* tipBox = nullptr;
    area tip{};
    for (size_t i = 0; i < c.cmds.size(); ++i) {
        const drawCmd& d = c.cmds[i];
        if (d.kind == op::round && d.color == colTooltip) {
            tip = {int(d.x), int(d.y), int(d.w), int(d.h)};
            tipBox = &tip;
        }
        if (d.kind != op::text) continue;
        // A text that a later rectangle covers wholly is not seen.
        bool covered = false;
        for (size_t j = i + 1; j < c.cmds.size() && !covered; ++j) {
            const drawCmd& r = c.cmds[j];
            covered = r.kind == op::rect && r.x <= d.x && r.y <= d.y && r.x + r.w >= d.x + d.w && r.y + r.h >= d.y + d.h;
        }
        if (covered) continue;
        const float x = d.x + d.w / 2, y = d.y + d.h / 2;
        const std::string t = withoutSymbols(d.text);
        bool ok = false;
        if (tipBox && holds(*tipBox, x, y)) {
            for (const elem& e : s.elems) ok = ok || ((e.state & (stTip | stHot)) && (saysIt(e, d.text) || saysIt(e, t)));
            EXPECT_TRUE(ok) << "the tooltip line \"" << d.text << "\" belongs to no element under the mouse";
            continue;
        }
        for (const elem& e : s.elems) {
            if (!holds(e.box, x, y)) continue;
            ok = ok || t.empty() || t == "\u2013" || saysIt(e, d.text) || saysIt(e, t) || saysEachPart(e, d.text);
        }
        EXPECT_TRUE(ok) << "\"" << d.text << "\" at " << d.x << "," << d.y << " is drawn but not spoken";
    }
}

// ================================================================ words

// What a screen reader is told of the scene (every name, value and
// description) is in whole words: each short form found, as "id field: form".
inline std::vector<std::string> shortFormsSpoken(const scene& s) {
    std::vector<std::string> out;
    for (const elem& e : s.elems) {
        const std::pair<const char*, const std::string*> fields[] = {
            {"name", &e.name}, {"value", &e.value}, {"description", &e.description}};
        for (const auto& [field, text] : fields)
            for (const std::string& f : shortFormsIn(*text)) out.push_back(e.id + " " + field + ": " + f);
    }
    return out;
}

inline void expectWords(const scene& s, const std::string& what) {
    EXPECT_EQ(shortFormsSpoken(s), std::vector<std::string>{}) << what;
}

// An event as gtest prints it.
inline void PrintTo(const sceneEvent& e, std::ostream* os) { *os << int(e.what) << ":" << e.id; }

// The ids of a scene in order.
inline std::vector<std::string> idsOf(const scene& s) {
    std::vector<std::string> out;
    for (const elem& e : s.elems) out.push_back(e.id);
    return out;
}

// ================================================================ English

// The words of a text: runs of letters (any byte of a character beyond
// ASCII counts as a letter, so "Schließen" is one word).
inline std::vector<std::string> wordsOf(std::string_view s) {
    std::vector<std::string> out;
    std::string w;
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            w += ch;
        } else if (!w.empty()) {
            out.push_back(std::move(w));
            w.clear();
        }
    }
    if (!w.empty()) out.push_back(std::move(w));
    return out;
}

// The words of the table's German that its English never uses: "Woche",
// "Stand", "Tagen", "Uhr", "Schließen" … A scene in English holds none.
inline const std::set<std::string>& germanOnlyWords() {
    static const std::set<std::string> words = [] {
        std::set<std::string> de, en, out;
        for (const textRow& r : textTable) {
            for (std::string& w : wordsOf(r.de)) de.insert(std::move(w));
            for (std::string& w : wordsOf(r.en)) en.insert(std::move(w));
        }
        for (const std::string& w : de)
            if (!en.contains(w)) out.insert(w);
        return out;
    }();
    return words;
}

// Every name, value and description of the scene, and every text its
// painter draws (tooltips included), that holds a word of German only, as
// "where: text".
inline std::vector<std::string> germanIn(const scene& s) {
    const std::set<std::string>& german = germanOnlyWords();
    std::vector<std::string> out;
    auto check = [&](std::string_view text, const std::string& where) {
        for (const std::string& w : wordsOf(text))
            if (german.contains(w)) {
                out.push_back(where + ": " + std::string(text));
                return;
            }
    };
    for (const elem& e : s.elems) {
        check(e.name, e.id + " name");
        check(e.value, e.id + " value");
        check(e.description, e.id + " description");
    }
    canvas c;
    paintScene(c, s);
    for (const drawCmd& d : c.cmds)
        if (d.kind == op::text) check(d.text, "drawn");
    return out;
}

inline void expectEnglish(const scene& s, const std::string& what) {
    EXPECT_EQ(germanIn(s), std::vector<std::string>{}) << what;
}
