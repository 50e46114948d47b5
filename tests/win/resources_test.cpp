// The resources built into Zeigwerk.exe (beside this test program): icon
// group 1 in nine 32-bit sizes, the manifest and the version.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "appinfo.h"
#include "iconpixels.h"
#include "winstr.h"

namespace {

// Replaces the file name in the running test program's own path: the cut keeps everything up to
// and including the last slash or backslash, so C:\out\t.exe gives C:\out\Zeigwerk.exe. With no
// separator, npos + 1 wraps to 0 and the bare file name is left.
std::wstring exePath() {
    wchar_t buf[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring p = buf;
    return p.substr(0, p.find_last_of(L"\\/") + 1) + L"Zeigwerk.exe";
}

// The program loaded as resource data only; nothing of it runs.
struct exeModule {
    // Stays null when the load fails. Each test asserts on it first, because FindResourceW takes a
    // null module to mean the running process and would search the test program's own resources.
    HMODULE h = LoadLibraryExW(exePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // Also runs when a failed ASSERT returns early from a test.
    ~exeModule() {
        if (h) FreeLibrary(h);
    }
};

// Copies the bytes out, so the string stays valid after the module is freed. A missing resource
// gives an empty string, which the callers' size or find checks then report.
std::string resourceBytes(HMODULE m, LPCWSTR name, LPCWSTR type) {
    HRSRC r = FindResourceW(m, name, type);
    if (!r) return {};
    HGLOBAL g = LoadResource(m, r);
    auto* p = static_cast<const char*>(LockResource(g));
    return p ? std::string(p, SizeofResource(m, r)) : std::string();
}

#pragma pack(push, 2)
// Mirrors one entry of the icon group as stored. Two-byte packing keeps it at 14 bytes; default
// alignment would pad it to 16 and break both the size check (6 + 9 * 14 = 132) and the step from
// entry to entry.
struct grpEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

}  // namespace

TEST(Resources, IconGroupHasNineSizesWithAlpha) {
    exeModule exe;
    ASSERT_NE(exe.h, nullptr) << "Zeigwerk.exe not found beside the test program";
    std::string grp = resourceBytes(exe.h, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_GE(grp.size(), 6u);
    // The group starts with three WORDs, 6 bytes in all; the third, at offset 4, is the number of
    // entries.
    WORD count = *reinterpret_cast<const WORD*>(grp.data() + 4);
    ASSERT_EQ(count, 9);
    ASSERT_EQ(grp.size(), 6 + count * sizeof(grpEntry));
    std::vector<int> sizes;
    for (int i = 0; i < count; i++) {
        grpEntry e;
        memcpy(&e, grp.data() + 6 + i * sizeof(grpEntry), sizeof e);
        // The width is a single byte, so 256 does not fit and is stored as 0.
        sizes.push_back(e.width ? e.width : 256);
        EXPECT_EQ(e.bitCount, 32) << i;
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 128, 256}));

    // Every size loads as an icon of that size.
    for (int s : sizes) {
        // Loaded without LR_SHARED, so the test owns the icon and must destroy it.
        HICON ic = static_cast<HICON>(LoadImageW(exe.h, MAKEINTRESOURCEW(1), IMAGE_ICON, s, s, 0));
        ASSERT_NE(ic, nullptr) << s;
        ICONINFO ii{};
        // GetIconInfo creates new colour and mask bitmaps, which the caller deletes separately
        // from the icon.
        ASSERT_TRUE(GetIconInfo(ic, &ii));
        BITMAP bm{};
        GetObjectW(ii.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, s);
        EXPECT_EQ(bm.bmBitsPixel, 32);
        DeleteObject(ii.hbmColor);
        DeleteObject(ii.hbmMask);
        DestroyIcon(ic);
    }
}

TEST(Resources, IconPicture) {
    exeModule exe;
    ASSERT_NE(exe.h, nullptr);
    HICON ic = static_cast<HICON>(LoadImageW(exe.h, MAKEINTRESOURCEW(1), IMAGE_ICON, 64, 64, 0));
    ASSERT_NE(ic, nullptr);
    iconPixels p = readIcon(ic);
    DestroyIcon(ic);
    ASSERT_EQ(p.w, 64);
    auto at = [&](int x, int y) { return p.at(x, y); };
    // Pixels are 0xAARRGGBB: the shift leaves alpha alone, while the masks below drop it and
    // compare colour only.
    EXPECT_EQ(at(0, 0) >> 24, 0u);             // transparent corner
    EXPECT_EQ(at(32, 2) & 0xFFFFFF, 0x101214u);  // dark square above the ring
    EXPECT_EQ(at(54, 32) & 0xFFFFFF, 0xD97757u); // orange arc at three o'clock
    EXPECT_EQ(at(20, 13) & 0xFFFFFF, 0x353A41u); // grey rest of the ring, upper left
    EXPECT_EQ(at(32, 32) & 0xFFFFFF, 0xF2F3F5u); // the hub
}

TEST(Resources, ManifestAsInvokerAndPerMonitorDpiAware) {
    exeModule exe;
    ASSERT_NE(exe.h, nullptr);
    std::string m = resourceBytes(exe.h, MAKEINTRESOURCEW(1), RT_MANIFEST);
    EXPECT_NE(m.find(R"(level="asInvoker")"), std::string::npos);
    EXPECT_NE(m.find(R"(uiAccess="false")"), std::string::npos);
    EXPECT_NE(m.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    // v2 first, the first per-monitor form after it, and "true/pm" for
    // systems that read only the older element.
    EXPECT_NE(m.find(R"(<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, )"
                     R"(PerMonitor</dpiAwareness>)"),
              std::string::npos);
    EXPECT_NE(m.find(R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>)"),
              std::string::npos);
}

TEST(Resources, Version) {
    std::wstring path = exePath();
    DWORD ignored = 0;
    DWORD n = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(n, 0u);
    std::vector<char> buf(n);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, n, buf.data()));
    VS_FIXEDFILEINFO* fi = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(buf.data(), L"\\", reinterpret_cast<void**>(&fi), &len));
    // The version the program was built as, "1.5.1": 1.5.1.0 in the resource.
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(appVersion, "%u.%u.%u", &major, &minor, &patch), 3);
    EXPECT_EQ(fi->dwFileVersionMS, (major << 16) | minor);
    EXPECT_EQ(fi->dwFileVersionLS, patch << 16);
    EXPECT_EQ(fi->dwProductVersionMS, (major << 16) | minor);
    EXPECT_EQ(fi->dwFileType, DWORD(VFT_APP));
    wchar_t* name = nullptr;
    ASSERT_TRUE(VerQueryValueW(buf.data(), L"\\StringFileInfo\\040704B0\\ProductName",
                               reinterpret_cast<void**>(&name), &len));
    EXPECT_EQ(std::wstring(name), L"Zeigwerk");
    wchar_t* ver = nullptr;
    ASSERT_TRUE(VerQueryValueW(buf.data(), L"\\StringFileInfo\\040704B0\\FileVersion",
                               reinterpret_cast<void**>(&ver), &len));
    EXPECT_EQ(std::wstring(ver), u16(std::string(appVersion) + ".0"));
}
