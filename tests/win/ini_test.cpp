// The settings store on the private-profile functions: values come back as
// written, in UTF-8, and files written in UTF-16 are read.
#include "ini.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "winstr.h"
#include "wintempdir.h"

TEST(INI, WriteAndReadBack) {
    winTempDir d;
    std::string f = d.file("Zeigwerk.ini");
    EXPECT_EQ(iniRead(f, "Optionen", "IntervallMin", "5"), "5") << "missing file gives the default";
    struct row {
        const char* key;
        std::string value;
    } rows[] = {
        {"IntervallMin", "10"},
        {"HAUrl", "http://homeassistant.local:8123"},
        {"Modell", ""},  // an empty value keeps the key
        {"Neueste", "Grüße € 😀 Woche · Opus"},
        {"Token", std::string(3000, 'A') + "=="},
    };
    for (const row& r : rows) iniWrite(f, "Optionen", r.key, r.value);
    iniWrite(f, "Fenster", "X", "-120");
    for (const row& r : rows) EXPECT_EQ(iniRead(f, "Optionen", r.key, "fehlt"), r.value) << r.key;
    EXPECT_EQ(iniRead(f, "Fenster", "X", "-99999"), "-120");
    EXPECT_EQ(iniRead(f, "Fenster", "Y", "-99999"), "-99999") << "absent key gives the default";
    EXPECT_EQ(iniRead(f, "Update", "Zuletzt", "0"), "0") << "absent section gives the default";

    iniWrite(f, "Optionen", "IntervallMin", "15");
    EXPECT_EQ(iniRead(f, "Optionen", "IntervallMin", "5"), "15");
    EXPECT_EQ(iniRead(f, "Optionen", "HAUrl", ""), "http://homeassistant.local:8123") << "other keys left alone";
}

TEST(INI, LongValueIsCutAt4095CodeUnits) {
    winTempDir d;
    std::string f = d.file("lang.ini");
    iniWrite(f, "Optionen", "Token", std::string(5000, 'T'));
    EXPECT_EQ(iniRead(f, "Optionen", "Token", ""), std::string(4095, 'T'));
}

// Files another writer made, in the ANSI code page or in UTF-16LE with a
// byte-order mark, are read, and writing a key leaves the rest of them alone.
TEST(INI, ReadsAndExtendsFilesWrittenElsewhere) {
    winTempDir d;
    std::wstring text = L"[Optionen]\r\nQuelle=eigen\r\nHAUrl=http://k\u00fcche.local:8123\r\n";
    std::string utf16 = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    std::string ansi =
        "[Optionen]\r\nQuelle=eigen\r\nHAUrl=http://k\xFC"
        "che.local:8123\r\n";
    for (const auto& [name, bytes] : {std::pair{"utf16.ini", utf16}, std::pair{"ansi.ini", ansi}}) {
        std::string f = d.file(name);
        std::ofstream(std::filesystem::path(u16(f)), std::ios::binary) << bytes;
        EXPECT_EQ(iniRead(f, "Optionen", "Quelle", "claude"), "eigen") << name;
        EXPECT_EQ(iniRead(f, "Optionen", "HAUrl", ""), "http://küche.local:8123") << name;
        iniWrite(f, "Optionen", "Kompakt", "0");
        EXPECT_EQ(iniRead(f, "Optionen", "Kompakt", "1"), "0") << name;
        EXPECT_EQ(iniRead(f, "Optionen", "HAUrl", ""), "http://küche.local:8123") << name;
    }
}

// Portable mode is switched on by an empty settings file beside the exe: the
// first write must make it UTF-16 as it does a missing one, or every
// character outside the ANSI code page comes back as "?".
TEST(INI, EmptyFileTakesTextOutsideTheCodePage) {
    winTempDir d;
    const std::string f = d.file("Zeigwerk.ini");
    std::ofstream(std::filesystem::path(u16(f)), std::ios::binary).flush();
    ASSERT_EQ(std::filesystem::file_size(std::filesystem::path(u16(f))), 0u);
    const struct {
        const char* key;
        std::string value;
    } rows[] = {
        {"HAUrl", "http://дом.local:8123"},
        {"Neueste", "東京 · Grüße 😀"},
        {"Quelle", "ha"},
    };
    for (const auto& r : rows) iniWrite(f, "Optionen", r.key, r.value);
    for (const auto& r : rows) EXPECT_EQ(iniRead(f, "Optionen", r.key, "fehlt"), r.value) << r.key;
    std::ifstream in(std::filesystem::path(u16(f)), std::ios::binary);
    char bom[2] = {};
    in.read(bom, 2);
    EXPECT_EQ(std::string(bom, 2), "\xFF\xFE") << "the file became UTF-16LE";
}
