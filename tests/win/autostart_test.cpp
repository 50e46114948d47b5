// The autostart value through the real registry calls: written for a path
// with spaces, read, switched off and on again, and the value's data as the
// system's own command-line splitter reads it.
#include "autostart.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <optional>
#include <string>

namespace {

constexpr const wchar_t* runPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct regValue {
    DWORD type = 0;
    DWORD bytes = 0;
    std::wstring text;  // without the terminating NUL
};

std::optional<regValue> readRunValue() {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runPath, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return std::nullopt;
    regValue v;
    wchar_t buf[2048] = {};
    v.bytes = sizeof buf;
    LONG rc = RegQueryValueExW(k, L"Zeigwerk", nullptr, &v.type, reinterpret_cast<BYTE*>(buf), &v.bytes);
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
