// The keyboard's field: caret moves, removal and insertion on whole
// characters, the selection by Shift and by Ctrl+A, word steps with Ctrl,
// undo, cut, a double click's word, the cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lineedit.h"

namespace {

// A field after a series of steps: "k:<key>" presses a key, "s:<key>" the
// key with Shift held, "k:cut" is Ctrl+X, "k:word" a double click at the
// caret, anything else is typed.
lineEdit run(std::string start, const std::vector<std::string>& steps, size_t cap = 2048) {
    lineEdit e = editOf(std::move(start), cap);
    const struct {
        const char* name;
        editKey k;
    } keys[] = {{"k:left", editKey::left},      {"k:right", editKey::right},       {"k:home", editKey::home},
                {"k:end", editKey::end},        {"k:bs", editKey::backspace},      {"k:del", editKey::del},
                {"k:all", editKey::selectAll},  {"k:wl", editKey::wordLeft},       {"k:wr", editKey::wordRight},
                {"k:wbs", editKey::wordBackspace}, {"k:wdel", editKey::wordDel}, {"k:undo", editKey::undo}};
    for (const std::string& s : steps) {
        bool pressed = false;
        const bool shift = s.starts_with("s:");
        for (const auto& k : keys)
            if ((shift ? "k:" + s.substr(2) : s) == k.name) editPress(e, k.k, shift), pressed = true;
        if (s == "k:cut") editCut(e), pressed = true;
        if (s == "k:word") editSelectWord(e), pressed = true;
        if (!pressed) editInsert(e, s);
    }
    return e;
}

// A field, the steps on it, and the text, caret and selection (what
// Ctrl+C copies) they leave.
struct stepRow {
    std::string start;
    std::vector<std::string> steps;
    std::string text;
    size_t caret;
    std::string selected;
};

void expectSteps(const std::vector<stepRow>& rows) {
    for (const stepRow& r : rows) {
        std::string said = "\"" + r.start + "\"";
        for (const std::string& st : r.steps) said += " " + st;
        const lineEdit e = run(r.start, r.steps);
        EXPECT_EQ(e.text, r.text) << said;
        EXPECT_EQ(e.caret, r.caret) << said;
        EXPECT_EQ(editCopy(e), r.selected) << said;
    }
}

TEST(LineEdit, StepsAndTheirResult) {
    const std::string umlaut = "\xC3\xBC", face = "\xF0\x9F\x98\x80";
    expectSteps({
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
        // A selection made leftwards goes whole, anchor and all: the keys
        // after it act at its start, nothing to its right stays selected.
        {"abcdef", {"k:left", "k:left", "s:left", "s:left", "k:del", "X"}, "abXef", 3, ""},
        {"abcdef", {"k:left", "k:left", "s:left", "s:left", "k:bs"}, "abef", 2, ""},
        {"abcdef", {"k:left", "k:left", "s:left", "s:left", "X"}, "abXef", 3, ""},
        {"abcdef", {"k:left", "k:left", "s:home", "k:del", "X"}, "Xef", 1, ""},
        {"abcdef", {"k:left", "k:left", "s:left", "s:left", "k:cut", "s:right"}, "abef", 3, "e"},
        {"abcdef", {"k:left", "k:left", "s:left", "s:left", "k:wdel"}, "abef", 2, ""},
    });
}

// Ctrl with the arrows, Backspace and Delete over an address, blanks and
// characters beyond ASCII; and a double click's word.
TEST(LineEdit, WordByWord) {
    const std::string url = "http://ha.lan", dom = "http://\u0434\u043e\u043c.local";
    expectSteps({
        {url, {"k:wl"}, url, 10, ""},
        {url, {"k:wl", "k:wl", "k:wl"}, url, 7, ""},
        {url, {"k:wl", "k:wl", "k:wl", "k:wl", "k:wl", "k:wl"}, url, 0, ""},  // stops at the start
        {url, {"k:home", "k:wr"}, url, 4, ""},
        {url, {"k:home", "k:wr", "k:wr"}, url, 7, ""},
        {url, {"k:wr"}, url, 13, ""},                                          // and at the end
        {url, {"s:wl"}, url, 10, "lan"},
        {url, {"s:wl", "s:wl", "s:wl"}, url, 7, "ha.lan"},
        {url, {"k:home", "s:wr", "s:wr"}, url, 7, "http://"},
        {url, {"k:all", "k:wl"}, url, 0, ""},                                  // from the selection's start
        {url, {"k:home", "k:right", "s:right", "k:wr"}, url, 4, ""},           // from its end
        {"ab  cd ef", {"k:home", "k:wr"}, "ab  cd ef", 4, ""},                 // the blanks go with the word
        {"ab  cd ef", {"k:wl", "k:wl"}, "ab  cd ef", 4, ""},
        {"ab cd  ", {"k:wl"}, "ab cd  ", 3, ""},
        {dom, {"k:wl", "k:wl", "k:wl"}, dom, 7, ""},                           // "дом" is one word
        {url, {"k:wbs"}, "http://ha.", 10, ""},
        {url, {"k:wbs", "k:wbs", "k:wbs"}, "http://", 7, ""},
        {url, {"k:home", "k:wdel"}, "://ha.lan", 0, ""},
        {url, {"k:home", "k:wr", "k:wdel"}, "httpha.lan", 4, ""},
        {url, {"k:wdel"}, url, 13, ""},                                        // nothing right of the end
        {url, {"k:home", "k:wbs"}, url, 0, ""},
        {url, {"s:left", "k:wbs"}, "http://ha.la", 12, ""},                    // a selection goes first
        {url, {"k:home", "k:right", "k:word"}, url, 4, "http"},
        {url, {"k:home", "k:wr", "k:right", "k:word"}, url, 7, "://"},
        {url, {"k:word"}, url, 13, "lan"},                                     // at the end: the last word
        {dom, {"k:home", "k:wr", "k:wr", "k:word"}, dom, 13, "\u0434\u043e\u043c"},
        {"", {"k:word"}, "", 0, ""},
    });
}

// Ctrl+Z: a run of typed characters goes back as one edit, every other edit
// by itself, with the selection it had; a second Ctrl+Z takes it back.
TEST(LineEdit, UndoTheLastEdit) {
    expectSteps({
        {"ha.lan", {"k:undo"}, "ha.lan", 6, ""},                                   // nothing to undo
        {"ha.lan", {"x", "y", "z", "k:undo"}, "ha.lan", 6, ""},                    // a typed run as one
        {"ha.lan", {"x", "k:left", "y", "k:undo"}, "ha.lanx", 6, ""},              // a move ends the run
        {"ha", {"x", ".lan", "k:undo"}, "hax", 3, ""},                             // a paste by itself
        {"ha.lan", {"k:bs", "k:undo", "k:undo"}, "ha.la", 5, ""},                  // twice takes it back
        {"ha.lan", {"k:all", "k:del", "k:undo"}, "ha.lan", 6, "ha.lan"},           // with its selection
        {"ha.lan", {"k:all", "x", "y", "k:undo"}, "ha.lan", 6, "ha.lan"},          // typed over a selection
        {"http://ha.lan", {"k:wbs", "k:undo"}, "http://ha.lan", 13, ""},
        {"ha.lan", {"s:left", "s:left", "s:left", "k:cut", "k:undo"}, "ha.lan", 3, "lan"},
        {"ha", {"x", "k:home", "k:bs", "k:undo"}, "ha", 2, ""},  // a key that changes nothing is no edit
    });
}

TEST(LineEdit, CutGivesTheSelection) {
    lineEdit e = editOf("http://ha.lan");
    EXPECT_EQ(editCut(e), "") << "nothing without a selection";
    EXPECT_EQ(e.text, "http://ha.lan");
    editPress(e, editKey::wordLeft, true);
    EXPECT_EQ(editCut(e), "lan");
    EXPECT_EQ(e.text, "http://ha.");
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
