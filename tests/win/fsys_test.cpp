// The core's file and environment primitives on Windows (fsys.cpp): wide
// paths for names beyond the ANSI code page, the replace that takes an
// existing file's place, removal, and the exact wide environment.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "fileio.h"
#include "wintempdir.h"

namespace {

bool exists(const std::string& path) { return GetFileAttributesW(u16(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// A name no ANSI code page holds: every step goes through the wide path.
TEST(Fsys, FilesUnderAWideName) {
    winTempDir dir;
    const std::string path = dir.file("Verlauf \xE2\x9C\x93 \xF0\x9F\x98\x80.csv");  // "Verlauf ✓ 😀.csv"
    std::string got;
    EXPECT_FALSE(fileRead(path, got));
    ASSERT_TRUE(fileWriteAtomic(path, "alt\n"));
    ASSERT_TRUE(fileWriteAtomic(path, "neu\n"));  // takes the existing file's place
    EXPECT_FALSE(exists(path + ".tmp"));
    ASSERT_TRUE(fileAppendLine(path, "mehr"));
    ASSERT_TRUE(fileRead(path, got));
    EXPECT_EQ(got, "neu\nmehr");
    EXPECT_TRUE(fileReadSecret(path, got, 8));
    EXPECT_EQ(got, "neu\nmehr");
    EXPECT_FALSE(fileReadSecret(path, got, 7)) << "over the cap";
    EXPECT_TRUE(fileRemove(path));
    EXPECT_FALSE(exists(path));
    EXPECT_FALSE(fileRemove(path)) << "already gone";
}

TEST(Fsys, PathsAndEnvironment) {
    EXPECT_EQ(pathJoin("C:\\Daten\\", "a.csv"), "C:\\Daten\\a.csv");
    EXPECT_EQ(pathJoin("C:\\Daten", "a.csv"), "C:\\Daten\\a.csv");
    EXPECT_EQ(fileOpen("C:\\\xC3\x28.txt", "rb"), nullptr) << "invalid UTF-8 names no file";
    _wputenv(L"ZW_FSYS_TEST=Gr\u00FC\u00DFe \u2713");
    EXPECT_EQ(envText("ZW_FSYS_TEST"), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93");
    _wputenv(L"ZW_FSYS_TEST=");
    EXPECT_EQ(envText("ZW_FSYS_TEST"), "");
}
