// Portable mode: the settings file beside the exe moves everything there;
// without it, the profile's folder as always.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "datafolder.h"
#include "fileio.h"

namespace {

TEST(DataFolder, BesideTheExeOnlyWithItsSettingsFile) {
    const std::string s(1, pathSep), appData = "C:" + s + "Users" + s + "ana" + s + "AppData" + s + "Roaming";
    const std::string profile = appData + s + "Zeigwerk" + s;
    const struct {
        const char* exe;
        std::set<std::string> files;
        std::string dir;
        bool portable;
    } rows[] = {
        {"E:\\Zeigwerk\\Zeigwerk.exe", {"E:\\Zeigwerk\\Zeigwerk.ini"}, "E:\\Zeigwerk\\", true},
        {"E:/tools/Zeigwerk.exe", {"E:/tools/Zeigwerk.ini"}, "E:/tools/", true},
        {"E:\\Zeigwerk\\Zeigwerk.exe", {}, profile, false},
        // Another program's settings, or ours one folder up, are not ours.
        {"E:\\Zeigwerk\\Zeigwerk.exe", {"E:\\Zeigwerk\\zeigwerk.cfg", "E:\\Zeigwerk.ini"}, profile, false},
        {"Zeigwerk.exe", {"Zeigwerk.ini"}, profile, false},  // no folder known
        {"", {"Zeigwerk.ini"}, profile, false},
    };
    for (const auto& r : rows) {
        std::set<std::string> asked;
        const dataPlace p = dataFolder(r.exe, appData, [&](const std::string& path) {
            asked.insert(path);
            return r.files.count(path) > 0;
        });
        EXPECT_EQ(p.dir, r.dir) << r.exe;
        EXPECT_EQ(p.portable, r.portable) << r.exe;
        EXPECT_LE(asked.size(), 1u) << "nothing else is looked for";
    }
    // No APPDATA: the folder as the program has always made it of that.
    EXPECT_EQ(dataFolder("E:\\Zeigwerk.exe", "", [](const std::string&) { return false; }).dir,
              s + "Zeigwerk" + s);
}

}  // namespace
