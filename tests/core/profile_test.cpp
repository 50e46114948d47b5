// Profiles: the name rule, the command line, and what a name gives (folder,
// mutex, window tag, titles): names that differ only in letter case are one
// profile, different names never share a mutex, and the default profile is
// the program as it always was.
#include "profile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fileio.h"
#include "runvalue.h"

namespace {

TEST(ProfileName, TheRule) {
    const struct {
        const char* name;
        bool ok;
    } rows[] = {
        {"Arbeit", true},
        {"a", true},
        {"Kunde 2 - Büro_neu", true},
        {"Élodie ß ÿ", true},
        {"12345678901234567890123456789012", true},   // 32
        {"123456789012345678901234567890123", false},  // 33
        {"ääääääääääääääääääääääääääääääää", true},   // 32 characters, 64 bytes
        {"", false},
        {" Arbeit", false},
        {"Arbeit ", false},
        {"  ", false},
        {"Mitte  zwei Leerzeichen", true},
        // What would make a name a path, a second argument or a wildcard.
        {"..", false},
        {"a.b", false},
        {"a\\b", false},
        {"a/b", false},
        {"C:", false},
        {"a\"b", false},
        {"a*", false},
        {"a\tb", false},
        {"100 %", false},
        {"a×b", false},
        {"\xC3", false},      // a torn character
        {"\xE2\x80\x8B", false},  // zero-width space
        // Devices, in any letter case; near misses are names.
        {"CON", false},
        {"con", false},
        {"Nul", false},
        {"aux", false},
        {"PRN", false},
        {"COM1", false},
        {"com9", false},
        {"LPT5", false},
        {"COM0", true},
        {"COM10", true},
        {"CONSOLE", true},
        {"LPT", true},
    };
    for (const auto& r : rows) EXPECT_EQ(profileNameOK(r.name), r.ok) << '"' << r.name << '"';
}

TEST(ProfileName, CommandLine) {
    using args = std::vector<std::string>;
    const struct {
        args in;
        bool autostart;
        const char* profile;
        bool refused;
    } rows[] = {
        {{}, false, "", false},
        {{"--autostart"}, true, "", false},
        {{"--profile", "Arbeit"}, false, "Arbeit", false},
        {{"--autostart", "--profile", "Kunde 2"}, true, "Kunde 2", false},
        {{"--profile", "Kunde 2", "--autostart"}, true, "Kunde 2", false},
        {{"--profile", "A", "--profile", "B"}, false, "B", false},
        // The name is the next argument, whatever it says.
        {{"--profile", "--autostart"}, false, "--autostart", false},
        {{"--profile"}, false, "", true},
        {{"--profile", ""}, false, "", true},
        {{"--profile", "..\\..\\Windows"}, false, "", true},
        {{"--profile", "nul"}, false, "", true},
        // Only the exact switch counts, as for "--autostart".
        {{"--Profile", "Arbeit"}, false, "", false},
        {{"--profile=Arbeit"}, false, "", false},
    };
    for (const auto& r : rows) {
        const startArgs a = parseArgs(r.in);
        std::string line;
        for (const std::string& s : r.in) line += "[" + s + "]";
        EXPECT_EQ(a.autostart, r.autostart) << line;
        EXPECT_EQ(a.profile, r.profile) << line;
        EXPECT_EQ(a.refused, r.refused) << line;
    }
    EXPECT_EQ(parseArgs({"--profile", "a/b"}).given, "a/b") << "the message names what was given";
}

TEST(ProfileName, FolderMutexAndTag) {
    const std::string s(1, pathSep), data = "C:" + s + "Roaming" + s + "Zeigwerk" + s;
    const struct {
        const char* name;
        std::string dir;
        const char* mutex;
        const char* tag;
    } rows[] = {
        {"", data, "Local\\ZeigwerkMutex", "ZeigwerkProfile"},
        {"Arbeit", data + "Profile" + s + "Arbeit" + s, "Local\\ZeigwerkMutex.arbeit", "ZeigwerkProfile.arbeit"},
        {"ARBEIT", data + "Profile" + s + "ARBEIT" + s, "Local\\ZeigwerkMutex.arbeit", "ZeigwerkProfile.arbeit"},
        {"Kunde 2-B_x", data + "Profile" + s + "Kunde 2-B_x" + s, "Local\\ZeigwerkMutex.kunde_202-b_5fx",
         "ZeigwerkProfile.kunde_202-b_5fx"},
        {"Büro", data + "Profile" + s + "Büro" + s, "Local\\ZeigwerkMutex.b_fcro", "ZeigwerkProfile.b_fcro"},
        {"BÜRO", data + "Profile" + s + "BÜRO" + s, "Local\\ZeigwerkMutex.b_fcro", "ZeigwerkProfile.b_fcro"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(profileDir(data, r.name), r.dir) << r.name;
        EXPECT_EQ(profileMutex(r.name), r.mutex) << r.name;
        EXPECT_EQ(profileWindowTag(r.name), r.tag) << r.name;
    }
    // Portable mode: beside the exe, the same way.
    EXPECT_EQ(profileDir("E:" + s + "Zeigwerk" + s, "Arbeit"), "E:" + s + "Zeigwerk" + s + "Profile" + s + "Arbeit" + s);

    // Names that a plain lower-casing or dropping of blanks would run together stay apart.
    const char* apart[] = {"a b", "a_b", "a-b", "ab", "a_20b", "a__b", "a  b", "ä", "_e4", "ß", "ss", "ÿ"};
    std::set<std::string> keys;
    for (const char* n : apart) {
        ASSERT_TRUE(profileNameOK(n)) << n;
        keys.insert(profileKey(n));
    }
    EXPECT_EQ(keys.size(), std::size(apart));
    // Every key is a valid kernel object name: no backslash, and short.
    const std::string longest = profileMutex("ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ");
    EXPECT_EQ(longest.find('\\', 6), std::string::npos);
    EXPECT_LT(longest.size(), 260u);
}

TEST(ProfileName, Titles) {
    const struct {
        const char* title;
        const char* name;
        const char* want;
    } rows[] = {
        {"Claude 38 % \u00b7 Woche 12 %", "", "Claude 38 % \u00b7 Woche 12 %"},
        {"Claude 38 % \u00b7 Woche 12 %", "Arbeit", "Claude 38 % \u00b7 Woche 12 % \u00b7 Arbeit"},
        {"Claude 38% \u00b7 Week 12%", "Kunde 2", "Claude 38% \u00b7 Week 12% \u00b7 Kunde 2"},
        {"Optionen \u2013 Zeigwerk", "Büro", "Optionen \u2013 Zeigwerk \u00b7 Büro"},
        {"Zeigwerk", "", "Zeigwerk"},
    };
    for (const auto& r : rows) EXPECT_EQ(profileTitle(r.title, r.name), r.want) << r.name;
}

// Each profile its own value, whose command line starts this exe for that
// profile: the name quoted, so a name with spaces stays one argument.
TEST(ProfileName, RunValue) {
    const char* exe = R"(C:\Program Files\Zeigwerk\Zeigwerk.exe)";
    const struct {
        const char* profile;
        const char* name;
        const char* command;
    } rows[] = {
        {"", "Zeigwerk", R"("C:\Program Files\Zeigwerk\Zeigwerk.exe" --autostart)"},
        {"Arbeit", "Zeigwerk Arbeit", R"("C:\Program Files\Zeigwerk\Zeigwerk.exe" --autostart --profile "Arbeit")"},
        {"Kunde 2", "Zeigwerk Kunde 2",
         R"("C:\Program Files\Zeigwerk\Zeigwerk.exe" --autostart --profile "Kunde 2")"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(runValueName(r.profile), r.name);
        EXPECT_EQ(runCommand(exe, r.profile), r.command);
        // What Windows starts from it is this exe, so the keep-or-write rule holds per value.
        EXPECT_EQ(runCandidates(runCommand(exe, r.profile)), std::vector<std::string>{exe});
    }
    // „Neues Profil …“ starts the new profile's copy the same way, without "--autostart".
    EXPECT_EQ(startCommand(exe, "Kunde 2"), R"("C:\Program Files\Zeigwerk\Zeigwerk.exe" --profile "Kunde 2")");
}

}  // namespace
