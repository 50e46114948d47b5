// The native settings store: the private-profile model (names without case,
// first key wins, trimming, quotes), the encodings Windows writes, the value
// limit, in-place writes that leave every other line alone, and a write that
// cannot lose the file.
#include <gtest/gtest.h>

#include "fileio.h"
#include "ini.h"
#include "tempdir.h"

namespace {

// Literal bytes, NULs included.
template <size_t N>
std::string bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

const std::string profile =
    "; Einstellungen\r\n"
    "Lose=1\r\n"
    "[Optionen]\r\n"
    "  intervallmin  =  10  \r\n"
    "IntervallMin=2\r\n"
    ";Quelle=ha\r\n"
    "Quelle=\"eigen\"\r\n"
    "Modell='m'x'\r\n"
    "Halb=\"abc'\r\n"
    "Leer=\r\n"
    "OhneWert\r\n"
    "\r\n"
    "[ Fenster ]\r\n"
    "X=12\r\n"
    "[optionen]\r\n"
    "Spaet=ja\r\n";

TEST(IniRead, PrivateProfileModel) {
    tempDir td;
    std::string p = td.path("z.ini");
    writeBytes(p, profile);
    struct {
        const char *section, *key, *want;
    } cases[] = {
        {"Optionen", "IntervallMin", "10"},   // names without case, trimmed; the first key wins
        {"OPTIONEN", "INTERVALLMIN", "10"},
        {"Optionen", "Quelle", "eigen"},      // quotes dropped; the comment is no key
        {"Optionen", "Modell", "m'x"},        // one matching pair around the value
        {"Optionen", "Halb", "\"abc'"},
        {"Optionen", "Leer", ""},
        {"Optionen", "OhneWert", ""},
        {"Fenster", "X", "12"},
        {"Optionen", "X", "(def)"},           // keys belong to their section
        {"Optionen", "Lose", "(def)"},        // keys before any section belong to none
        {"Optionen", "Spaet", "ja"},          // a second section of the same name counts too
        {"Update", "Zuletzt", "(def)"},
    };
    for (const auto& c : cases) EXPECT_EQ(iniRead(p, c.section, c.key, "(def)"), c.want) << c.section << "/" << c.key;
    EXPECT_EQ(iniRead(td.path("fehlt.ini"), "Optionen", "Quelle", "claude"), "claude");
}

TEST(IniRead, EncodingsWindowsWrites) {
    tempDir td;
    struct {
        const char* name;
        std::string bytes;
        const char* want;
    } cases[] = {
        // "Müller €" in each form
        {"utf16", bytes("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0M\0\xFC\0l\0l\0e\0r\0 \0\xAC\x20\r\0\n\0"), "M\u00fcller \u20ac"},
        {"utf16-surrogates", bytes("\xFF\xFE[\0a\0]\0\n\0k\0=\0\x3D\xD8\x00\xDE"), "\U0001F600"},
        {"cp1252", "[a]\r\nk=M\xFCller \x80\r\n", "M\u00fcller \u20ac"},
        {"utf8", "[a]\nk=M\u00fcller \u20ac\n", "M\u00fcller \u20ac"},
        {"utf8-bom", "\xEF\xBB\xBF[a]\nk=M\u00fcller \u20ac\n", "M\u00fcller \u20ac"},
    };
    for (const auto& c : cases) {
        std::string p = td.path(std::string(c.name) + ".ini");
        writeBytes(p, c.bytes);
        EXPECT_EQ(iniRead(p, "a", "k", ""), c.want) << c.name;
    }
}

TEST(IniRead, ValueEndsAtNulAndAt4095Units) {
    tempDir td;
    std::string p = td.path("z.ini");
    std::string longAscii(5000, 'a');
    std::string emojiAtEdge = std::string(4094, 'b') + "\U0001F600";  // 4096 units: the pair does not fit
    writeBytes(p, "[a]\nlang=" + longAscii + "\nrand=" + emojiAtEdge + "\nnul=ab" + std::string(1, '\0') + "cd\n");
    EXPECT_EQ(iniRead(p, "a", "lang", ""), std::string(4095, 'a'));
    EXPECT_EQ(iniRead(p, "a", "rand", ""), std::string(4094, 'b'));
    EXPECT_EQ(iniRead(p, "a", "nul", ""), "ab");
}

TEST(IniWrite, ChangesOnlyTheKeysLine) {
    tempDir td;
    std::string p = td.path("z.ini");
    struct {
        const char *name, *section, *key, *value;
        std::string want;
    } cases[] = {
        {"replace-in-place", "OPTIONEN", "intervallmin", "15",
         "; c\r\n[Optionen]\r\nIntervallMin=15\r\nQuelle=ha\r\n\r\n[Fenster]\r\nX=1\r\n"},
        {"append-to-section", "Fenster", "Y", "2",
         "; c\r\n[Optionen]\r\n  IntervallMin = 5 \r\nQuelle=ha\r\n\r\n[Fenster]\r\nX=1\r\nY=2\r\n"},
        {"append-before-blank-line", "Optionen", "Kompakt", "",
         "; c\r\n[Optionen]\r\n  IntervallMin = 5 \r\nQuelle=ha\r\nKompakt=\r\n\r\n[Fenster]\r\nX=1\r\n"},
        {"new-section", "Update", "Zuletzt", "1700000000",
         "; c\r\n[Optionen]\r\n  IntervallMin = 5 \r\nQuelle=ha\r\n\r\n[Fenster]\r\nX=1\r\n[Update]\r\nZuletzt=1700000000\r\n"},
    };
    for (const auto& c : cases) {
        writeBytes(p, "; c\r\n[Optionen]\r\n  IntervallMin = 5 \r\nQuelle=ha\r\n\r\n[Fenster]\r\nX=1\r\n");
        iniWrite(p, c.section, c.key, c.value);
        EXPECT_EQ(readBytes(p), c.want) << c.name;
        EXPECT_EQ(iniRead(p, c.section, c.key, "(def)"), c.value) << c.name;
    }
    // No file yet; a file without a final line feed.
    std::string fresh = td.path("neu.ini");
    iniWrite(fresh, "Optionen", "Quelle", "ha");
    EXPECT_EQ(readBytes(fresh), "[Optionen]\r\nQuelle=ha\r\n");
    writeBytes(fresh, "[Optionen]\nQuelle=ha");
    iniWrite(fresh, "Optionen", "Kompakt", "0");
    EXPECT_EQ(readBytes(fresh), "[Optionen]\nQuelle=ha\nKompakt=0\n");
}

TEST(IniWrite, KeepsTheFilesEncoding) {
    tempDir td;
    std::string u16 = td.path("u16.ini");
    writeBytes(u16, bytes("\xFF\xFE[\0a\0]\0\r\0\n\0x\0=\0\xFC\0\r\0\n\0"));
    iniWrite(u16, "a", "k", "\u20ac\U0001F600");
    EXPECT_EQ(readBytes(u16), bytes("\xFF\xFE[\0a\0]\0\r\0\n\0x\0=\0\xFC\0\r\0\n\0k\0=\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0"));
    EXPECT_EQ(iniRead(u16, "a", "x", ""), "\u00fc");

    std::string ansi = td.path("ansi.ini");
    writeBytes(ansi, "[a]\r\nx=\xFC\x81\r\n");  // includes an unassigned byte, which must survive
    iniWrite(ansi, "a", "k", "\u00e4\u20ac\u4e2d");
    EXPECT_EQ(readBytes(ansi), "[a]\r\nx=\xFC\x81\r\nk=\xE4\x80?\r\n");

    std::string utf8 = td.path("utf8.ini");
    writeBytes(utf8, "[a]\nx=\u00fc\n");
    iniWrite(utf8, "a", "k", "\u00e4");
    EXPECT_EQ(readBytes(utf8), "[a]\nx=\u00fc\nk=\u00e4\n");
}

// The reader keeps the decoded file between reads: a change by another
// program, to the same size within the same second, is still seen, and so
// is one right after the reader's own write.
TEST(IniRead, FileChangedBehindItsBackReadsAnew) {
    tempDir td;
    std::string p = td.path("z.ini");
    writeBytes(p, "[a]\nk=1\n");
    EXPECT_EQ(iniRead(p, "a", "k", ""), "1");
    writeBytes(p, "[a]\nk=2\n");
    EXPECT_EQ(iniRead(p, "a", "k", ""), "2");
    iniWrite(p, "a", "j", "x");
    EXPECT_EQ(iniRead(p, "a", "j", ""), "x");
    writeBytes(p, "[a]\nk=3\nj=y\n");
    EXPECT_EQ(iniRead(p, "a", "k", ""), "3");
    EXPECT_EQ(iniRead(p, "a", "j", ""), "y");
    std::filesystem::remove(p);
    EXPECT_EQ(iniRead(p, "a", "k", "fehlt"), "fehlt");
}

bool failingReplace(const std::string&, const std::string&) { return false; }

TEST(IniWrite, StopBeforeReplaceKeepsTheOldFile) {
    tempDir td;
    std::string p = td.path("z.ini");
    writeBytes(p, "[Optionen]\nQuelle=ha\n");
    auto saved = fileReplace;
    fileReplace = failingReplace;
    iniWrite(p, "Optionen", "Quelle", "eigen");
    fileReplace = saved;
    EXPECT_EQ(readBytes(p), "[Optionen]\nQuelle=ha\n");
    EXPECT_FALSE(std::filesystem::exists(p + ".tmp"));
}

}  // namespace
