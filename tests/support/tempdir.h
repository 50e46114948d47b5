// A fresh directory under the system's temporary folder for one test,
// removed with everything in it when the test ends.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct tempDir {
    std::filesystem::path dir;
    tempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zwtest-XXXXXX").string();
        if (char* d = mkdtemp(tmpl.data())) dir = d;
    }
    ~tempDir() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
