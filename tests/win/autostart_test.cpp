// The autostart value through the real registry calls: written for a path
// with spaces, read, switched off and on again, the value's data as the
// system's own command-line splitter reads it, the value's text as the shell
// reads it, and what saving the options panel does to an entry that is
// missing, this executable's, another existing copy's or a moved executable's.
#include "autostart.h"
#include "exepath.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>

#include "optionsedit.h"
#include "wintempdir.h"
#include "winstr.h"

namespace {

constexpr const wchar_t* runPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct regValue {
    DWORD type = 0;
    DWORD bytes = 0;
    std::wstring text;  // without the terminating NUL
};

std::optional<regValue> readRunValue(const wchar_t* name = L"Zeigwerk") {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runPath, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return std::nullopt;
    regValue v;
    wchar_t buf[2048] = {};
    v.bytes = sizeof buf;
    LONG rc = RegQueryValueExW(k, name, nullptr, &v.type, reinterpret_cast<BYTE*>(buf), &v.bytes);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    v.text = buf;
    return v;
}

// The value as the prefix had it before the test, put back afterwards.
struct keepRunValue {
    std::optional<regValue> old = readRunValue();
    ~keepRunValue() {
        autostartSet(false);
        if (!old) return;
        regKey k = regRun();
        RegSetValueExW(k.h, L"Zeigwerk", 0, old->type, reinterpret_cast<const BYTE*>(old->text.c_str()),
                       DWORD((old->text.size() + 1) * sizeof(wchar_t)));
    }
};

void writeRunValue(const std::wstring& text, const wchar_t* name = L"Zeigwerk") {
    regKey k = regRun();
    ASSERT_TRUE(k.ok());
    RegSetValueExW(k.h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD((text.size() + 1) * sizeof(wchar_t)));
}

// A save host whose autostart functions are the real ones; everything else
// does nothing.
saveHost registrySaveHost(std::string profile = {}) {
    saveHost h;
    h.write = [](const char*, const std::string&) {};
    h.load = [] {};
    h.autostartValue = [profile] { return autostartValue(profile); };
    h.autostartSet = [profile](bool on) { autostartSet(on, profile); };
    h.setOnTop = [](bool) {};
    h.updateIcon = [] {};
    h.resizeMain = [] {};
    h.forgetSource = [] {};
    h.startFetch = [] {};
    h.haHistoryRefresh = [] {};
    return h;
}

std::vector<std::wstring> splitCommandLine(const std::wstring& line) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(line.c_str(), &argc);
    std::vector<std::wstring> out(argv, argv + (argv ? argc : 0));
    LocalFree(argv);
    return out;
}

}  // namespace

TEST(Autostart, RunValueForAPathWithSpaces) {
    keepRunValue keep;
    autostartSet(false);
    EXPECT_FALSE(autostartOn());

    const std::wstring exe = L"C:\\Program Files\\Zeig werk\\Zeigwerk.exe";
    autostartWrite(exe);
    EXPECT_TRUE(autostartOn());
    std::optional<regValue> v = readRunValue();
    ASSERT_TRUE(v);
    const std::wstring want = L"\"C:\\Program Files\\Zeig werk\\Zeigwerk.exe\" --autostart";
    EXPECT_EQ(v->type, DWORD(REG_SZ));
    EXPECT_EQ(v->text, want);
    EXPECT_EQ(v->bytes, (want.size() + 1) * sizeof(wchar_t)) << "the size counts the terminating NUL";
    EXPECT_EQ(splitCommandLine(v->text), (std::vector<std::wstring>{exe, L"--autostart"}));

    autostartSet(false);
    EXPECT_FALSE(autostartOn());
    EXPECT_FALSE(readRunValue());
}

