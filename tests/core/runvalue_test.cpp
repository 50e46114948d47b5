// The autostart value as Windows reads it at logon (the files a command line
// may start) and what saving does to it, for the entries a user meets: none,
// this copy's, another copy's, one whose program is gone, and hand-made ones.
#include "runvalue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using strings = std::vector<std::string>;

TEST(RunValue, CandidatesInTheOrderWindowsTriesThem) {
    const struct {
        const char* value;
        strings want;
    } rows[] = {
        {R"("C:\Program Files\Zeigwerk\Zeigwerk.exe" --autostart)", {R"(C:\Program Files\Zeigwerk\Zeigwerk.exe)"}},
        {R"(  "C:\Tools\Zeigwerk.exe"  )", {R"(C:\Tools\Zeigwerk.exe)"}},
        {R"("C:\Tools\Zeigwerk" --autostart)", {R"(C:\Tools\Zeigwerk)", R"(C:\Tools\Zeigwerk.exe)"}},
        {R"("C:\Tools\Zeigwerk.exe --autostart)", {R"(C:\Tools\Zeigwerk.exe --autostart)"}},  // quote never closed
        {R"(C:\Tools\Zeigwerk.exe --autostart)",
         {R"(C:\Tools\Zeigwerk.exe)", R"(C:\Tools\Zeigwerk.exe --autostart)"}},
        {R"(C:\Program Files\Zeigwerk.exe --autostart)",
         {R"(C:\Program)", R"(C:\Program.exe)", R"(C:\Program Files\Zeigwerk.exe)",
          R"(C:\Program Files\Zeigwerk.exe --autostart)"}},
        {R"(C:\v1.2\Zeigwerk)", {R"(C:\v1.2\Zeigwerk)", R"(C:\v1.2\Zeigwerk.exe)"}},  // the dot is the folder's
        {R"("")", {}},
        {"", {}},
        {" \t ", {}},
    };
    for (const auto& r : rows) EXPECT_EQ(runCandidates(r.value), r.want) << r.value;
}

TEST(RunValue, SavingWritesOnlyAMissingEntryOrOneWhoseProgramIsGone) {
    const std::set<std::string> files = {R"(C:\Users\a\Zeigwerk.exe)", R"(D:\Portabel\Zeig werk\Zeigwerk.exe)",
                                         R"(C:\Program Files\Zeigwerk\Zeigwerk.exe)", R"(C:\Tools\Zeigwerk.exe)"};
    const auto exists = [&](const std::string& p) { return files.count(p) > 0; };
    const std::string ours = R"("C:\Users\a\Zeigwerk.exe" --autostart)";
    const struct {
        const char* what;
        std::optional<std::string> value;
        autostartStep on, off;  // with the switch on, off
    } rows[] = {
        {"no entry", std::nullopt, autostartWrite, autostartKeep},
        {"this copy", ours, autostartKeep, autostartRemove},
        {"another existing copy", R"("D:\Portabel\Zeig werk\Zeigwerk.exe" --autostart)", autostartKeep,
         autostartRemove},
        {"a program that is gone", R"("C:\Alt\Zeigwerk.exe" --autostart)", autostartWrite, autostartRemove},
        {"unquoted path with spaces", R"(C:\Program Files\Zeigwerk\Zeigwerk.exe --autostart)", autostartKeep,
         autostartRemove},
        {"without its extension", R"(C:\Tools\Zeigwerk --autostart)", autostartKeep, autostartRemove},
        {"the switch inside the quotes", R"("C:\Users\a\Zeigwerk.exe --autostart")", autostartWrite,
         autostartRemove},
        {"no text", "", autostartWrite, autostartRemove},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(autostartPlan(true, r.value, exists), r.on) << r.what;
        EXPECT_EQ(autostartPlan(false, r.value, exists), r.off) << r.what;
    }
}

}  // namespace
