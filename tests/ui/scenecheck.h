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

#include <algorithm>
#include <optional>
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

// ================================================================ boxes

// The scene painted as paintScene paints it, each command with the index of
// the element whose draw, after or tooltip function drew it (-1 for what the
// scene draws itself, the focus ring) and whether a tooltip drew it.
struct ownedPaint {
    canvas c;
    std::vector<int> owner;
    std::vector<bool> tip;
};

inline ownedPaint paintOwned(scene s) {
    ownedPaint out;
    auto wrap = [&out](drawFn& f, int i, bool tip) {
        if (!f) return;
        f = [&out, i, tip, inner = f](canvas& c, const elem& e) {
            out.owner.resize(c.cmds.size(), -1);
            out.tip.resize(c.cmds.size(), false);
            inner(c, e);
            out.owner.resize(c.cmds.size(), i);
            out.tip.resize(c.cmds.size(), tip);
        };
    };
    for (size_t i = 0; i < s.elems.size(); ++i) {
        wrap(s.elems[i].draw, int(i), false);
        wrap(s.elems[i].after, int(i), false);
        wrap(s.elems[i].tooltip, int(i), true);
    }
    paintScene(out.c, s);
    out.owner.resize(out.c.cmds.size(), -1);
    out.tip.resize(out.c.cmds.size(), false);
    return out;
}

// A command moved: a polyline by its points, anything else by its box.
inline drawCmd shifted(drawCmd d, int dx, int dy) {
    if (d.kind != op::polyline) d.x += float(dx), d.y += float(dy);
    for (pointf& p : d.pts) p.x += float(dx), p.y += float(dy);
    return d;
}

inline std::string cmdText(const drawCmd& d) {
    std::string out = "op " + std::to_string(int(d.kind)) + " at " + std::to_string(d.x) + "," + std::to_string(d.y) +
                      " \"" + d.text + "\"";
    if (!d.pts.empty()) out += " from " + std::to_string(d.pts[0].x) + "," + std::to_string(d.pts[0].y);
    return out;
}

// Each element in turn moved a few units towards the window's middle: all
// it draws moves with its box by as much, and nothing else drawn moves, so
// no element paints at numbers of its own or at another element's place.
// Its tooltip goes along too, but the window's edge may hold it on one axis
// (never on both). The window's background stays where the window is; the
// focus ring, which the scene draws around the moved box and keeps inside
// the window, is left out for the focused element. An element that draws
// nothing must be one that silent(e) allows: a group whose members draw.
template <class Silent>
void expectDrawnInItsBox(const scene& s, const std::string& what, Silent&& silent) {
    SCOPED_TRACE(what);
    const ownedPaint before = paintOwned(s);
    for (size_t i = 0; i < s.elems.size(); ++i) {
        const elem& e = s.elems[i];
        if (std::count(before.owner.begin(), before.owner.end(), int(i)) == 0) {
            EXPECT_TRUE(silent(e)) << e.id << " draws nothing of its own";
        }
        scene m = s;
        area& b = m.elems[i].box;
        const int dx = b.x + b.w / 2 < s.w / 2 ? 3 : -3, dy = b.y + b.h / 2 < s.h / 2 ? 2 : -2;
        b.x += dx, b.y += dy;
        const ownedPaint after = paintOwned(m);
        ASSERT_EQ(after.c.cmds.size(), before.c.cmds.size()) << e.id << " moved draws more or less";
        // How far its tooltip went, once its first command says so.
        std::optional<std::pair<int, int>> tipMove;
        for (size_t k = 0; k < after.c.cmds.size(); ++k) {
            const drawCmd &was = before.c.cmds[k], &now = after.c.cmds[k];
            if (before.owner[k] < 0 && (e.state & accFocused)) continue;
            const bool window = was.kind == op::rect && was.x == 0 && was.y == 0 && was.w == s.w && was.h == s.h;
            const bool mine = before.owner[k] == int(i) && !window;
            int mx = mine ? dx : 0, my = mine ? dy : 0;
            if (mine && before.tip[k]) {
                if (!tipMove) {
                    const int tx = now.x == was.x ? 0 : dx, ty = now.y == was.y ? 0 : dy;
                    EXPECT_TRUE(tx != 0 || ty != 0) << e.id << "'s tooltip stays behind";
                    tipMove = {tx, ty};
                }
                mx = tipMove->first, my = tipMove->second;
            }
            EXPECT_TRUE(now == shifted(was, mx, my))
                << e.id << " moved by " << dx << "," << dy << ": " << cmdText(was) << " of "
                << (before.owner[k] < 0 ? std::string("the scene") : s.elems[size_t(before.owner[k])].id)
                << (mine ? " did not move with it" : " moved") << ", now " << cmdText(now);
        }
    }
}