TEST(Autostart, SwitchingOnWritesThisExecutable) {
    keepRunValue keep;
    const std::wstring self = exePath();
    ASSERT_GT(self.size(), 4u);
    EXPECT_EQ(self.substr(self.size() - 4), L".exe");
    EXPECT_EQ(self.find(L'\0'), std::wstring::npos);

    autostartSet(true);
    std::optional<regValue> v = readRunValue();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->text, L"\"" + self + L"\" --autostart");
    EXPECT_TRUE(autostartOn());
    autostartSet(false);
    EXPECT_FALSE(autostartOn());
}

// Saving the panel brings the entry in line with the switch. An entry for
// this executable stays exactly as it is (here: its path in upper case,
// which names the same file), and so does one for another copy that exists
// (a portable copy beside an installed one); one for a path the program was
// moved away from is written again, since it would start nothing at logon.
TEST(Autostart, SavingRewritesOnlyAnEntryWhoseProgramIsGone) {
    keepRunValue keep;
    winTempDir td;
    const std::string other = td.file("Zeig werk.exe");
    HANDLE f = CreateFileW(u16(other).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    CloseHandle(f);
    const std::wstring self = exePath();
    std::wstring upper = self;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return wchar_t(std::towupper(c)); });
    ASSERT_NE(upper, self);
    const std::wstring mine = L"\"" + self + L"\" --autostart", mineUpper = L"\"" + upper + L"\" --autostart";
    const std::wstring otherCopy = L"\"" + u16(other) + L"\" --autostart";
    const std::wstring moved = L"\"C:\\Alt\\Zeigwerk.exe\" --autostart";
    const struct {
        const wchar_t* name;
        std::optional<std::wstring> before;  // nullopt: no value
        bool on;
        std::optional<std::wstring> after;
    } rows[] = {
        {L"missing, on", std::nullopt, true, mine},
        {L"this executable, on", mine, true, mine},
        {L"this executable in other case, on", mineUpper, true, mineUpper},
        {L"another existing copy, on", otherCopy, true, otherCopy},
        {L"another existing copy, off", otherCopy, false, std::nullopt},
        {L"moved executable, on", moved, true, mine},
        {L"moved executable, off", moved, false, std::nullopt},
        {L"this executable, off", mine, false, std::nullopt},
        {L"missing, off", std::nullopt, false, std::nullopt},
    };
    for (const auto& r : rows) {
        autostartSet(false);
        if (r.before) writeRunValue(*r.before);
        EXPECT_EQ(autostartOn(), bool(r.before)) << r.name;
        EXPECT_EQ(autostartValue(), r.before ? std::optional(u8(*r.before)) : std::nullopt) << r.name;

        workCopy w = workFrom(options{}, autostartOn(), "", "");
        w.optFlags["auto"] = r.on;
        options live;
        optionsSave(w, live, registrySaveHost());
        std::optional<regValue> v = readRunValue();
        ASSERT_EQ(bool(v), bool(r.after)) << r.name;
        if (v) {
            EXPECT_EQ(v->text, *r.after) << r.name;
        }
    }
}

// A named profile has a value of its own beside the default's: its command
// line starts this executable for that profile, the name one argument with
// its space; switching it leaves the default's value as it was; the name in
// another letter case is the same profile and so the same value; and saving
// its panel keeps or repairs its own value by the rules the default's follows.
TEST(Autostart, OneValuePerProfile) {
    keepRunValue keep;
    struct offAfter {
        ~offAfter() { autostartSet(false, "Kunde 2"); }
    } profileOff;
    const std::wstring self = exePath(), mine = L"\"" + self + L"\" --autostart";
    autostartSet(true);
    autostartSet(false, "Kunde 2");

    autostartSet(true, "Kunde 2");
    std::optional<regValue> v = readRunValue(L"Zeigwerk Kunde 2");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type, DWORD(REG_SZ));
    EXPECT_EQ(splitCommandLine(v->text), (std::vector<std::wstring>{self, L"--autostart", L"--profile", L"Kunde 2"}));
    EXPECT_TRUE(autostartOn("KUNDE 2"));
    EXPECT_FALSE(autostartOn("Kunde"));
    EXPECT_EQ(readRunValue()->text, mine);

    autostartSet(false, "kunde 2");
    EXPECT_FALSE(autostartOn("Kunde 2"));
    ASSERT_TRUE(autostartOn());
    EXPECT_EQ(readRunValue()->text, mine);

    // A value whose program is gone is written again; the default's is not touched.
    writeRunValue(L"\"C:\\Alt\\Zeigwerk.exe\" --autostart --profile \"Kunde 2\"", L"Zeigwerk Kunde 2");
    writeRunValue(L"\"C:\\Alt\\Zeigwerk.exe\" --autostart");
    workCopy w = workFrom(options{}, autostartOn("Kunde 2"), "", "");
    ASSERT_TRUE(w.optFlags["auto"]);
    options live;
    optionsSave(w, live, registrySaveHost("Kunde 2"));
    EXPECT_EQ(readRunValue(L"Zeigwerk Kunde 2")->text, mine + L" --profile \"Kunde 2\"");
    EXPECT_EQ(readRunValue()->text, L"\"C:\\Alt\\Zeigwerk.exe\" --autostart");
}

