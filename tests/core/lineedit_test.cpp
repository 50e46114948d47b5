// The keyboard's field: caret moves, removal and insertion on whole
// characters, the selection by Shift and by Ctrl+A, the cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lineedit.h"

namespace {

// A field after a series of steps: "k:<key>" presses a key, "s:<key>" the
// key with Shift held, anything else is typed.
lineEdit run(std::string start, const std::vector<std::string>& steps, size_t cap = 2048) {
    lineEdit e = editOf(std::move(start), cap);
    const struct {
        const char* name;
        editKey k;
    } keys[] = {{"k:left", editKey::left}, {"k:right", editKey::right},         {"k:home", editKey::home},
                {"k:end", editKey::end},   {"k:bs", editKey::backspace},        {"k:del", editKey::del},
                {"k:all", editKey::selectAll}};
    for (const std::string& s : steps) {
        bool pressed = false;
        const bool shift = s.starts_with("s:");
        for (const auto& k : keys)
            if ((shift ? "k:" + s.substr(2) : s) == k.name) editPress(e, k.k, shift), pressed = true;
        if (!pressed) editInsert(e, s);
    }
    return e;
}

TEST(LineEdit, StepsAndTheirResult) {
    const std::string umlaut = "\xC3\xBC", face = "\xF0\x9F\x98\x80";
    const struct {
        std::string start;
        std::vector<std::string> steps;
        std::string text;
        size_t caret;
        std::string selected;  // what Ctrl+C copies afterwards
    } rows[] = {
        {"", {"h", "a", ".", "l", "a", "n"}, "ha.lan", 6, ""},
        {"ha.lan", {"k:home", "http://"}, "http://ha.lan", 7, ""},
        {"ha.lan", {"k:left", "k:left", "k:left", ":"}, "ha.:lan", 4, ""},
        {"ha.lan", {"k:bs", "k:bs"}, "ha.l", 4, ""},
        {"ha.lan", {"k:home", "k:del", "k:right", "k:del"}, "alan", 1, ""},
        {"ha.lan", {"k:home", "k:bs", "k:end", "k:del"}, "ha.lan", 6, ""},   // nothing at the edges
        {"ha.lan", {"k:home", "k:left", "k:end", "k:right"}, "ha.lan", 6, ""},
        {"ha.lan", {"k:all"}, "ha.lan", 6, "ha.lan"},
        {"ha.lan", {"k:all", "x"}, "x", 1, ""},                              // typing replaces it
        {"ha.lan", {"k:all", "k:bs"}, "", 0, ""},
        {"ha.lan", {"k:all", "k:del"}, "", 0, ""},
        {"ha.lan", {"k:all", "k:left", "x"}, "xha.lan", 1, ""},              // an arrow ends it on its side
        {"ha.lan", {"k:home", "k:all", "k:right", "x"}, "ha.lanx", 7, ""},
        {"", {"k:all"}, "", 0, ""},                                          // nothing to select
        {"m" + umlaut + "nchen", {"k:home", "k:right", "k:right", "k:bs"}, "mnchen", 1, ""},
        {"a" + face, {"k:bs"}, "a", 1, ""},
        {"a" + face + "b", {"k:home", "k:right", "k:del"}, "ab", 1, ""},
        {"ha", {"\r\n.lan\t"}, "ha.lan", 6, ""},                            // control characters left out
        {"ha", {std::string("\x7F")}, "ha", 2, ""},
        // Shift selects from where the caret was; the arrows then end it on its side.
        {"ha.lan", {"s:left", "s:left"}, "ha.lan", 4, "an"},
        {"ha.lan", {"s:left", "s:left", "s:right"}, "ha.lan", 5, "n"},   // back over the anchor shrinks it
        {"ha.lan", {"k:left", "k:left", "k:left", "s:right", "s:left", "s:left"}, "ha.lan", 2, "."},  // across it
        {"ha.lan", {"k:home", "s:right", "s:left", "s:left"}, "ha.lan", 0, ""},
        {"ha.lan", {"k:left", "k:left", "s:home"}, "ha.lan", 0, "ha.l"},
        {"ha.lan", {"k:home", "s:end"}, "ha.lan", 6, "ha.lan"},
        {"ha.lan", {"k:home", "k:right", "s:end", "k:left", "x"}, "hxa.lan", 2, ""},
        {"ha.lan", {"s:home", "k:right"}, "ha.lan", 6, ""},
        {"ha.lan", {"s:left", "s:left", "s:left", "k:bs"}, "ha.", 3, ""},
        {"ha.lan", {"k:home", "s:right", "s:right", "k:del"}, ".lan", 0, ""},
        {"ha.lan", {"k:home", "s:right", "s:right", "http://"}, "http://.lan", 7, ""},
        {"ha.lan", {"k:all", "s:left"}, "ha.lan", 5, "ha.la"},               // Ctrl+A, then Shift narrows it
        {"m" + umlaut + "nchen", {"k:home", "k:right", "s:right"}, "m" + umlaut + "nchen", 3, umlaut},
    };
    for (const auto& r : rows) {
        const lineEdit e = run(r.start, r.steps);
        EXPECT_EQ(e.text, r.text) << r.start << " / " << r.steps.size();
        EXPECT_EQ(e.caret, r.caret) << r.start << " / " << r.text;
        EXPECT_EQ(editCopy(e), r.selected) << r.start << " / " << r.text;
    }
}

TEST(LineEdit, CapCutsAtACharacter) {
    const std::string umlaut = "\xC3\xBC";
    EXPECT_EQ(run("abc", {"de"}, 4).text, "abcd");
    EXPECT_EQ(run("abc", {umlaut}, 4).text, "abc") << "no half of a character";
    EXPECT_EQ(run("", {umlaut + umlaut + umlaut}, 5).text, umlaut + umlaut);
    EXPECT_EQ(editOf("abcdef", 3).text, "abc");
    EXPECT_EQ(run("abcd", {"k:all", "xy"}, 4).text, "xy") << "the selection makes room first";
}

TEST(LineEdit, CopyIsTheSelection) {
    EXPECT_EQ(editCopy(run("ha.lan", {})), "");
    EXPECT_EQ(editCopy(run("ha.lan", {"k:all"})), "ha.lan");
    lineEdit e = editOf("abc");
    e.caret = 99;  // a caret past the end (the text changed under it) is taken as the end
    editPress(e, editKey::backspace);
    EXPECT_EQ(e.text, "ab");
}

// Every character 1 unit wide, or `each` units: a field's measure in small.
widthFn perChar(int each = 1) {
    return [each](std::string_view s) {
        int n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n * each;
    };
}

// A field 4 units wide over a text of 1-unit characters.
TEST(LineEdit, ScrollKeepsTheCaretInViewAndNoMore) {
    const std::string u = "\xC3\xBC";
    const struct {
        const char* what;
        std::string text;
        size_t caret, first, want;
    } rows[] = {
        {"typed past the right edge: the caret at the edge", "abcdefghij", 10, 0, 6},
        {"moving left inside the view keeps it", "abcdefghij", 8, 6, 6},
        {"moving left past its start shows the caret there", "abcdefghij", 3, 6, 3},
        {"Home", "abcdefghij", 0, 6, 0},
        {"room on the right after a removal at the end", "abcdef", 6, 4, 2},
        {"a text shortened under the view comes back whole", "abc", 3, 6, 0},
        {"characters of two bytes count as one", u + u + u + u + u + u, 12, 0, 4},
        {"a start inside a character is taken before it", u + u + u, 6, 1, 0},
    };
    for (const auto& r : rows) {
        lineEdit e = editOf(r.text);
        e.caret = r.caret;
        EXPECT_EQ(editScroll(e, r.first, 4, perChar()), r.want) << r.what;
    }
}

// Characters 10 units wide; a click goes to the nearer boundary, a tie to
// the left one.
TEST(LineEdit, ClickPlacesTheCaretAtTheNearestBoundary) {
    const struct {
        std::string text;
        size_t first;
        int x;
        size_t want;
    } rows[] = {
        {"abcdef", 2, 14, 3}, {"abcdef", 2, 15, 3},  {"abcdef", 2, 16, 4},
        {"abcdef", 2, -5, 2}, {"abcdef", 2, 999, 6}, {"", 0, 30, 0},
        {"a\xC3\xBC" "b", 0, 12, 1}, {"a\xC3\xBC" "b", 0, 17, 3},
    };
    for (const auto& r : rows) {
        lineEdit e = editOf(r.text);
        editPress(e, editKey::selectAll);
        editClick(e, r.first, r.x, perChar(10));
        EXPECT_EQ(e.caret, r.want) << r.text << " at " << r.x;
        EXPECT_FALSE(hasSelection(e)) << "a click ends the selection";
    }
}

}  // namespace
