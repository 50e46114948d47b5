// A fresh folder in the Wine prefix's temp folder for one Windows-layer
// test, removed with its files (one level) when the test ends.
#pragma once
#include <windows.h>

#include <string>

#include "winstr.h"

struct winTempDir {
    std::string path;
    winTempDir() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        path = u8(base) + "zw-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
        CreateDirectoryW(u16(path).c_str(), nullptr);
    }
    ~winTempDir() {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(u16(path + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do DeleteFileW(u16(path + "\\" + u8(fd.cFileName)).c_str());
            while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryW(u16(path).c_str());
    }
    std::string file(const char* name) const { return path + "\\" + name; }
};