// The shell expands a REG_EXPAND_SZ value at logon, so the program it names
// is looked for with the variables expanded; a value of another type holds
// no command at all.
TEST(Autostart, ValueTextAsTheShellReadsIt) {
    keepRunValue keep;
    const std::wstring expand = L"\"%SystemRoot%\\notepad.exe\" --autostart";
    {
        regKey k = regRun();
        ASSERT_TRUE(k.ok());
        RegSetValueExW(k.h, L"Zeigwerk", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand.c_str()),
                       DWORD((expand.size() + 1) * sizeof(wchar_t)));
    }
    wchar_t root[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"SystemRoot", root, MAX_PATH), 0u);
    EXPECT_EQ(autostartValue(), "\"" + u8(root) + "\\notepad.exe\" --autostart");

    const DWORD number = 1;
    {
        regKey k = regRun();
        RegSetValueExW(k.h, L"Zeigwerk", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    EXPECT_EQ(autostartValue(), "");
    EXPECT_TRUE(autostartOn());
}

// The program's own path in full, however deep its folder: a module loaded
// from a folder more than 1,024 units deep reports its whole path, and the
// autostart value written from it names that path, not a cut-off one. (The
// test program itself cannot move, so a DLL stands in for it.)
TEST(Autostart, ADeepPathIsWrittenWhole) {
    keepRunValue keep;
    winTempDir td;
    const std::wstring longForm = L"\\\\?\\";  // lifts the 260-unit limit for making the folders
    std::vector<std::wstring> folders{u16(td.path)};
    while (folders.back().size() < 1300) {
        folders.push_back(folders.back() + L"\\" + std::wstring(120, wchar_t(L'a' + folders.size())));
        ASSERT_TRUE(CreateDirectoryW((longForm + folders.back()).c_str(), nullptr)) << folders.size();
    }
    const std::wstring self = exePath();
    const std::wstring source = self.substr(0, self.find_last_of(L"\\/") + 1) + L"planted\\zwplanted.dll";
    const std::wstring deep = folders.back() + L"\\deep.dll";
    ASSERT_TRUE(CopyFileW(source.c_str(), (longForm + deep).c_str(), FALSE));

    HMODULE h = LoadLibraryW((longForm + deep).c_str());
    EXPECT_NE(h, nullptr);
    std::wstring got = h ? modulePath(h) : std::wstring();
    if (h) FreeLibrary(h);
    if (got.starts_with(longForm)) got.erase(0, longForm.size());
    EXPECT_EQ(got, deep);
    if (!got.empty()) {
        autostartWrite(got);
        const std::optional<regValue> v = readRunValue();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->text, L"\"" + deep + L"\" --autostart");
    }

    DeleteFileW((longForm + deep).c_str());
    for (size_t i = folders.size() - 1; i > 0; --i) RemoveDirectoryW((longForm + folders[i]).c_str());
}
